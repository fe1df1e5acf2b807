#pragma once

#include "resources/CPTFile.h"
#include "tests/support/UniqueTempFolder.h"

#include <juce_graphics/juce_graphics.h>

#include <map>

// The archive the build packed, opened with the program's reader, with every file entry read
// once. Extraction goes to a scratch folder of its own.
class ShippedArchive
{
public:
    static ShippedArchive& get()
    {
        static ShippedArchive archive;
        return archive;
    }

    const std::map<juce::String, juce::MemoryBlock>& files() const { return contents; }
    bool has (const juce::String& path) const { return contents.count (path) > 0; }
    juce::Image image (const juce::String& path) const;
    kvx::CPTFile& reader() { return *file; }

    ~ShippedArchive() { cache.deleteRecursively(); }

private:
    ShippedArchive();

    juce::File cache = createUniqueTempFolder ("morvex-artwork-test-");
    std::unique_ptr<kvx::CPTFile> file;
    std::map<juce::String, juce::MemoryBlock> contents;
};

// Frame k of a strip whose frames are stacked top to bottom.
juce::Image stripFrame (const juce::Image& strip, int frame, int frameCount);
