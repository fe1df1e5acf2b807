#pragma once

#include "tools/artwork/ArtSink.h"

#include <vector>

// Everything the drawing code hands over, in the order it came: each image kept both as the
// picture (for review sheets) and as the PNG bytes that go into the archive.
class ArtCollection final : public ArtSink
{
public:
    struct Entry
    {
        juce::String path;
        juce::MemoryBlock bytes;
        juce::Image image; // invalid for files that are not images
    };

    void addImage (const juce::String& archivePath, const juce::Image& image) override;
    void addFile (const juce::String& archivePath, const juce::MemoryBlock& bytes) override;

    const std::vector<Entry>& entries() const { return items; }
    const Entry* find (const juce::String& archivePath) const;

    // Writes every entry as a file under its archive path below the folder.
    bool writeTo (const juce::File& folder) const;

private:
    void add (Entry entry);

    std::vector<Entry> items;
};
