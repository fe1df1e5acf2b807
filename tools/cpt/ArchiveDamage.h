#pragma once

#include <juce_core/juce_core.h>

namespace kvx
{
// Copies of a resource archive with one entry damaged the way a disk error or a cut download
// leaves it, packed anew so that the archive itself stays sound: for the tests, the fuzzers'
// regression inputs and the snapshot tool's damaged view.
namespace ArchiveDamage
{
enum class Kind
{
    pngHeaderChecksumBit, // one bit of the PNG's IHDR checksum flipped
    cutIntoBrokenUtf8     // the text cut after its first tag, ending in the first bytes of a four-byte character
};

void Apply(Kind kind, juce::MemoryBlock& bytes);

// Writes target: every entry of source, the named one damaged.
[[nodiscard]] juce::Result WriteCopy(const juce::File& source, const juce::File& target, const juce::String& entry,
                                     Kind kind);
} // namespace ArchiveDamage
} // namespace kvx
