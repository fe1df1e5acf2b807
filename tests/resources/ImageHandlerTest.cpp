#include "resources/ImageFetch.h"
#include "resources/ImageHandler.h"
#include "tests/resources/ArchiveFixture.h"

#include <gtest/gtest.h>

namespace
{
juce::MemoryBlock pngBytes(int width, int height)
{
    juce::Image image(juce::Image::ARGB, width, height, true);
    image.clear(image.getBounds(), juce::Colours::orange);
    juce::MemoryOutputStream stream;
    juce::PNGImageFormat().writeImageToStream(image, stream);
    return stream.getMemoryBlock();
}

class ImageHandle : public ::testing::Test
{
protected:
    ScratchFolder scratch;
    juce::File cache = scratch.file("tmp");
    juce::File archiveFile = scratch.file("data.cpt4");
};

TEST_F(ImageHandle, TheSeamServesImagesFromTheGivenArchive)
{
    writeArchive(archiveFile, { { "BypassLight-on-31x31.png", pngBytes(31, 31) },
                                { "cogglyph.svg", textBytes("<svg xmlns=\"http://www.w3.org/2000/svg\"/>") } });
    const Paths::ScopedImages images(archiveFile, cache);

    EXPECT_FALSE(Paths::Images->archiveMissing);
    const auto image = Paths::fetchImage("BypassLight-on-31x31.png");
    EXPECT_EQ(image.getBounds(), juce::Rectangle<int>(0, 0, 31, 31));
    EXPECT_EQ(image.getPixelAt(15, 15), juce::Colours::orange);
    EXPECT_EQ(Paths::fetchSvgFile("cogglyph.svg"), cache.getChildFile("cogglyph..kelvane"));
    EXPECT_TRUE(cache.getChildFile("BypassLight-on-31x31..kelvane").existsAsFile());
}
} // namespace
