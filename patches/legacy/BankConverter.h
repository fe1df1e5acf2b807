#pragma once

#include "patches/legacy/ProgramSlot.h"

#include <optional>

namespace vaxo
{
/** A bank of legacy programs. */
class BankManager
{
public:
    static constexpr size_t programsPerBank = 64;
    std::vector<ProgramSlot> slots;
};

/** Tells whether programs and banks belong to the legacy instrument. */
class BankConverterInterface
{
public:
    virtual ~BankConverterInterface() = default;
    virtual bool convert_bank(const BankManager& bank) = 0;
    virtual bool convert_prog(const ProgramSlot& slot) = 0;
};
} // namespace vaxo

/** Where the payloads of the known chunks lie in the chunk area of the program checked last. */
struct PresetChunkPreformated
{
    void clear();

    juce::ValueTree midiVT { "midiVT" };
    std::optional<size_t> misc, mmst, lpst, autn, vers;
};

/** The chunk check: a program belongs to the legacy instrument when its chunk area holds each
    known tag at most once and a "PIID" chunk whose payload starts with the product code. */
class BankConverter : public vaxo::BankConverterInterface
{
public:
    static constexpr const char* productCode = "MVXL";

    bool convert_bank(const vaxo::BankManager& bank) override;
    bool convert_prog(const vaxo::ProgramSlot& slot) override;

    const PresetChunkPreformated& lastCheckedChunks() const { return checked; }

private:
    PresetChunkPreformated checked;
};
