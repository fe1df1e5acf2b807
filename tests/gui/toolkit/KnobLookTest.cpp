/*
 * Checks what the knob looks paint for a slider's state by recording the drawing calls instead of
 * comparing pictures. The image archive is replaced by one in which a frame is known by a colour,
 * so a test asks the log which frame was drawn and where. Tests set fields on the rig's slider,
 * call drawRotarySlider() through paint() and search the log for images, gradient paths,
 * rectangles or paths of one colour. The archive has to be in use before a look is built or an
 * image is fetched.
 */
#include "gui/toolkit/Morvex_Knob_LookAndFeels.h"
#include "resources/ImageFetch.h"
#include "tests/gui/harness/DrawLog.h"
#include "tests/gui/harness/LookArchive.h"
#include "tests/gui/harness/SliderRig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using Item = DrawLog::Item;

// A small knob's paint with the coded archive, on a knob wired as the editor wires it.
class KnobLookTest : public ::testing::Test
{
protected:
    KnobLookTest() { rig.slider.setSliderStyle(juce::Slider::RotaryVerticalDrag); }

    // Paints once into a new log. The slider takes the size of the area as well, so that a look
    // sees the same size in the slider and in its arguments. Start and end angle are passed as 0,
    // yet the coronas expected below run over a full knob range, so they don't depend on these
    // two.
    std::unique_ptr<DrawLog> paint(Morvex_SmallKnob_LookAndFeel& look, float sliderPos,
                                   juce::Rectangle<int> area = { 0, 0, 100, 100 })
    {
        rig.slider.setBounds(rig.slider.getBounds().withSize(area.getWidth(), area.getHeight()));
        auto log = std::make_unique<DrawLog>(area.getRight(), area.getBottom());
        look.drawRotarySlider(log->g(), area.getX(), area.getY(), area.getWidth(), area.getHeight(), sliderPos, 0.0f,
                              0.0f, rig.slider);
        return log;
    }

    // The colour by which a frame of an archive image is found again in the log.
    juce::Colour code(const char* path, int frame = 0) { return archive.codeOf(path, frame); }

    const CodedArchive& archive = lookArchive();
    // Held for the whole test and declared ahead of the rig and the look, so it is in place before
    // they are built and is released after them.
    std::unique_ptr<Paths::ScopedImages> images = archive.use();
    SliderRig rig { "VCFFreq", { 20, 20, 100, 100 } };
    Morvex_SmallKnob_LookAndFeel small;
};

// A point on a circle, with degrees clockwise from the top; y is subtracted because it grows
// downwards. Full turns drop out: radius 42 around (50, 50) at 450 degrees is the same as at 90
// and gives (92, 50).
juce::Point<float> onArc(juce::Point<float> centre, float radius, double degrees)
{
    const auto a = static_cast<float>(degrees * juce::MathConstants<double>::pi / 180.0);
    return { centre.x + radius * std::sin(a), centre.y - radius * std::cos(a) };
}

TEST_F(KnobLookTest, ValueChoosesTheFrameOfKnobAndShadow)
{
    // The position is spread over the frames 0 to 126, so 0.5 gives 0.5 x 126 = 63.
    const std::pair<float, int> cases[] = { { 0.0f, 0 }, { 0.5f, 63 }, { 1.0f, 126 } };
    for (const auto& [pos, frame] : cases)
    {
        const auto log = paint(small, pos);
        const auto knob = log->imagesCoded(code("MX3_effects_knob.png", frame));
        const auto shadow = log->imagesCoded(code("MX3_effects_knob_shadow.png", frame));
        ASSERT_EQ(knob.size(), 1u) << pos;
        ASSERT_EQ(shadow.size(), 1u) << pos;
        EXPECT_EQ(knob[0].area, juce::Rectangle<float>(0, 0, 100, 100));
        EXPECT_EQ(shadow[0].area, knob[0].area);
        EXPECT_EQ(log->ofKind(Item::image).size(), 2u) << "nothing else without XMod or macro state";
    }
}

TEST_F(KnobLookTest, GlowAmountChoosesTheGlowFrame)
{
    // The amount is spread over the frames 0 to 99 and cut: 0.05 x 99 = 4.95 gives frame 4.
    const std::pair<float, const char*> cases[] = { { 1.0f, "XModKnobGlowDark/XMod knob glow dark0099.png" },
                                                    { 0.05f, "XModKnobGlowDark/XMod knob glow dark0004.png" } };
    for (const auto& [glow, path] : cases)
    {
        rig.slider.setGlowAmount(glow);
        EXPECT_EQ(paint(small, 0.5f)->imagesCoded(code(path)).size(), 1u) << glow;
    }
    rig.slider.setGlowAmount(0.0f);
    // No glow means that no glow image is drawn, not that frame 0 is.
    EXPECT_TRUE(paint(small, 0.5f)->imagesCoded(code("XModKnobGlowDark/XMod knob glow dark0000.png")).empty());
}

TEST_F(KnobLookTest, CoronaRunsFromTheValueByTheTotalAmountAimedAhead)
{
    rig.slider.showCoronas = true;
    // The amounts add up to 0.5. The knob turns from 225 to 495 degrees, so the value 0.9 lies at
    // 225 + 243 = 468. Half a range more, 135 degrees, would end at 603, and the corona stops at
    // 495.
    rig.slider.macroAmounts = { 0.3f, 0.0f, 0.2f, 0.0f };
    const auto log = paint(small, 0.9f);
    const auto corona = log->firstGradientPath();
    ASSERT_TRUE(corona.has_value());

    const juce::Point<float> centre { 50.0f, 50.0f };
    const float middle = 42.0f - 2.5f; // outer radius 42, 5 px wide
    for (double degrees : { 470.0, 480.0, 493.0 })
        EXPECT_TRUE(corona->shape.contains(onArc(centre, middle, degrees))) << degrees;
    // One angle before the value and one past the knob's end.
    for (double degrees : { 462.0, 500.0 })
        EXPECT_FALSE(corona->shape.contains(onArc(centre, middle, degrees))) << degrees;
    EXPECT_FALSE(corona->shape.contains(onArc(centre, 45.0f, 480.0))) << "beyond the outer radius 42";

    const auto& gradient = *corona->fill.gradient;
    EXPECT_EQ(gradient.getColour(0), juce::Colour(0xff000000));
    EXPECT_EQ(gradient.getColour(1), small.getMacroColour());
    // The gradient starts on the outer edge at the value's own angle.
    EXPECT_LT(gradient.point1.getDistanceFrom(onArc(centre, 42.0f, 468.0)), 0.01f);
    // Its end lies on the inner edge, 42 - 5 = 37, and 40.5 degrees ahead of the value. That is
    // past the end of the painted arc, so the arc doesn't reach the full macro colour.
    EXPECT_LT(gradient.point2.getDistanceFrom(onArc(centre, 37.0f, 508.5)), 0.01f);
}

TEST_F(KnobLookTest, ANegativeTotalRunsTheCoronaBackFromTheValue)
{
    rig.slider.showCoronas = true;
    rig.slider.macroAmounts = { -0.3f, 0.0f, 0.0f, 0.0f };
    const auto corona = paint(small, 1.0f)->firstGradientPath();
    ASSERT_TRUE(corona.has_value());
    // The value 1.0 lies at 495 degrees and -0.3 x 270 = -81 leads back to 414, so 418 is inside
    // and 405 is not.
    for (double degrees : { 418.0, 450.0, 490.0 })
        EXPECT_TRUE(corona->shape.contains(onArc({ 50, 50 }, 39.5f, degrees))) << degrees;
    for (double degrees : { 405.0, 250.0 })
        EXPECT_FALSE(corona->shape.contains(onArc({ 50, 50 }, 39.5f, degrees))) << degrees;
    // 495 - 40.5 = 454.5, now behind the value and halfway along the arc.
    EXPECT_LT(corona->fill.gradient->point2.getDistanceFrom(onArc({ 50, 50 }, 37.0f, 454.5)), 0.01f);
}

TEST_F(KnobLookTest, NoCoronaForAZeroTotal)
{
    rig.slider.showCoronas = true;
    rig.slider.isAssignedToMacro = { true, true, false, false };
    // The sum decides, not the single amounts: 0.25 and -0.25 cancel out although both macros are
    // assigned.
    for (const auto& amounts : { std::array<float, 4> { 0, 0, 0, 0 }, std::array<float, 4> { 0.25f, -0.25f, 0, 0 } })
    {
        rig.slider.macroAmounts = amounts;
        EXPECT_FALSE(paint(small, 0.5f)->firstGradientPath().has_value());
    }
}

TEST_F(KnobLookTest, LargeKnobDrawsItsFrameAndCoronaInsetTheSmallKnobsCoronaAlike)
{
    Morvex_LargeKnob_LookAndFeel large;
    large.setKnobImage(Paths::fetchImage("MX3-Vintage-knob-3200.png"));
    rig.slider.showCoronas = true;
    rig.slider.macroAmounts = { 0.5f, 0.0f, 0.0f, 0.0f };

    const auto log = paint(large, 0.0f);
    const auto frame = log->imagesCoded(code("MX3-Vintage-knob-3200.png", 0));
    ASSERT_EQ(frame.size(), 1u);
    // 5 px are left free on each side: 100 - 10 = 90.
    EXPECT_EQ(frame[0].area, juce::Rectangle<float>(5, 5, 90, 90));
    EXPECT_TRUE(log->imagesCoded(code("MX3_effects_knob_shadow.png", 0)).empty()) << "no shadow";

    // Both coronas: around (50, 50) with the outer radius 42.
    for (const auto* look : { static_cast<Morvex_SmallKnob_LookAndFeel*>(&large), &small })
    {
        // From 225 degrees at the value 0 the amount 0.5 adds 135, so the arc ends at 360 and 300
        // lies well inside it. The radii below then test the ring's edges, 37 and 42.
        const auto corona = paint(*const_cast<Morvex_SmallKnob_LookAndFeel*>(look), 0.0f)->firstGradientPath();
        ASSERT_TRUE(corona.has_value());
        EXPECT_TRUE(corona->shape.contains(onArc({ 50, 50 }, 41.5f, 300.0)));
        EXPECT_FALSE(corona->shape.contains(onArc({ 50, 50 }, 42.5f, 300.0)));
        EXPECT_FALSE(corona->shape.contains(onArc({ 50, 50 }, 36.5f, 300.0)));
    }
}

TEST_F(KnobLookTest, ForFortyPixelsCornersAreNineteenSquareAndTheBadgeIsInsetByEight)
{
    rig.slider.isModulatable = rig.slider.isXModPanelShown = rig.slider.isXModFocused = true;
    rig.fixture.setLearning(true);
    const auto log = paint(small, 0.5f, { 0, 0, 40, 40 });

    // In the order top left, top right, bottom left, bottom right. The second column and row start
    // at 40 - 19 = 21, which leaves a gap of 2 px.
    const juce::Rectangle<float> corners[] = { { 0, 0, 19, 19 }, { 21, 0, 19, 19 }, { 0, 21, 19, 19 }, { 21, 21, 19, 19 } };
    for (int i = 0; i < 4; ++i)
    {
        const auto drawn = log->imagesCoded(code(("xmod-focus-corner-" + juce::String(i + 1) + ".png").toRawUTF8()));
        ASSERT_EQ(drawn.size(), 1u) << i;
        EXPECT_EQ(drawn[0].area, corners[i]);
    }

    bool badge = false;
    // Colour and area have to match in the same rectangle, as other rectangles may be drawn too.
    // The inset of 8 on each side leaves 40 - 16 = 24.
    for (const auto& item : log->ofKind(Item::rect))
        badge = badge || (item.fill.colour == juce::Colour(0x80808080) && item.area == juce::Rectangle<float>(8, 8, 24, 24));
    EXPECT_TRUE(badge);
}

TEST_F(KnobLookTest, CornersOnlyWhileTheFocusedModulatableControlsPanelIsShown)
{
    rig.slider.isModulatable = rig.slider.isXModFocused = true;
    rig.slider.isXModPanelShown = false;
    EXPECT_TRUE(paint(small, 0.5f)->imagesCoded(code("xmod-focus-corner-1.png")).empty());
}

TEST_F(KnobLookTest, ThickGradingWhileAMacroHoversAndDuringTheBlinkOnlyWithIt)
{
    // Paints anew at every call, so each count reflects the slider's state at that moment.
    const auto thickTicks = [&] { return paint(small, 0.5f)->pathsIn(small.getMacroGradingColour()).size(); };
    EXPECT_EQ(thickTicks(), 0u);

    juce::DragAndDropTarget::SourceDetails hover { "macro2", nullptr, {} };
    rig.slider.itemDragEnter(hover);
    EXPECT_EQ(thickTicks(), 11u) << "a hovering macro, whatever the coronas";
    rig.slider.itemDragExit(hover);
    EXPECT_EQ(thickTicks(), 0u);

    // An assigned control showing its coronas blinks with the drop only.
    rig.slider.isAssignedToMacro = { true, false, false, false };
    rig.slider.showCoronas = true;
    EXPECT_EQ(thickTicks(), 11u);
    // Stands for a blink in progress. The interval of 100 seconds keeps the timer from firing
    // during the test, so the highlight changes only where it is set by hand.
    rig.slider.startTimer(100000);
    rig.slider.isDropHighlighted = false;
    EXPECT_EQ(thickTicks(), 0u);
    rig.slider.isDropHighlighted = true;
    EXPECT_EQ(thickTicks(), 11u);
    rig.slider.stopTimer();
}

TEST(KnobLookSkinTest, TicksAndCoronasFollowTheSkin)
{
    // The result must be kept in a variable: the coded images are in use for as long as it lives,
    // and the look is built further down.
    const auto archive = lookArchive().use();
    SliderRig rig { "VCFFreq", { 20, 20, 100, 100 } };
    rig.slider.setSliderStyle(juce::Slider::RotaryVerticalDrag);
    rig.slider.showCoronas = true;
    rig.slider.macroAmounts = { 0.3f, 0, 0, 0 };
    Morvex_SmallKnob_LookAndFeel look;

    struct Case { StyleSheet2::Skin skin; juce::uint32 ticks, corona; };
    for (const auto& c : { Case { StyleSheet2::MKIII, 0xffc9c9c9, 0xff14c92e }, Case { StyleSheet2::MKII, 0xff998a46, 0xff14c92e },
                           Case { StyleSheet2::MKI, 0xff000000, 0xff7843fa } })
    {
        // The same look is switched from skin to skin, so colours kept from the skin before would
        // show up here.
        look.setSkin(c.skin);
        DrawLog log(100, 100);
        look.drawRotarySlider(log.g(), 0, 0, 100, 100, 0.5f, 0, 0, rig.slider);
        EXPECT_EQ(log.pathsIn(juce::Colour(c.ticks)).size(), 11u) << c.skin;
        ASSERT_TRUE(log.firstGradientPath().has_value());
        EXPECT_EQ(log.firstGradientPath()->fill.gradient->getColour(1), juce::Colour(c.corona)) << c.skin;
    }
}
} // namespace
