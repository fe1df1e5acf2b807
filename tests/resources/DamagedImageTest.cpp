#include "resources/ImageFetch.h"
#include "resources/ImageHandler.h"
#include "resources/PngDecoder.h"
#include "tests/resources/ArchiveFixture.h"
#include "tests/support/SamePixels.h"
#include "tools/cpt/ArchiveDamage.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <zlib.h>

namespace
{
using kvx::ArchiveDamage::Kind;

// A gradient with an alpha ramp, so every channel of every pixel counts.
juce::Image gradient(juce::Image::PixelFormat format, int width, int height)
{
    juce::Image image(format, width, height, true);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelAt(x, y, juce::Colour(static_cast<juce::uint8>(x * 9), static_cast<juce::uint8>(y * 11),
                                                static_cast<juce::uint8>(x + y),
                                                static_cast<juce::uint8>(format == juce::Image::RGB ? 255 : 40 + x * 7)));
    return image;
}

juce::MemoryBlock damaged(juce::MemoryBlock bytes, Kind kind)
{
    kvx::ArchiveDamage::Apply(kind, bytes);
    return bytes;
}

const char* const svgText = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\">"
                            "<rect width=\"8\" height=\"8\" fill=\"#fe5000\"/><!-- \xc3\xa9 --></svg>";

// The PNG with its header's size replaced and the header's checksum made to match.
juce::MemoryBlock withClaimedSize(juce::MemoryBlock bytes, std::uint32_t width, std::uint32_t height)
{
    auto* data = static_cast<std::uint8_t*>(bytes.getData());
    const auto put = [](std::uint8_t* at, std::uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            at[i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
    };
    put(data + 16, width);
    put(data + 20, height);
    put(data + 29, static_cast<std::uint32_t>(crc32(0, data + 12, 4 + 13)));
    return bytes;
}

// A sound PNG decodes to what the framework's own loader makes of it, in both of its forms, and
// in the shapes of the archive's art: a flat strip and a tall film strip of knob frames.
TEST(PngDecoder, DecodesSoundFilesAsTheFrameworkDoes)
{
    struct Case { juce::Image::PixelFormat format; int width, height; };
    for (const auto& c : { Case { juce::Image::ARGB, 23, 17 }, Case { juce::Image::RGB, 23, 17 },
                           Case { juce::Image::ARGB, 4, 20295 }, Case { juce::Image::RGB, 2607, 3 } })
    {
        const auto format = c.format;
        const auto bytes = pngBytes(gradient(format, c.width, c.height));
        const auto decoded = kvx::PngDecoder::Decode(bytes.getData(), bytes.getSize());
        const auto reference = juce::ImageFileFormat::loadFrom(bytes.getData(), bytes.getSize());
        ASSERT_TRUE(decoded.isValid()) << c.width << " x " << c.height;
        EXPECT_EQ(decoded.getFormat(), reference.getFormat()) << c.width << " x " << c.height;
        EXPECT_TRUE(samePixels(decoded, reference)) << c.width << " x " << c.height;
    }
}

// Every cut of a small PNG, every flipped bit of its header chunk, and a header that claims more
// pixels than any image of ours: no image, and no crash.
TEST(PngDecoder, RefusesEveryDamagedFile)
{
    const auto bytes = pngBytes(gradient(juce::Image::ARGB, 12, 9));
    const auto* data = static_cast<const std::uint8_t*>(bytes.getData());
    for (size_t cut = 0; cut < bytes.getSize(); ++cut)
        EXPECT_FALSE(kvx::PngDecoder::Decode(data, cut).isValid()) << "cut at " << cut;

    for (size_t byte = 8; byte < 8 + 8 + 13 + 4; ++byte)
    {
        for (int bit = 0; bit < 8; ++bit)
        {
            auto copy = bytes;
            copy[byte] ^= static_cast<char>(1 << bit);
            EXPECT_FALSE(kvx::PngDecoder::Decode(copy.getData(), copy.getSize()).isValid()) << byte << ":" << bit;
        }
    }
    EXPECT_FALSE(kvx::PngDecoder::Decode(nullptr, 0).isValid());

    for (const auto& [width, height] : { std::pair { 40000u, 40000u }, std::pair { 1u, 1u << 30 } })
    {
        const auto huge = withClaimedSize(bytes, width, height);
        EXPECT_FALSE(kvx::PngDecoder::Decode(huge.getData(), huge.getSize()).isValid()) << width << " x " << height;
    }

    const auto svg = textBytes(svgText);
    EXPECT_FALSE(kvx::PngDecoder::Decode(svg.getData(), svg.getSize()).isValid()) << "not a PNG";
}

class DamagedImages : public ::testing::Test
{
protected:
    ScratchFolder scratch;
    juce::File cache = scratch.file("tmp");
    juce::File archiveFile = scratch.file("data.cpt4");
    const juce::Image knob = gradient(juce::Image::ARGB, 31, 31);
    // What the framework's loader makes of the sound bytes, which premultiplies alpha again.
    const juce::Image knobAsLoaded = juce::ImageFileFormat::loadFrom(pngBytes(knob).getData(), pngBytes(knob).getSize());
};

// One damaged entry costs only itself: the archive opens, that image is blank or that SVG file is
// withheld from the framework's loader, the entry is listed as damaged, and the rest still draws.
TEST_F(DamagedImages, ADamagedEntryIsBlankAndListedAndTheRestDraws)
{
    struct Case { const char* name; const char* path; juce::MemoryBlock bytes; };
    const std::vector<Case> cases { { "IHDR checksum bit flipped", "BypassLight-on-31x31.png",
                                      damaged(pngBytes(knob), Kind::pngHeaderChecksumBit) },
                                    { "SVG cut in a character", "cogglyph.svg",
                                      damaged(textBytes(svgText), Kind::cutIntoBrokenUtf8) } };
    for (const auto& c : cases)
    {
        ScratchFolder place;
        const auto file = place.file("data.cpt4");
        writeArchive(file, { { c.path, c.bytes }, { "Good.png", pngBytes(knob) } });
        const Paths::ScopedImages images(file, place.file("tmp"));

        ASSERT_FALSE(Paths::Images->archiveMissing) << c.name;
        // As the GUI asks for each: an SVG as a file for the framework's loader, a PNG as an image.
        if (juce::String(c.path).endsWith(".svg"))
        {
            const auto svg = Paths::fetchSvgFile(c.path);
            EXPECT_EQ(svg, juce::File()) << c.name;
            EXPECT_EQ(juce::Drawable::createFromSVGFile(svg), nullptr) << c.name;
        }
        else
        {
            EXPECT_FALSE(Paths::fetchImage(c.path).isValid()) << c.name;
        }
        EXPECT_EQ(Paths::Images->damagedEntries, juce::StringArray(c.path)) << c.name;
        EXPECT_TRUE(samePixels(Paths::fetchImage("Good.png"), knobAsLoaded)) << c.name;
    }
}

TEST_F(DamagedImages, ASoundSvgPassesToTheFrameworksLoader)
{
    writeArchive(archiveFile, { { "cogglyph.svg", textBytes(svgText) } });
    const Paths::ScopedImages images(archiveFile, cache);
    EXPECT_NE(juce::Drawable::createFromSVGFile(Paths::fetchSvgFile("cogglyph.svg")), nullptr);
    EXPECT_TRUE(Paths::Images->damagedEntries.isEmpty());
}

// The cure for a damaged install is a good archive: the same cache folder then serves the right
// image, whether the damaged copy stood in the cache before or not.
TEST_F(DamagedImages, AGoodArchiveInTheSameCacheFolderGivesTheRightImage)
{
    writeArchive(archiveFile, { { "BypassLight-on-31x31.png", damaged(pngBytes(knob), Kind::pngHeaderChecksumBit) } });
    {
        const Paths::ScopedImages images(archiveFile, cache);
        ASSERT_FALSE(Paths::fetchImage("BypassLight-on-31x31.png").isValid());
    }
    writeArchive(archiveFile, { { "BypassLight-on-31x31.png", pngBytes(knob) } });
    const Paths::ScopedImages images(archiveFile, cache);
    EXPECT_TRUE(samePixels(Paths::fetchImage("BypassLight-on-31x31.png"), knobAsLoaded));
    EXPECT_TRUE(Paths::Images->damagedEntries.isEmpty());
}

// A cached copy damaged on disk, or cut by a crash of an older version, is extracted again.
TEST_F(DamagedImages, ACachedFileThatFailsToDecodeIsExtractedAgain)
{
    writeArchive(archiveFile, { { "BypassLight-on-31x31.png", pngBytes(knob) }, { "cogglyph.svg", textBytes(svgText) } });
    juce::File cachedPng, cachedSvg;
    {
        const Paths::ScopedImages images(archiveFile, cache);
        cachedPng = Paths::Images->archive->GetJuceFileForPath("BypassLight-on-31x31.png");
        cachedSvg = Paths::Images->archive->GetJuceFileForPath("cogglyph.svg");
    }
    juce::MemoryBlock png;
    cachedPng.loadFileAsData(png);
    ASSERT_TRUE(cachedPng.replaceWithData(damaged(png, Kind::pngHeaderChecksumBit).getData(), png.getSize()));
    const auto cutSvg = damaged(textBytes(svgText), Kind::cutIntoBrokenUtf8);
    ASSERT_TRUE(cachedSvg.replaceWithData(cutSvg.getData(), cutSvg.getSize()));

    const Paths::ScopedImages images(archiveFile, cache);
    EXPECT_TRUE(samePixels(Paths::fetchImage("BypassLight-on-31x31.png"), knobAsLoaded));
    EXPECT_EQ(Paths::fetchSvgFile("cogglyph.svg"), cachedSvg);
    EXPECT_EQ(cachedSvg.loadFileAsString(), juce::String::fromUTF8(svgText));
    EXPECT_TRUE(Paths::Images->damagedEntries.isEmpty());
}
// A cache folder that cannot be written is no damage of the archive's: blank images, no report.
TEST_F(DamagedImages, AnUnwritableCacheFolderIsNotReportedAsDamage)
{
    writeArchive(archiveFile, { { "BypassLight-on-31x31.png", pngBytes(knob) }, { "cogglyph.svg", textBytes(svgText) } });
    ASSERT_TRUE(cache.replaceWithText("a file where the cache folder would be"));
    const Paths::ScopedImages images(archiveFile, cache);
    EXPECT_FALSE(Paths::fetchImage("BypassLight-on-31x31.png").isValid());
    EXPECT_EQ(Paths::fetchSvgFile("cogglyph.svg"), juce::File());
    EXPECT_TRUE(Paths::Images->damagedEntries.isEmpty()) << Paths::Images->damagedEntries.joinIntoString(", ");
}
} // namespace
