/*
 * Checks that font names used by the interface resolve to the embedded faces. One table lists the
 * family and style asked for with the face expected, and it drives both the name check and a check
 * that text drawn with the face leaves visible pixels. Names outside the table's families must
 * give the same typeface as the plain framework look. The last test starts this program again with
 * an empty font folder, to show that the results do not depend on fonts installed on the machine.
 */
#include "gui/toolkit/DefaultLookAndFeel.h"

#include "tests/support/UniqueTempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
struct FaceCase
{
    const char* family;
    const char* style;
    const char* expectedFamily;
    const char* expectedStyle;
};

// A style need not carry over by name. SemiBold becomes Medium for Oswald but Regular for Sintony,
// and Bold Italic for Arial drops its italic part.
const FaceCase faceCases[] = {
    { "Digital-7 Italic", "Regular", "DSEG14 Classic", "Italic" },
    { "Oswald", "Regular", "Roboto Condensed", "Regular" },
    { "Oswald", "SemiBold", "Roboto Condensed", "Medium" },
    { "Oswald", "Semi Bold", "Roboto Condensed", "Medium" },
    { "Oswald", "Bold", "Roboto Condensed", "Bold" },
    { "Sintony", "Regular", "Lato", "Regular" },
    { "Sintony", "Bold", "Lato", "Bold" },
    { "Sintony", "SemiBold", "Lato", "Regular" },
    { "Arial", "Regular", "Liberation Sans", "Regular" },
    { "Arial", "Bold", "Liberation Sans", "Bold" },
    { "Arial", "Bold Italic", "Liberation Sans", "Bold" },
};

juce::Font fontOf(const char* family, const char* style, float height = 40.0f)
{
    juce::Font font(family, height, juce::Font::plain);
    // The constructor takes style flags, which have no value for names such as SemiBold, so the
    // style is set by name afterwards.
    font.setTypefaceStyle(style);
    return font;
}

// The area the text's ink covers when drawn in white on a transparent image.
juce::Rectangle<int> inkBounds(const juce::Font& font, const juce::String& text)
{
    juce::Image image(juce::Image::ARGB, 400, 80, true);
    {
        // The inner scope ends the graphics context, so drawing is finished before the pixels are
        // read.
        juce::Graphics g(image);
        g.setColour(juce::Colours::white);
        g.setFont(font);
        g.drawText(text, image.getBounds(), juce::Justification::centred, false);
    }
    // Grows from the first pixel that is more than half opaque, which leaves out faint smoothed
    // edges. Text without ink gives an empty rectangle, so the size checks in the tests fail.
    juce::Rectangle<int> ink;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt(x, y).getAlpha() > 128)
                ink = ink.isEmpty() ? juce::Rectangle<int>(x, y, 1, 1) : ink.getUnion({ x, y, 1, 1 });
    return ink;
}
} // namespace

TEST(DefaultLookAndFeelFonts, IsTheFrameworkDefault)
{
    EXPECT_NE(dynamic_cast<Morvex_DefaultLookAndFeel*>(&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
}

TEST(DefaultLookAndFeelFonts, EachNameResolvesByStyleToItsEmbeddedFace)
{
    for (const auto& c : faceCases)
    {
        SCOPED_TRACE(juce::String(c.family) + " / " + c.style);
        auto typeface = fontOf(c.family, c.style).getTypefacePtr();
        ASSERT_NE(typeface, nullptr);
        EXPECT_EQ(typeface->getName(), c.expectedFamily);
        EXPECT_EQ(typeface->getStyle(), c.expectedStyle);
    }
}

TEST(DefaultLookAndFeelFonts, TextInEachFaceHasInk)
{
    for (const auto& c : faceCases)
    {
        SCOPED_TRACE(juce::String(c.family) + " / " + c.style);
        const auto font = fontOf(c.family, c.style);
        EXPECT_GT(font.getStringWidthFloat("Morvex 3"), 0.0f);
        const auto ink = inkBounds(font, "Morvex 3");
        EXPECT_GT(ink.getWidth(), 40);
        EXPECT_GT(ink.getHeight(), 10);
    }
}

TEST(DefaultLookAndFeelFonts, ReadOutFaceDrawsLettersAsWellAsDigits)
{
    const auto font = fontOf("Digital-7 Italic", "Regular");
    const auto letters = inkBounds(font, "LFOR");
    const auto digits = inkBounds(font, "1234");
    EXPECT_GT(letters.getWidth(), 40);
    EXPECT_GT(letters.getHeight(), 20);
    EXPECT_GT(digits.getWidth(), 40);
    EXPECT_GT(digits.getHeight(), 20);
}

TEST(DefaultLookAndFeelFonts, OtherNamesGetTheFrameworkDefault)
{
    juce::LookAndFeel_V4 framework;
    // Near misses as well as a foreign name: lower-case oswald and the shortened Digital-7 must
    // not be matched, and neither must an empty name.
    for (const auto* family : { "Helvetica Neue", "oswald", "Digital-7", "" })
    {
        SCOPED_TRACE(family);
        juce::Font font(family, 20.0f, juce::Font::plain);
        auto ours = juce::LookAndFeel::getDefaultLookAndFeel().getTypefaceForFont(font);
        auto theirs = framework.getTypefaceForFont(font);
        ASSERT_NE(ours, nullptr);
        ASSERT_NE(theirs, nullptr);
        EXPECT_EQ(ours->getName(), theirs->getName());
        EXPECT_EQ(ours->getStyle(), theirs->getStyle());
    }
}

// The same checks in a fresh run of this test program that sees no font of the machine at all.
TEST(DefaultLookAndFeelFonts, ResolveTheSameWithoutAnyMachineFont)
{
    // The variable marks the child run. Without this check the child would match the filter too
    // and start another child of its own.
    if (std::getenv("JUCE_FONT_PATH") != nullptr)
        GTEST_SKIP() << "already the run without machine fonts";

    const auto emptyFontFolder = createUniqueTempFolder("morvex-no-fonts-");
    // The child takes over the environment at its start, so the variable is set just around that
    // call and removed again for the tests that follow here.
    ASSERT_EQ(::setenv("JUCE_FONT_PATH", emptyFontFolder.getFullPathName().toRawUTF8(), 1), 0);
    juce::ChildProcess run;
    const auto started = run.start(juce::StringArray {
        juce::File::getSpecialLocation(juce::File::currentExecutableFile).getFullPathName(),
        "--gtest_filter=DefaultLookAndFeelFonts.*" });
    ::unsetenv("JUCE_FONT_PATH");
    ASSERT_TRUE(started);
    // Reads until the child closes its output, before waiting for it to end; a child blocked on a
    // full pipe would otherwise not finish.
    const auto output = run.readAllProcessOutput();
    ASSERT_TRUE(run.waitForProcessToFinish(60000));
    emptyFontFolder.deleteRecursively();
    EXPECT_EQ(run.getExitCode(), 0u) << output;
    // An exit code of 0 could also come from a run in which these tests were skipped or not
    // matched, so the output must report each of them as passed.
    for (const auto* test : { "EachNameResolvesByStyleToItsEmbeddedFace", "TextInEachFaceHasInk",
                              "ReadOutFaceDrawsLettersAsWellAsDigits", "OtherNamesGetTheFrameworkDefault" })
        EXPECT_TRUE(output.contains(juce::String("[       OK ] DefaultLookAndFeelFonts.") + test)) << output;
}
