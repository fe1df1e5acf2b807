/*
 * Converts one big-endian legacy record to a ProgramSlot and back, and turns the slot's values
 * into a parameter tree. Reading works out the whole layout and checks it against the block before
 * it changes a member, so a refused record leaves the slot as it was. Writing lays the fields out
 * afresh with the parameters right behind the name field, whatever offset the record that was read
 * had. The name goes out from name_buffer, not from name, so changing name alone does not change
 * the written record.
 */
#include "patches/legacy/ProgramSlot.h"

#include "engine/parameters/StateNodes.h"

#include <cmath>
#include <algorithm>
#include <cstring>
#include <limits>

namespace vaxo
{
namespace
{
// Four bytes of slot_header, two of parameter offset, two of parameter count and four of chunk
// length.
constexpr size_t headerSize = 12;
// Counted from the end of the header, so parameters are written from byte 76. It must equal
// nameFieldSize, because get_object_size() adds that size for the same stretch.
constexpr std::int16_t writtenParameterOffset = 64;

// Shifts put the bytes together the same way on any host byte order. The cast restores the sign:
// FF FE becomes 65534 and then -2.
std::int16_t readInt16(const std::uint8_t* p) { return (std::int16_t) ((p[0] << 8) | p[1]); }

std::int32_t readInt32(const std::uint8_t* p)
{
    return (std::int32_t) (((std::uint32_t) p[0] << 24) | ((std::uint32_t) p[1] << 16)
                           | ((std::uint32_t) p[2] << 8) | (std::uint32_t) p[3]);
}

float readFloat(const std::uint8_t* p)
{
    const auto bits = (std::uint32_t) readInt32(p);
    float value;
    // Copying the bits avoids the undefined behaviour of reading an integer through a float
    // pointer.
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

void writeInt16(std::uint8_t* p, std::int16_t value)
{
    p[0] = (std::uint8_t) ((std::uint16_t) value >> 8);
    p[1] = (std::uint8_t) value;
}

void writeInt32(std::uint8_t* p, std::int32_t value)
{
    const auto bits = (std::uint32_t) value;
    p[0] = (std::uint8_t) (bits >> 24);
    p[1] = (std::uint8_t) (bits >> 16);
    p[2] = (std::uint8_t) (bits >> 8);
    p[3] = (std::uint8_t) bits;
}

void writeFloat(std::uint8_t* p, float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    writeInt32(p, (std::int32_t) bits);
}

// Gives maxBytes when no zero is found, so a field filled to its end is never read past.
size_t terminatedLength(const char* text, size_t maxBytes)
{
    size_t length = 0;
    while (length < maxBytes && text[length] != 0)
        ++length;
    return length;
}

// Names from old files need not be UTF-8; those that are not are shown byte for byte.
juce::String nameFromBytes(const char* bytes, size_t length)
{
    if (juce::CharPointer_UTF8::isValidString(bytes, (int) length))
        return juce::String::fromUTF8(bytes, (int) length);

    juce::String latin1;
    for (size_t i = 0; i < length; ++i)
        latin1 += (juce::juce_wchar) (std::uint8_t) bytes[i];
    return latin1;
}
} // namespace

ProgramSlot::ProgramSlot()
{
    static constexpr char defaultName[] = "Default";
    // The size of the array includes its terminator, so eight bytes are copied.
    std::memcpy(name_buffer.data(), defaultName, sizeof(defaultName));
    name = defaultName;
}

int ProgramSlot::read_from_memory(const void* data, size_t numBytes)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);

    if (bytes == nullptr || numBytes < headerSize + nameFieldSize)
        return readFieldsOutOfBounds;

    const auto parameterOffset = readInt16(bytes + 4);
    const auto parameterCount = readInt16(bytes + 6);
    const auto chunkLength = readInt32(bytes + 8);

    // The sums are 64 bits wide so that a chunk length near the 32-bit limit cannot wrap round and
    // pass the check. Offset 64, 100 parameters and 500 chunk bytes give a parameter start of 76,
    // a chunk start of 476 and an end of 976.
    const auto parameterStart = (juce::int64) headerSize + parameterOffset;
    const auto chunkStart = parameterStart + 4 * (juce::int64) parameterCount;
    const auto chunkEnd = chunkStart + chunkLength;

    // With neither count negative, the three positions can only rise, so testing the first against
    // zero and the last against numBytes bounds everything between them.
    if (parameterCount < 0 || chunkLength < 0 || parameterStart < 0 || chunkEnd > (juce::int64) numBytes)
        return readFieldsOutOfBounds;

    slot_header = readInt32(bytes);

    const auto* nameField = reinterpret_cast<const char*>(bytes + headerSize);
    // The terminator is copied too, up to the field's size. A name that fills all 64 bytes loses
    // its last one to the zero set below and keeps 63.
    const auto copied = std::min(terminatedLength(nameField, nameFieldSize) + 1, nameFieldSize);
    std::memcpy(name_buffer.data(), nameField, copied);
    name_buffer[nameFieldSize - 1] = 0;
    name = nameFromBytes(name_buffer.data(), terminatedLength(name_buffer.data(), nameFieldSize));

    params.assign((size_t) parameterCount, 0.0f);
    for (size_t i = 0; i < params.size(); ++i)
        params[i] = readFloat(bytes + parameterStart + 4 * (juce::int64) i);

    chunks.assign(bytes + chunkStart, bytes + chunkEnd);
    return readOk;
}

int ProgramSlot::write_to_memory(void* destination, size_t capacity) const
{
    // The count fields are 16 and 32 bits wide; larger contents cannot be written as a record.
    if (destination == nullptr || capacity < (size_t) get_object_size()
        || params.size() > (size_t) std::numeric_limits<std::int16_t>::max()
        || chunks.size() > (size_t) std::numeric_limits<std::int32_t>::max())
        return writeBlockTooSmall;

    auto* bytes = static_cast<std::uint8_t*>(destination);
    writeInt32(bytes, slot_header);
    writeInt16(bytes + 4, writtenParameterOffset);
    writeInt16(bytes + 6, (std::int16_t) params.size());
    writeInt32(bytes + 8, (std::int32_t) chunks.size());

    const auto nameBytes = std::min(terminatedLength(name_buffer.data(), nameFieldSize) + 1, nameFieldSize);
    std::memcpy(bytes + headerSize, name_buffer.data(), nameBytes);
    bytes[headerSize + nameFieldSize - 1] = 0;

    auto* out = bytes + headerSize + writtenParameterOffset;
    for (auto value : params)
    {
        writeFloat(out, value);
        out += 4;
    }

    // An empty vector may give a null pointer, which memcpy must not be handed even for zero
    // bytes.
    if (! chunks.empty())
        std::memcpy(out, chunks.data(), chunks.size());

    return writeOk;
}

juce::int64 ProgramSlot::get_object_size() const
{
    return (juce::int64) (headerSize + nameFieldSize + 4 * params.size() + chunks.size());
}

juce::ValueTree ProgramSlot::getParameterData(const LegacyParameterMap& table) const
{
    using namespace Constants::StateNodes;
    juce::ValueTree parameterData { ParameterStateNode };

    for (size_t i = 0; i < params.size(); ++i)
    {
        // A NaN or infinity would reach the parameters as garbage; such a value is left out
        // and the parameter keeps its value when the patch loads.
        if (! std::isfinite(params[i]))
            continue;

        // An index the table does not hold still yields an entry, with an empty ID.
        const auto entry = table.find((int) i);
        juce::ValueTree param { "PARAM" };
        param.setProperty(ParameterID, entry != table.end() ? entry->second : juce::String(), nullptr);
        param.setProperty(ParameterValue, (double) params[i], nullptr);
        parameterData.appendChild(param, nullptr);
    }

    return parameterData;
}
} // namespace vaxo
