/*
 * Checks how images and SVG files reach the program through Paths::Images, the shared handle that
 * fetchImage and fetchSvgFile draw on. A test writes an archive, puts a handle on it in place with
 * ScopedImages for the length of a scope, and then fetches by entry name. Other tests build
 * ImageHandler directly, or leave the program's own handle in place, to see which path it opens
 * and when the archive counts as missing. Failures are expected to show as invalid images and
 * empty Files, not as exceptions.
 */
#include "processor/Paths.h"
#include "resources/ImageFetch.h"
#include "resources/ImageHandler.h"
#include "tests/resources/ArchiveFixture.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
// Inside this namespace it hides the fixture header's pngBytes, which takes a finished image. One
// opaque colour throughout lets a single pixel stand for the whole picture.
juce::MemoryBlock pngBytes(int width, int height, juce::Colour colour)
{
    juce::Image image(juce::Image::ARGB, width, height, true);
    image.clear(image.getBounds(), colour);
    juce::MemoryOutputStream stream;
    juce::PNGImageFormat().writeImageToStream(image, stream);
    return stream.getMemoryBlock();
}

const char* const svgText = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\">"
                            "<rect width=\"8\" height=\"8\" fill=\"#fe5000\"/></svg>";

class ImageHandle : public ::testing::Test
{
protected:
    // Declared first because the two paths below are made from it; neither exists on disk until a
    // test writes there.
    ScratchFolder scratch;
    juce::File cache = scratch.file("tmp");
    juce::File archiveFile = scratch.file("data.cpt4");
};

TEST_F(ImageHandle, ServesImagesAndSvgFilesFromTheGivenArchive)
{
    writeArchive(archiveFile, { { "BypassLight-on-31x31.png", pngBytes(31, 31, juce::Colours::orange) },
                                { "cogglyph.svg", textBytes(svgText) } });
    const Paths::ScopedImages images(archiveFile, cache);

    EXPECT_FALSE(Paths::Images->archiveMissing);
    const auto image = Paths::fetchImage("BypassLight-on-31x31.png");
    EXPECT_EQ(image.getBounds(), juce::Rectangle<int>(0, 0, 31, 31));
    EXPECT_EQ(image.getPixelAt(15, 15), juce::Colours::orange);
    // Compares the shared pixel storage, not the colours: a second decode would give equal pixels
    // at another address.
    EXPECT_TRUE(Paths::fetchImage("BypassLight-on-31x31.png").getPixelData() == image.getPixelData())
        << "one decoded image per file";

    const auto svg = Paths::fetchSvgFile("cogglyph.svg");
    EXPECT_EQ(svg, Paths::Images->archive->GetCacheFolder().getChildFile("cogglyph..kelvane"));
    EXPECT_TRUE(svg.isAChildOf(cache));
    EXPECT_NE(juce::Drawable::createFromSVGFile(svg), nullptr);

    EXPECT_FALSE(Paths::fetchImage("Unknown.png").isValid());
    EXPECT_EQ(Paths::fetchSvgFile("Unknown.svg"), juce::File());
}

// Whatever stands at the archive path, the handle opens without throwing; an unusable archive
// counts as missing, and nothing lands in the temporary folder.
TEST_F(ImageHandle, AnUnusableArchiveCountsAsMissing)
{
    // Each function puts one kind of unusable thing at the archive path; "no file" deliberately
    // does nothing.
    struct Case { const char* name; std::function<void(const juce::File&)> make; };
    const std::vector<Case> cases {
        { "no file", [](const juce::File&) {} },
        { "a folder", [](const juce::File& f) { f.createDirectory(); } },
        { "an empty file", [](const juce::File& f) { f.create(); } },
        { "a bad tag", [](const juce::File& f) {
              writeArchive(f, { { "a.png", pngBytes(2, 2, juce::Colours::red) } });
              ArchiveBytes bytes(f);
              // The bytes are already deciphered here, and store enciphers them again, so the
              // reader meets exactly this damage. putText writes the four letters without a
              // terminator.
              bytes.putText(4096, "JUNK");
              bytes.store();
          } },
        { "a damaged index", [](const juce::File& f) {
              writeArchive(f, { { "a.png", pngBytes(2, 2, juce::Colours::red) } });
              ArchiveBytes bytes(f);
              // These are the four bytes between the index chunk's header and its first record,
              // set to the largest 32-bit value.
              bytes.put32(bytes.firstRecord() - 4, 0xFFFFFFFFu);
              bytes.store();
          } },
    };
    for (const auto& c : cases)
    {
        // A fresh folder for each case, so that neither the previous archive nor its temporary
        // folder can affect the checks.
        ScratchFolder place;
        const auto file = place.file("data.cpt4");
        const auto temporary = place.file("tmp");
        c.make(file);

        std::unique_ptr<ImageHandler> handle;
        EXPECT_NO_THROW(handle = std::make_unique<ImageHandler>(file, temporary)) << c.name;
        EXPECT_TRUE(handle->archiveMissing) << c.name;
        EXPECT_EQ(handle->archive, nullptr) << c.name;

        // The first handle was built directly; this one takes the place of the shared handle, so
        // the same archive is also tried through the fetch functions.
        const Paths::ScopedImages images(file, temporary);
        EXPECT_TRUE(Paths::Images->archiveMissing) << c.name;
        EXPECT_FALSE(Paths::fetchImage("a.png").isValid()) << c.name;
        EXPECT_EQ(Paths::fetchSvgFile("a.png"), juce::File()) << c.name;
        // Comes last so that it covers both openings and both failed fetches.
        EXPECT_FALSE(temporary.exists()) << c.name;
    }
}

TEST_F(ImageHandle, TheInstalledArchiveLiesBesideTheFactoryPatches)
{
    // Redirects the user and machine roots, so the default path points into the scratch folder
    // while this object lives.
    const Paths::ScopedRoots roots({ scratch.file("user"), scratch.file("machine") });
    const auto installed = scratch.file("machine/Application Support/Kelvane/Morvex3/data.cpt4");
    EXPECT_EQ(ImageHandler::getPathToCPT(), installed.getFullPathName());
    EXPECT_EQ(juce::File(ImageHandler::getPathToCPT()).getParentDirectory(),
              juce::File(Paths::getPathToPresetsFolder()).getParentDirectory());

    // The default constructor looks at the installed path when it runs: this handle finds nothing,
    // while the one built after the write finds the archive.
    EXPECT_TRUE(ImageHandler().archiveMissing);
    ASSERT_TRUE(installed.getParentDirectory().createDirectory());
    writeArchive(installed, { { "a.png", pngBytes(2, 2, juce::Colours::red) } });
    const ImageHandler handle;
    EXPECT_FALSE(handle.archiveMissing);
    ASSERT_NE(handle.archive, nullptr);
    EXPECT_TRUE(handle.archive->PathExists("a.png"));
}

// The test main's roots are scratch folders, so the program's own handle, opened on first use,
// finds no archive there: no test reads the machine's installed one.
TEST_F(ImageHandle, TheProgramsHandleInATestFindsNoArchive)
{
    EXPECT_FALSE(juce::File(ImageHandler::getPathToCPT())
                     .isAChildOf(juce::File::getSpecialLocation(juce::File::commonApplicationDataDirectory)));
    // No ScopedImages here, so this is the program's own handle.
    EXPECT_TRUE(Paths::Images->archiveMissing);
    EXPECT_FALSE(Paths::fetchImage("BypassLight-on-31x31.png").isValid());
}

TEST_F(ImageHandle, AnInnerSeamGivesTheOuterHandleBack)
{
    writeArchive(archiveFile, { { "outer.png", pngBytes(3, 3, juce::Colours::green) } });
    const auto innerFile = writeArchive(scratch.file("inner.cpt4"), { { "inner.png", pngBytes(4, 4, juce::Colours::blue) } });
    const Paths::ScopedImages outer(archiveFile, cache);
    {
        const Paths::ScopedImages inner(innerFile, scratch.file("innerCache"));
        EXPECT_TRUE(Paths::fetchImage("inner.png").isValid());
        // The inner handle replaces the outer one and does not fall back to it for names it lacks.
        EXPECT_FALSE(Paths::fetchImage("outer.png").isValid());
    }
    EXPECT_TRUE(Paths::fetchImage("outer.png").isValid());
    // This image was fetched successfully inside the scope, so a decoded copy outliving its handle
    // would show up here.
    EXPECT_FALSE(Paths::fetchImage("inner.png").isValid());
}

TEST_F(ImageHandle, AnArchiveRemovedAfterStartUpGivesEmptyImages)
{
    writeArchive(archiveFile, { { "Knob.png", pngBytes(5, 5, juce::Colours::white) },
                                { "cogglyph.svg", textBytes(svgText) } });
    const Paths::ScopedImages images(archiveFile, cache);
    // Nothing has been fetched yet, so neither a cached file nor a decoded image can answer in
    // place of the deleted archive.
    ASSERT_TRUE(archiveFile.deleteFile());

    juce::Image image;
    EXPECT_NO_THROW(image = Paths::fetchImage("Knob.png"));
    EXPECT_FALSE(image.isValid());
    EXPECT_EQ(Paths::fetchSvgFile("cogglyph.svg"), juce::File());
    // The failed extraction must not leave an empty or partial file that a later run could take
    // for the image.
    EXPECT_FALSE(Paths::Images->archive->GetCacheFolder().getChildFile("Knob..kelvane").exists());
}
} // namespace
