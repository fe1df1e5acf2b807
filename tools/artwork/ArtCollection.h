#pragma once

#include "tools/artwork/ArtSink.h"

#include <vector>

// Everything the drawing code hands over, in the order it came, as the bytes that go into the
// archive: images encoded as PNG, other files as they are.
class ArtCollection final : public ArtSink
{
public:
    struct Entry
    {
        juce::String path;
        juce::MemoryBlock bytes;
    };

    void addImage (const juce::String& archivePath, const juce::Image& image) override;
    void addFile (const juce::String& archivePath, const juce::MemoryBlock& bytes) override;

    const std::vector<Entry>& entries() const { return items; }
    const Entry* find (const juce::String& archivePath) const;

    // Writes every entry as a file under its archive path below the folder.
    bool writeTo (const juce::File& folder) const;
    // Packs every entry, enciphered, into the archive file, replacing it.
    juce::Result packInto (const juce::File& archive) const;

private:
    void add (Entry entry);

    std::vector<Entry> items;
};
