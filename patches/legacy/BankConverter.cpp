/*
 * Decides whether a program is a legacy one by walking the tagged chunks in its chunk area, each
 * an eight-byte header (four-byte tag, big-endian length) and a payload. convert_prog does the
 * walk and notes in checked where the payloads of five known tags start; convert_bank asks it
 * about the first slot only. The notes describe the last walk, even one that ended in false, so
 * they are complete only after a true result.
 */
#include "patches/legacy/BankConverter.h"

#include <cstring>

namespace
{
constexpr size_t chunkHeaderSize = 8;

bool tagIs(const std::uint8_t* tag, const char* name) { return std::memcmp(tag, name, 4) == 0; }
} // namespace

void PresetChunkPreformated::clear()
{
    misc.reset();
    mmst.reset();
    lpst.reset();
    autn.reset();
    vers.reset();
}

bool BankConverter::convert_bank(const vaxo::BankManager& bank)
{
    // The size test runs first, so front() is not called on an empty vector.
    return bank.slots.size() == vaxo::BankManager::programsPerBank && convert_prog(bank.slots.front());
}

bool BankConverter::convert_prog(const vaxo::ProgramSlot& slot)
{
    checked.clear();

    const auto* area = slot.chunks.data();
    const auto areaSize = (juce::int64) slot.chunks.size();

    if (areaSize == 0)
        return false;

    bool piidSeen = false, productMatches = false;
    std::optional<size_t>* positions[] { &checked.misc, &checked.mmst, &checked.lpst, &checked.autn, &checked.vers };
    const char* positionTags[] { "MISC", "MMST", "LPST", "AUTN", "VERS" };

    // A header that does not fit ends the walk like the end of the area.
    for (juce::int64 position = 0; position + (juce::int64) chunkHeaderSize <= areaSize;)
    {
        const auto* tag = area + position;
        const auto* lengthField = tag + 4;
        const auto length = (std::int32_t) (((std::uint32_t) lengthField[0] << 24) | ((std::uint32_t) lengthField[1] << 16)
                                            | ((std::uint32_t) lengthField[2] << 8) | (std::uint32_t) lengthField[3]);
        if (length < 0)
            return false;

        const auto payloadStart = position + (juce::int64) chunkHeaderSize;
        // An odd length is rounded down: 5 becomes 4, so the next header is looked for 12 bytes
        // after this one.
        const auto payloadLength = (juce::int64) (length & ~1);

        if (tagIs(tag, "PIID"))
        {
            if (piidSeen)
                return false;

            piidSeen = true;
            // Both the declared length and the area must cover the four bytes compared.
            productMatches = payloadLength >= 4 && payloadStart + 4 <= areaSize
                             && tagIs(area + payloadStart, productCode);
        }
        else
        {
            for (size_t i = 0; i < std::size(positionTags); ++i)
            {
                if (! tagIs(tag, positionTags[i]))
                    continue;

                if (positions[i]->has_value())
                    return false;

                *positions[i] = (size_t) payloadStart;
            }
        }

        position = payloadStart + payloadLength;
    }

    return piidSeen && productMatches;
}
