#pragma once

#include "patches/legacy/LegacyParameterTable.h"

#include <juce_data_structures/juce_data_structures.h>
#include <array>
#include <cstdint>
#include <vector>

namespace basic
{
/** An object that reads itself from and writes itself to a byte block. */
class SerializableInterface
{
public:
    virtual ~SerializableInterface() = default;

    /** Fills the object from numBytes bytes; 0 on success. */
    virtual int read_from_memory(const void* data, size_t numBytes) = 0;
    /** Writes the object into a block of capacity bytes; 0 on success. */
    virtual int write_to_memory(void* destination, size_t capacity) const = 0;
    virtual juce::int64 get_object_size() const = 0;
};
} // namespace basic

namespace vaxo
{
/** One program of the legacy instrument: a big-endian record of a name, a list of
    parameter values and an area of tagged chunks. A slot is made fresh for each record. */
class ProgramSlot : public basic::SerializableInterface
{
public:
    /** Size of every record in a bank and of every decoded preset. */
    static constexpr size_t recordSize = 11364;
    static constexpr size_t nameFieldSize = 64;
    static constexpr int readOk = 0;
    /** The record's counts or offsets reach outside the bytes given; the slot is left unchanged. */
    static constexpr int readFieldsOutOfBounds = 1;
    static constexpr int writeOk = 0;
    static constexpr int writeBlockTooSmall = 1;

    ProgramSlot();

    int read_from_memory(const void* data, size_t numBytes) override;
    int write_to_memory(void* destination, size_t capacity) const override;
    juce::int64 get_object_size() const override;

    /** The values as a "parameter_data" tree, each named through the legacy table. */
    juce::ValueTree getParameterData(const LegacyParameterMap& table) const;

    juce::String name;
    std::vector<float> params;
    std::vector<std::uint8_t> chunks;
    std::array<char, nameFieldSize> name_buffer {};
    std::int32_t slot_header = 0;
};
} // namespace vaxo
