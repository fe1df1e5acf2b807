#include "gui/toolkit/StyleSheet.h"

#include <gtest/gtest.h>

namespace
{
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
