/*
 * Checks the built archive against the table of expected paths and against the artwork's known
 * dimensions. The path test compares two sets in both directions, and the extraction test compares
 * the reader's cached files with the bytes read through its streams. The size tests decode through
 * ShippedArchive::image, which gives a null image of 0 x 0 for a missing path, so an absent file
 * shows up as a wrong size. The tests share one ShippedArchive, built at the first call of get().
 */
#include "tests/tools/artwork/ExpectedArchivePaths.h"
#include "tests/tools/artwork/ShippedArchive.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
std::set<juce::String> expectedPaths()
{
    std::set<juce::String> paths;
    for (const auto& expected : expectedArchivePaths())
        paths.insert (expected.path);
    return paths;
}

// The extraction cache's file name: the path up to its last "." and "kelvane".
juce::String cachedName (const juce::String& path)
{
    // The dot is kept from the path, so "cogglyph.svg" gives "cogglyph.kelvane". Two paths that
    // differ only in their extension would therefore get the same name.
    return path.contains (".") ? path.upToLastOccurrenceOf (".", true, false) + "kelvane" : path + ".kelvane";
}
}

TEST (ArtworkArchive, TableNamesEveryPathOnce)
{
    std::set<juce::String> seen;
    // insert reports false in second when the path is already there, which names the duplicate row
    // in the failure message.
    for (const auto& expected : expectedArchivePaths())
        EXPECT_TRUE (seen.insert (expected.path).second) << expected.path;
    // 75 rows written out, 40 waveform paths and 100 glow frames. Adding or removing a row in the
    // table means changing this number too.
    EXPECT_EQ (seen.size(), 215u);
}

TEST (ArtworkArchive, HoldsExactlyTheFetchedPaths)
{
    std::set<juce::String> inArchive;
    for (const auto& [path, bytes] : ShippedArchive::get().files())
        inArchive.insert (path);
    const auto expected = expectedPaths();
    for (const auto& path : expected)
        EXPECT_TRUE (inArchive.count (path)) << "missing: " << path;
    for (const auto& path : inArchive)
        EXPECT_TRUE (expected.count (path)) << "not fetched by the GUI: " << path;
}

TEST (ArtworkArchive, IsEncipheredAndEveryEntryExtractsToItsOwnCachedFile)
{
    auto& archive = ShippedArchive::get();
    EXPECT_TRUE (archive.reader().IsEnciphered());
    std::set<juce::String> names;
    for (const auto& [path, bytes] : archive.files())
    {
        EXPECT_TRUE (names.insert (cachedName (path)).second) << path << " shares its cached file";
        const auto extracted = archive.reader().GetJuceFileForPath (path);
        juce::MemoryBlock onDisk;
        // An assertion, because without the file's bytes the comparison below would say nothing.
        ASSERT_TRUE (extracted.loadFileAsData (onDisk)) << path;
        EXPECT_EQ (onDisk, bytes) << path;
    }
}

TEST (ArtworkArchive, EveryImageDecodes)
{
    for (const auto& [path, bytes] : ShippedArchive::get().files())
    {
        if (path.endsWith (".png"))
        {
            EXPECT_TRUE (ShippedArchive::get().image (path).isValid()) << path;
        }
    }
}

TEST (ArtworkArchive, SizesInFileNamesHold)
{
    int checked = 0;
    for (const auto& [path, bytes] : ShippedArchive::get().files())
    {
        // Takes what stands between the last "-" and the next ".": "BypassLight-on-31x31.png"
        // gives "31x31", while "Undo-btn-on.png" gives "on" and is skipped. The test for an "x" is
        // needed as well, since "MX3-Vintage-knob-3200.png" gives "3200", which is digits alone
        // but no size.
        const auto size = path.fromLastOccurrenceOf ("-", false, false).upToFirstOccurrenceOf (".", false, false);
        if (! size.containsOnly ("0123456789x") || ! size.contains ("x"))
            continue;
        const auto image = ShippedArchive::get().image (path);
        EXPECT_EQ (image.getWidth(), size.upToFirstOccurrenceOf ("x", false, false).getIntValue()) << path;
        EXPECT_EQ (image.getHeight(), size.fromFirstOccurrenceOf ("x", false, false).getIntValue()) << path;
        ++checked;
    }
    // Keeps the test from passing with nothing checked, should the names stop matching the
    // pattern. The expected table has 21 names with a size.
    EXPECT_GE (checked, 12); // the effect switches, rockers, noise faces and XMod buttons at least
}

TEST (ArtworkArchive, StripsHoldWholeFrames)
{
    struct Strip
    {
        const char* path;
        // Frames are stacked top to bottom, so the height is divided by this count and each frame
        // has the image's full width.
        int frames;
        int frameWidth;
    };
    for (const auto& strip : { Strip { "MX3_effects_knob.png", 127, 91 }, Strip { "MX3_effects_knob_shadow.png", 127, 91 },
                               Strip { "MX3-Vintage-knob-3200.png", 127, 119 }, Strip { "Octave-rocker-3D.png", 99, 37 } })
    {
        const auto image = ShippedArchive::get().image (strip.path);
        EXPECT_EQ (image.getHeight() % strip.frames, 0) << strip.path;
        EXPECT_EQ (image.getWidth(), strip.frameWidth) << strip.path;
        // A height of 0 leaves no remainder above, so the frame height must also be shown to be
        // positive.
        EXPECT_GT (image.getHeight() / strip.frames, 0) << strip.path;
    }
    // Equal bounds and an equal frame count mean that one frame index cuts the same rectangle from
    // the knob and from its shadow.
    EXPECT_EQ (ShippedArchive::get().image ("MX3_effects_knob.png").getBounds(),
               ShippedArchive::get().image ("MX3_effects_knob_shadow.png").getBounds());
    EXPECT_EQ (ShippedArchive::get().image ("Octave-rocker-3D.png").getHeight() / 99, 205);
}

// Sizes of the rectangles the GUI draws these into at scale 1.
TEST (ArtworkArchive, ImagesMatchTheirLargestRectangles)
{
    struct Size
    {
        juce::String path;
        int width, height;
    };
    const Size sizes[] {
        { "XModKnobGlowDark/XMod knob glow dark0000.png", 131, 131 }, // the output level knob
        { "XModKnobGlowDark/XMod knob glow dark0099.png", 131, 131 },
        { "xmod slider glow new.png", 37, 276 },                     // a 73 x 340 slider's glow rectangle
        { "xmod slider static glow new.png", 37, 276 },
        { "xmod-focus-corner-3.png", 19, 19 },
        { "channel grading green (GR).png", 55, 281 },
        { "Undo-btn-on.png", 69, 45 },
        { "Delay Switch Icons/On/Delay-arrow-icon-on.png", 43, 33 },
        { "Waveforms/Gold/Waveform-7-off.png", 59, 39 },
        { "Keyboard/MXS3-whitekey-up.png", 82, 454 },
        { "Keyboard/Blackkey-dwn.png", 48, 300 },
    };
    for (const auto& size : sizes)
    {
        const auto image = ShippedArchive::get().image (size.path);
        EXPECT_EQ (image.getWidth(), size.width) << size.path;
        EXPECT_EQ (image.getHeight(), size.height) << size.path;
    }
}

TEST (ArtworkArchive, BackgroundsHaveTheirCanvasSizes)
{
    for (auto skin : { "White/Morvex_main_section_white", "Black/Morvex_main_section_black", "Orange/Morvex_main_section_orange" })
        EXPECT_EQ (ShippedArchive::get().image ("Backgrounds/" + juce::String (skin) + ".png").getBounds(),
                   juce::Rectangle<int> (2607, 1652)) << skin;
    for (auto skin : { "White/Morvex_fx_section_white", "Black/Morvex_fx_section_black", "Orange/Morvex_fx_section_orange" })
        EXPECT_EQ (ShippedArchive::get().image ("Backgrounds/" + juce::String (skin) + ".png").getBounds(),
                   juce::Rectangle<int> (2607, 400)) << skin;
    const auto editor = ShippedArchive::get().image ("Backgrounds/Orange/Morvex_background_orange.png");
    // A null image would satisfy the ratio below as 0 = 0, so it is ruled out first.
    EXPECT_GT (editor.getWidth(), 0);
    // Cross-multiplied, this asks for the exact ratio 2607 : 2052 at any scale, with no rounding
    // from a division. 2052 is the sum of the two section heights above, 1652 + 400. The 64-bit
    // products leave room for large images.
    EXPECT_EQ ((juce::int64) editor.getWidth() * 2052, (juce::int64) editor.getHeight() * 2607);
}
