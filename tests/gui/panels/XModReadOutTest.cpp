/*
 * Drives the real editor through simulated mouse, keyboard and parameter changes and checks what
 * the LFO and envelope read-outs show. A parameter change or a hover brightens a read-out and
 * starts its 4000 ms timer; when that stops, the read-out returns to a parent parameter's name at
 * the dimmer alpha. Tests compare whole snapshots of name, value and alpha, taken once the text
 * should have changed or the timer has run out. Further tests cover typed values, label layout and
 * the state after a patch load.
 */
#include "tests/gui/panels/XModRig.h"

namespace
{
using R = juce::Rectangle<int>;

juce::uint8 alphaOf(juce::Label& label)
{
    return label.findColour(juce::Label::textColourId).getAlpha();
}

// What a read-out shows: name, value (empty while hidden) and the labels' alpha.
struct Shown
{
    // The defaulted comparison covers these three only, so tests that care about the value label's
    // own alpha check it separately.
    juce::String name, value;
    juce::uint8 alpha;
    bool operator==(const Shown&) const = default;
};

Shown shownBy(Morvex_XMod_Parameter_Display& readOut)
{
    auto& value = readOut.getValueLabel();
    return { readOut.getNameLabel().getText(), value.isVisible() ? value.getText() : juce::String(),
             alphaOf(readOut.getNameLabel()) };
}

std::ostream& operator<<(std::ostream& os, const Shown& s)
{
    return os << "\"" << s.name << "\" \"" << s.value << "\" " << static_cast<int>(s.alpha);
}

class XModReadOut : public ::testing::Test
{
protected:
    // The 6 caps the text's length, so expected values are shortened as the read-out shortens
    // them.
    juce::String textOf(const juce::String& id) { return rig.parameter(id).getText(rig.normalised(id), 6); }
    // 0xb2 is 178 of 255, about 70 % opacity; the empty value stands for a hidden value label.
    Shown resting(const juce::String& parentID) { return { rig.nameOf(parentID), {}, 0xb2 }; }
    // The 6000 ms limit leaves two seconds beyond the 4000 ms timer, so a slow message loop
    // doesn't fail the wait.
    bool waitForRest(Morvex_XMod_Parameter_Display& readOut)
    {
        return Pump::until([&] { return ! readOut.isTimerRunning(); }, 6000);
    }

    // Must stay declared before the two references, whose initialisers call into it.
    XModRig rig;
    Morvex_XMod_Parameter_Display& lfo = rig.lfo().getReadOut();
    Morvex_XMod_Parameter_Display& envelope = rig.adsr().getReadOut();
};

TEST_F(XModReadOut, ADragShowsTheShortNameAndValueBrightThenThePartnerNameAtRest)
{
    EXPECT_EQ(shownBy(lfo), resting("VCFFreq"));
    rig.dragUp(rig.lfo().getRateSlider().slider);
    EXPECT_EQ(shownBy(lfo), (Shown { "LFO Rate: ", textOf("VCFFreqLfoRate"), 0xff }));
    EXPECT_EQ(alphaOf(lfo.getValueLabel()), 0xff);
    EXPECT_EQ(lfo.getTimerInterval(), 4000);
    EXPECT_EQ(shownBy(envelope), resting("VCFFreq")) << "the envelope read-out stays";

    ASSERT_TRUE(waitForRest(lfo));
    EXPECT_EQ(shownBy(lfo), resting("VCFFreq"));
    EXPECT_EQ(alphaOf(lfo.getValueLabel()), 0xb2);
}

TEST_F(XModReadOut, TheMouseEnteringASubPanelBrightensItsReadOutForAWhile)
{
    // Starts outside the sub-panel, so that the second move crosses its edge and counts as
    // entering.
    rig.mouse.moveTo(rig.root(), { 30.0f, 30.0f });
    rig.mouse.moveTo(rig.adsr(), { 103.0f, 22.0f }); // beside the read-out, over no control
    EXPECT_EQ(shownBy(envelope), (Shown { rig.nameOf("VCFFreq"), {}, 0xff }));
    EXPECT_EQ(envelope.getTimerInterval(), 4000);
    EXPECT_EQ(shownBy(lfo), resting("VCFFreq"));
}

TEST_F(XModReadOut, APressWithoutMovingShowsTheValue)
{
    auto& depth = rig.lfo().getControls().front()->slider;
    // The thumb's bounds can still be empty here, and the centre of an empty rectangle would put
    // the press beside the thumb.
    ASSERT_TRUE(Pump::until([&] { return ! depth.thumbBounds.isEmpty(); }));
    rig.mouse.press(depth, depth.thumbBounds.getCentre());
    rig.mouse.release(depth, depth.thumbBounds.getCentre());
    EXPECT_EQ(shownBy(lfo), (Shown { "LFO Depth: ", textOf("VCFFreqLfoDepth"), 0xff }));
}

// Each read-out hears its own kind of every parent; at rest it names the parent that moved last.
TEST_F(XModReadOut, EachKindShowsOnItsOwnReadOutForAnyParent)
{
    rig.setNormalised("VCFFreqEnvAttack", 0.3f);
    EXPECT_EQ(shownBy(envelope), (Shown { "Env Attack: ", textOf("VCFFreqEnvAttack"), 0xff }));
    EXPECT_EQ(shownBy(lfo), resting("VCFFreq"));

    rig.setNormalised("DelayAmountLfoSnH", 0.6f);
    EXPECT_EQ(shownBy(lfo), (Shown { "LFO Sample Hold: ", textOf("DelayAmountLfoSnH"), 0xff }));
    ASSERT_TRUE(waitForRest(lfo));
    EXPECT_EQ(shownBy(lfo), resting("DelayAmount")) << "until the next re-binding or reset";
    rig.xmod().resetDisplays();
    EXPECT_EQ(shownBy(lfo), resting("VCFFreq"));
}

TEST_F(XModReadOut, TypedValuesGoThroughTheParametersOwnConversion)
{
    struct Case
    {
        const char* id;
        const char* typed;
        bool accepted;
    };
    const Case cases[] {
        { "VCFFreqLfoDepth", "0.25", true },  { "VCFFreqEnvAttack", "1.5 s", true },
        { "VCFFreqLfoShape", "Sine", true }, { "VCFFreqLfoSmooth", "1 2", false },
        { "VCFFreqLfoSmooth", "1/4", false },
    };
    for (const auto& c : cases)
    {
        // Moving the parameter first brings up the value label, which is hidden at rest and could
        // not be clicked. It also sets the starting value that a refused text must leave in place.
        rig.setNormalised(c.id, 0.8f);
        auto& readOut = juce::String(c.id).contains("Lfo") ? lfo : envelope;
        auto& value = readOut.getValueLabel();
        ASSERT_TRUE(value.isVisible()) << c.id;
        auto& parameter = rig.parameter(c.id);
        const auto before = parameter.getValue();
        const auto expected = parameter.getValueForText(c.typed);
        // Without a difference, an ignored entry would pass the equality check below.
        if (c.accepted)
            ASSERT_NE(expected, before) << c.typed;

        rig.click(value);
        ASSERT_TRUE(value.isBeingEdited()) << c.id;
        rig.type(c.typed);

        EXPECT_EQ(parameter.getValue(), c.accepted ? expected : before) << c.typed;
        EXPECT_EQ(value.getText(), textOf(c.id)) << c.typed << ": the value shows again";
    }
    EXPECT_EQ(rig.plain("VCFFreqLfoShape"), 0.0f) << "letters only read as shape 0";
}

TEST_F(XModReadOut, LabelsShareTheWidthLessTheMarginsWithTheValueAtMostTenLettersWide)
{
    // At 475 the labels share 475 - 50 = 425 pixels and the value ends at x = 450, leaving 25 on
    // the right. At 40 the remainder would be -10, so it is held at 0 and both labels collapse at
    // x = 25.
    for (const int width : { 475, 40 })
    {
        lfo.setSize(width, 60);
        const juce::Font font("Digital-7 Italic", 24.0f, juce::Font::plain);
        const auto rest = juce::jmax(0, width - 50);
        const auto v = juce::jmin(rest, static_cast<int>(std::ceil(font.getStringWidthFloat("XXXXXXXXXX"))));
        EXPECT_EQ(lfo.getValueLabel().getBounds(), R(25 + rest - v, 0, v, 60)) << width;
        EXPECT_EQ(lfo.getNameLabel().getBounds(), R(25, 0, rest - v, 60)) << width;
        EXPECT_EQ(lfo.getNameLabel().getFont().getHeight(), 24.0f);
    }
    // Holds because 40 is the last width in the loop; reordering the widths breaks these two
    // checks.
    EXPECT_EQ(lfo.getNameLabel().getWidth(), 0);
    EXPECT_EQ(lfo.getValueLabel().getWidth(), 0);
}

TEST_F(XModReadOut, APatchLoadKeepsTheFocusAndRestsBothOnItsName)
{
    // Moves the focus off VCFFreq, the parent shown at start, so that a load which reset it would
    // be noticed.
    rig.xmod().updateAttachments("DelayAmount");
    auto& patches = *rig.processor().getPatchManager();
    const auto before = rig.currentPatchName();
    rig.click(rig.main().getPresetBar().getNextButton());
    ASSERT_TRUE(Pump::until([&] { return rig.currentPatchName() != before; }));
    // Lets updates still queued after the name change arrive before the focus and texts are read.
    Pump::forMilliseconds(50);
    EXPECT_TRUE(patches.containsListener(&rig.xmod()));
    EXPECT_EQ(rig.xmod().getFocusedParamID(), "DelayAmount");
    EXPECT_EQ(shownBy(lfo), resting("DelayAmount"));
    EXPECT_EQ(shownBy(envelope), resting("DelayAmount"));
}
} // namespace
