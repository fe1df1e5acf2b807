/*
 * Checks the colours and images a StyleSheet2 answers for each skin, including a skin number
 * outside the known ones. Tables hold one row per skin, and each row is run against a sheet set to
 * that skin. Colours are compared directly, while images are fetched from a small coded archive
 * and recognised by the colour of one pixel. The last test covers the two ways to get an empty
 * image: no archive, or an unknown skin.
 */
#include "gui/toolkit/StyleSheet.h"

#include <gtest/gtest.h>

namespace
{
// The skin is a plain int so that a row can carry a number that has no enumerator; the test casts
// it.
struct SkinColours
{
    int skin;
    juce::uint32 grading, label, macro, macroGrading, draggable;
};

class SkinColoursTest : public ::testing::TestWithParam<SkinColours>
{
};

TEST_P(SkinColoursTest, EveryColourGetterAnswersTheSkin)
{
    const auto& expected = GetParam();
    StyleSheet2 sheet;
    // The skin is set after construction, so each row also has to replace the one the sheet
    // started with.
    sheet.setSkin(static_cast<StyleSheet2::Skin>(expected.skin));
    EXPECT_EQ(sheet.getGradingColour().getARGB(), expected.grading);
    EXPECT_EQ(sheet.getLabelTextColour().getARGB(), expected.label);
    EXPECT_EQ(sheet.getMacroColour().getARGB(), expected.macro);
    EXPECT_EQ(sheet.getMacroGradingColour().getARGB(), expected.macroGrading);
    EXPECT_EQ(sheet.getMacroDraggableColour().getARGB(), expected.draggable);
}

// A skin outside 0..2 (a damaged settings file) answers the last row; its macro colours are MKIII's.
INSTANTIATE_TEST_SUITE_P(Skins, SkinColoursTest,
                         ::testing::Values(SkinColours { 0, 0xff000000, 0xff5a5a59, 0xff7843fa, 0xff9c76f5, 0xffb6b6b6 },
                                           SkinColours { 1, 0xff998a46, 0xff998a46, 0xff14c92e, 0xff69d88c, 0xff998a46 },
                                           SkinColours { 2, 0xffc9c9c9, 0xffc9c9c9, 0xff14c92e, 0xff69d88c, 0xffea4936 },
                                           SkinColours { 3, 0xffc9c9c9, 0x00000000, 0xff14c92e, 0xff000000, 0xffea4936 }));

// Without an argument the sheet answers the colours of skin 0. A skin given to the constructor
// holds only until setSkin: the grading goes from MKIII's c9c9c9 to MKII's 998a46.
TEST(StyleSheet2Test, AFreshSheetAnswersItsConstructorsSkinUntilSet)
{
    StyleSheet2 plain;
    EXPECT_EQ(plain.getGradingColour().getARGB(), 0xff000000u);
    StyleSheet2 slider { StyleSheet2::MKIII };
    EXPECT_EQ(slider.getGradingColour().getARGB(), 0xffc9c9c9u);
    slider.setSkin(StyleSheet2::MKII);
    EXPECT_EQ(slider.getGradingColour().getARGB(), 0xff998a46u);
    EXPECT_EQ(slider.getMacroColour().getARGB(), 0xff14c92eu);
}
} // namespace

#include "tests/gui/harness/CodedArchive.h"

namespace
{
const CodedArchive& skinArchive()
{
    // Built on the first call and kept until the program ends, so the tests share one archive and
    // the returned reference stays valid. A file that a test looks up has to be listed here.
    static const CodedArchive archive { {
        { "White switch BLACK-DWN.png" }, { "White switch BLACK-UP.png" },
        { "Grey switch BLACK-DWN.png" }, { "Grey switch BLACK-UP.png" },
        { "MXS3-WHITE-Button-up-43x43.png" }, { "MXS3-WHITE-Button-dwn-43x43.png" },
        { "MXS3-GOLD-Button-up-43x43.png" }, { "MXS3-GOLD-Button-dwn-43x43.png" },
        { "MXS3-ORANGE-Button-up-43x43.png" }, { "MXS3-ORANGE-Button-dwn-43x43.png" },
    } };
    return archive;
}

struct SkinImages
{
    int skin;
    const char *rockerOn, *rockerOff, *xmodUp, *xmodDown;
};

class SkinImagesTest : public ::testing::TestWithParam<SkinImages>
{
};

// One pixel is enough to tell the coded files apart. An invalid image gives a default Colour
// instead of being read.
juce::Colour probe(const juce::Image& image)
{
    return image.isValid() ? image.getPixelAt(1, 1) : juce::Colour();
}

TEST_P(SkinImagesTest, ImageGettersFetchTheSkinsFiles)
{
    const auto& expected = GetParam();
    const auto& archive = skinArchive();
    // Held to the end of the test, because the getters below fetch their files while it is in use.
    const auto images = archive.use();
    StyleSheet2 sheet;
    sheet.setSkin(static_cast<StyleSheet2::Skin>(expected.skin));
    // The "on" face is the file ending in DWN and the "off" face the one ending in UP.
    EXPECT_EQ(probe(sheet.getRockerSwitchOnImage()), archive.codeOf(expected.rockerOn));
    EXPECT_EQ(probe(sheet.getRockerSwitchOffImage()), archive.codeOf(expected.rockerOff));
    EXPECT_EQ(probe(sheet.getXModCopyPasteButtonUp()), archive.codeOf(expected.xmodUp));
    EXPECT_EQ(probe(sheet.getXModCopyPasteButtonDown()), archive.codeOf(expected.xmodDown));
}

// MKI and MKIII share the white rocker faces.
INSTANTIATE_TEST_SUITE_P(Skins, SkinImagesTest,
                         ::testing::Values(SkinImages { 0, "White switch BLACK-DWN.png", "White switch BLACK-UP.png",
                                                        "MXS3-WHITE-Button-up-43x43.png",
                                                        "MXS3-WHITE-Button-dwn-43x43.png" },
                                           SkinImages { 1, "Grey switch BLACK-DWN.png", "Grey switch BLACK-UP.png",
                                                        "MXS3-GOLD-Button-up-43x43.png",
                                                        "MXS3-GOLD-Button-dwn-43x43.png" },
                                           SkinImages { 2, "White switch BLACK-DWN.png", "White switch BLACK-UP.png",
                                                        "MXS3-ORANGE-Button-up-43x43.png",
                                                        "MXS3-ORANGE-Button-dwn-43x43.png" }));

TEST(SkinImagesMissing, EveryImageGetterIsEmptyWithoutAnArchiveOrForAnUnknownSkin)
{
    // The folder is created, but the archive and the cache named inside it are not.
    const auto folder = createUniqueTempFolder("morvex-no-archive-");
    {
        const Paths::ScopedImages missing(folder.getChildFile("absent.cpt4"), folder.getChildFile("cache"));
        // The test stops here if an archive was found after all, since the empty images below
        // would then prove nothing about its absence.
        ASSERT_TRUE(Paths::Images->archiveMissing);
        // Skins 0 to 2 have files in the other test, so here their images can be empty only for
        // want of the archive.
        for (int skin : { 0, 1, 2, 3 })
        {
            StyleSheet2 sheet { static_cast<StyleSheet2::Skin>(skin) };
            EXPECT_FALSE(sheet.getRockerSwitchOnImage().isValid()) << skin;
            EXPECT_FALSE(sheet.getRockerSwitchOffImage().isValid()) << skin;
            EXPECT_FALSE(sheet.getXModCopyPasteButtonUp().isValid()) << skin;
            EXPECT_FALSE(sheet.getXModCopyPasteButtonDown().isValid()) << skin;
        }
    }
    // The scope above has closed, so the real archive can take its place. With the files
    // available, an empty image now comes from the unknown skin alone.
    const auto images = skinArchive().use();
    StyleSheet2 unknown { static_cast<StyleSheet2::Skin>(3) };
    EXPECT_FALSE(unknown.getRockerSwitchOnImage().isValid());
    EXPECT_FALSE(unknown.getXModCopyPasteButtonDown().isValid());
    // Deleted only after the object that pointed into the folder is gone.
    folder.deleteRecursively();
}
} // namespace
