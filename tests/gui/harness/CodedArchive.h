#pragma once

#include "resources/ImageHandler.h"
#include "tests/support/UniqueTempFolder.h"
#include "tools/cpt/CPTWriter.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <vector>

// A tiny resource archive written in the test with the project's writer, whose images are
// flat colours coded per image and frame (red = image number from 1, green = frame number),
// so a pixel probe tells which image and which frame was drawn. While `use()`'s result is
// alive, the program's image fetch reads this archive.
class CodedArchive
{
public:
    struct Entry
    {
        juce::String path;
        int frameWidth = 8, frameHeight = 8, frames = 1; // frames stacked downwards
    };

    explicit CodedArchive(std::vector<Entry> images) : entries(std::move(images))
    {
        kvx::CPTWriter writer;
        for (size_t i = 0; i < entries.size(); ++i)
        {
            const auto added = writer.Add(entries[i].path, pngOf(entries[i], static_cast<int>(i) + 1));
            EXPECT_TRUE(added.wasOk()) << added.getErrorMessage();
        }
        const auto written = writer.Write(file(), kvx::CPTWriter::Form::enciphered);
        EXPECT_TRUE(written.wasOk()) << written.getErrorMessage();
    }

    ~CodedArchive() { folder.deleteRecursively(); }

    CodedArchive(const CodedArchive&) = delete;
    CodedArchive& operator=(const CodedArchive&) = delete;

    static juce::Colour code(int imageNumber, int frame)
    {
        return juce::Colour(static_cast<juce::uint8>(imageNumber), static_cast<juce::uint8>(frame), 0x5a);
    }

    // The code of an entry's frame; fails the test for a path not in the archive.
    juce::Colour codeOf(const juce::String& path, int frame = 0) const
    {
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].path == path)
                return code(static_cast<int>(i) + 1, frame);
        ADD_FAILURE() << "no image " << path;
        return {};
    }

    juce::File file() const { return folder.getChildFile("coded.cpt4"); }

    [[nodiscard]] std::unique_ptr<Paths::ScopedImages> use() const
    {
        return std::make_unique<Paths::ScopedImages>(file(), folder.getChildFile("cache"));
    }

private:
    static juce::MemoryBlock pngOf(const Entry& entry, int imageNumber)
    {
        juce::Image image(juce::Image::ARGB, entry.frameWidth, entry.frameHeight * entry.frames, false);
        juce::Graphics g(image);
        for (int frame = 0; frame < entry.frames; ++frame)
        {
            g.setColour(code(imageNumber, frame));
            g.fillRect(0, frame * entry.frameHeight, entry.frameWidth, entry.frameHeight);
        }
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream(image, out);
        return out.getMemoryBlock();
    }

    const juce::File folder = createUniqueTempFolder("morvex-coded-archive-");
    std::vector<Entry> entries;
};
