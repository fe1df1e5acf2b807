/*
 * Drives the bend and vibrato pads, the rate sliders and the octave switch of a live editor with
 * mouse and wheel input, then checks the parameter values, painted pixels and undo history that
 * result. The fixtures hold a SynthPanelRig by value, so their tests start with a fresh processor,
 * editor and window. A test sets parameters through the rig, acts at canvas points and reads back
 * the parameter or the component. Where an effect arrives later, such as a state flush or an undo,
 * the message loop is pumped before the check.
 */
#include "engine/parameters/ModulatorParameters.h"
#include "gui/toolkit/StyleSheetColours.h"
#include "patches/Morvex_PatchManager.h"
#include "tests/gui/harness/CodedArchive.h"
#include "tests/gui/harness/UndoSteps.h"
#include "tests/gui/panels/SynthPanelRig.h"

#include <algorithm>

namespace
{
namespace Nodes = Constants::StateNodes;
using R = juce::Rectangle<int>;

// Canvas centres of the pads.
constexpr juce::Point<float> leftPad { 116.0f, 1400.0f }, depthPad { 227.0f, 1400.0f }, rightPad { 338.0f, 1400.0f };

// Distance is linear, and on a tie the earlier notch wins. The list must not be empty, because the
// result of min_element is dereferenced.
float nearestNotch(const std::vector<float>& notches, float v)
{
    return *std::min_element(notches.begin(), notches.end(),
                             [v](float a, float b) { return std::abs(a - v) < std::abs(b - v); });
}

// The value a third of the way from one notch to the next.
float betweenNotches(const std::vector<float>& notches, float lower)
{
    // The lower value must be in the list exactly and must not be its last entry, since the next
    // one is read. A third keeps it the nearest notch: between 4 and a next notch of 5 this gives
    // 4.33, which has to snap back to 4.
    const auto it = std::find(notches.begin(), notches.end(), lower);
    return lower + (*(it + 1) - lower) / 3.0f;
}

class SubOscPanelTest : public ::testing::Test
{
protected:
    Morvex_SubOsc_Panel& panel() { return rig.main().getSubOscPanel(); }

    // Presses a pad at its centre, drags it by (dx, -up) and answers the normalised value then.
    float dragPad(juce::Point<float> pad, const juce::String& id, float up, float dx = 0.0f)
    {
        rig.press(pad);
        // Screen y grows downwards, so upward travel is subtracted.
        rig.dragTo(pad + juce::Point<float>(dx, -up));
        // Read before the release, which springs the pad back to its default.
        const float held = rig.normalised(id);
        rig.release(pad + juce::Point<float>(dx, -up));
        return held;
    }

    // Where the panel paints the indicator green, in canvas coordinates at scale 1.
    std::vector<R> greenAreas()
    {
        auto& p = panel();
        // The image starts transparent and only the panel's own paint runs, without its children,
        // so green inside a child control cannot be counted.
        juce::Image image(juce::Image::ARGB, p.getWidth(), p.getHeight(), true);
        juce::Graphics g(image);
        p.paint(g);
        // Starting from inverted extremes lets the first green pixel set all four edges; right
        // stays at -1 when there is none.
        int left = image.getWidth(), top = image.getHeight(), right = -1, bottom = -1;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt(x, y) == StyleSheet::Green)
                {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        if (right < 0)
            return {};
        const auto origin = rig.editor().getLocalPoint(&p, juce::Point<int>());
        // The edges are inclusive, hence the added 1: columns 284 to 291 give a width of 8. This
        // is one bounding box, so two separate green bars would come out merged.
        return { R(left, top, right - left + 1, bottom - top + 1) + origin };
    }

    // Sends the event through the window's peer at the control's centre, so it takes the normal
    // route to whatever component lies there.
    void wheel(juce::Component& c)
    {
        juce::MouseWheelDetails details { 0.0f, 0.5f, false, false, false };
        const auto at = rig.window.getLocalPoint(&c, c.getLocalBounds().getCentre().toFloat());
        rig.window.getPeer()->handleMouseWheel(juce::MouseInputSource::InputSourceType::mouse, at,
                                               juce::Time::currentTimeMillis(), details);
        Pump::forMilliseconds(5);
    }

    SynthPanelRig rig;
};

TEST_F(SubOscPanelTest, PadsBendWhileHeldByTheirVerticalTravelAndSpringBackUnrecorded)
{
    rig.setPlain("PPCBendAmount", 0.3f);
    // The setup write has to reach the state tree before the history is cleared; arriving later,
    // it would count as an undo step and fail the last check.
    EXPECT_TRUE(UndoSteps::stateFlushed(rig.tree(), "PPCBendAmount"));
    rig.undo().clearUndoHistory();
    rig.click(leftPad);
    EXPECT_EQ(rig.plain("PPCBendAmount"), 0.0f) << "a release leaves the default";

    struct Case
    {
        float up, dx, held;
    };
    // The bend rests at 0.5 normalised and moves by travel / 250: 50 up gives 0.5 + 0.2 = 0.7, 125
    // reaches 1.0 and 200 is clamped there. Sideways travel adds nothing.
    for (const auto& pad : { leftPad, rightPad })
        for (const auto& c : { Case { 50.0f, 0.0f, 0.7f }, Case { 125.0f, 0.0f, 1.0f }, Case { 200.0f, 0.0f, 1.0f },
                               Case { -50.0f, 0.0f, 0.3f }, Case { 0.0f, 40.0f, 0.5f } })
        {
            EXPECT_NEAR(dragPad(pad, "PPCBendAmount", c.up, c.dx), c.held, 1e-5f) << pad.x << " up " << c.up;
            EXPECT_EQ(rig.plain("PPCBendAmount"), 0.0f);
        }
    // The depth rests at 0, so the same 50 units give 0.2.
    EXPECT_NEAR(dragPad(depthPad, "PPCLfoDepth", 50.0f), 0.2f, 1e-5f);
    EXPECT_EQ(rig.plain("PPCLfoDepth"), 0.0f);

    Pump::forMilliseconds(250); // the parameter tree's state tick
    EXPECT_FALSE(rig.undo().canUndo()) << "pad edits stay out of the undo history";
}

TEST_F(SubOscPanelTest, OnlyTheVibratoPadShowsItsControllerWhileLearning)
{
    // No pumping follows, so the pads have to answer from the new flag at once.
    rig.processor().getMidiCCManager().mappingTree.setProperty(Nodes::MidiLearn, true, nullptr);
    EXPECT_TRUE(panel().vibratoDepth.pad.isMidiLearning());
    EXPECT_FALSE(panel().leftBend.pad.isMidiLearning());
    EXPECT_FALSE(panel().rightBend.pad.isMidiLearning());
    rig.processor().getMidiCCManager().mappingTree.setProperty(Nodes::MidiLearn, false, nullptr);
}

TEST_F(SubOscPanelTest, GreenBarsShowTheBendBesideItsPadAndTheDepthUnderThePads)
{
    struct Case
    {
        float bend, depth;
        std::vector<R> green;
    };
    // A positive bend shows beside the right pad and a negative one beside the left, 50 pixels
    // long for a bend of half. With both values at zero greenAreas finds nothing and returns an
    // empty list.
    const Case cases[] = {
        { 0.5f, 0.0f, { R(284, 1400, 8, 50) } },
        { -0.5f, 0.0f, { R(163, 1349, 8, 50) } },
        { 0.0f, 0.5f, { R(150, 1458, 154, 8) } },
        { 0.0f, 0.0f, {} },
    };
    for (const auto& c : cases)
    {
        rig.setPlain("PPCBendAmount", c.bend);
        rig.setNormalised("PPCLfoDepth", c.depth);
        EXPECT_EQ(greenAreas(), c.green) << c.bend << " " << c.depth;
    }
}

TEST_F(SubOscPanelTest, TheVibratoRateSnapsToTheTempoNotchesWhileTheHostTempoIsNotFollowed)
{
    const auto& notches = TimebaseProcessorParameterFloat::XLfoPeriodNotchList;
    auto& rate = panel().vibratoRate.slider;
    rig.setPlain("DontTrackHostTempo", 1.0f);
    rig.setPlain("PPCLfoRate", betweenNotches(notches, 2.0f));
    EXPECT_FALSE(rate.snapsToNotches);
    EXPECT_NEAR(rig.plain("PPCLfoRate"), betweenNotches(notches, 2.0f), 1e-4f);

    // Nothing writes the rate here; the change of this switch alone has to move it back to 2.
    rig.setPlain("DontTrackHostTempo", 0.0f);
    EXPECT_NEAR(rig.plain("PPCLfoRate"), 2.0f, 1e-4f) << "snapped at once";

    const auto thumb = rig.thumbOf(rate);
    rig.drag(thumb, thumb - juce::Point<float>(0.0f, 23.0f));
    const float dragged = rig.plain("PPCLfoRate");
    EXPECT_NE(dragged, 2.0f);
    // The notch a 23-unit drag reaches is not predicted, only that the value left 2 and equals its
    // own nearest notch.
    EXPECT_NEAR(dragged, nearestNotch(notches, dragged), 1e-4f) << "a drag lands on a notch";
    EXPECT_NEAR(rate.valueToProportionOfLength(2.0), 0.5, 1e-6) << "2 at half travel";
    EXPECT_NEAR(panel().portamento.slider.valueToProportionOfLength(0.4), 0.5, 1e-6) << "0.4 at half travel";

    const auto before = rig.focused();
    rig.click(thumb);
    EXPECT_EQ(rig.focused(), before) << "the vibrato rate does not focus the XMod editor";
}

TEST_F(SubOscPanelTest, TheRateSlidersAndTheOctaveSwitchIgnoreTheWheel)
{
    auto& lfoRate = rig.main().getSampleHoldPanel().rate.slider;
    struct Case
    {
        juce::Component& control;
        const char* id;
    };
    for (const auto& c : { Case { panel().vibratoRate.slider, "PPCLfoRate" }, Case { lfoRate, "LFOFreq" },
                           Case { panel().octave.knob, "OctaveShift" } })
    {
        const float before = rig.normalised(c.id);
        wheel(c.control);
        EXPECT_EQ(rig.normalised(c.id), before) << c.id;
    }
    // Shows that the wheel event does arrive; without this the checks above would also pass if no
    // event reached the window.
    const float fine = rig.normalised("SubOscFreqFine");
    wheel(panel().fine.slider);
    EXPECT_NE(rig.normalised("SubOscFreqFine"), fine) << "a plain slider takes the wheel";
}

TEST(OctaveSwitch, ShowsItsFramesInReverse)
{
    // The frames of this strip are told apart by the colour codeOf gives, so one pixel near the
    // middle tells which was drawn.
    const CodedArchive archive { { { "Octave-rocker-3D.png", 37, 205, 99 } } };
    SynthPanelRig rig(archive.file());
    auto& octave = rig.main().getSubOscPanel().octave.knob;
    // The lowest shift shows the last frame, 98, and the highest shows frame 0.
    for (const auto& [shift, frame] : { std::pair { -2.0f, 98 }, std::pair { 2.0f, 0 } })
    {
        rig.setPlain("OctaveShift", shift);
        // The knob has to have taken up the value before the snapshot, or the old frame would be
        // read.
        EXPECT_TRUE(Pump::until([&] { return octave.getValue() == shift; }));
        const auto drawn = octave.createComponentSnapshot(octave.getLocalBounds());
        EXPECT_EQ(drawn.getPixelAt(18, 100), archive.codeOf("Octave-rocker-3D.png", frame)) << shift;
    }
}

class LfoRateTest : public ::testing::Test
{
protected:
    float rate() { return rig.plain("LFOFreq"); }
    void clickSync() { rig.click({ 1168.0f, 596.0f }); }

    SynthPanelRig rig;
    const std::vector<float>& notches = TimebaseProcessorParameterFloat::LfoFreqNotchList;
};

TEST_F(LfoRateTest, SyncSnapsTheRateAtOnceHoweverItComesOn)
{
    // Sync starts off so that the click below turns it on.
    rig.setPlain("LFOSync", 0.0f);
    rig.setPlain("LFOFreq", betweenNotches(notches, 4.0f));

    clickSync();
    EXPECT_EQ(rig.plain("LFOSync"), 1.0f);
    EXPECT_NEAR(rate(), 4.0f, 1e-4f) << "by click";

    // Written while sync is on, this value is not snapped: it is still off the notch after the
    // next click turns sync off.
    rig.setPlain("LFOFreq", betweenNotches(notches, 6.0f));
    // If the rate write and the click shared one step, the undo would take back both and the rate
    // could not snap to 6.
    EXPECT_TRUE(UndoSteps::stateFlushed(rig.tree(), "LFOFreq")); // an undo step of its own
    clickSync();
    EXPECT_EQ(rig.plain("LFOSync"), 0.0f);
    EXPECT_NEAR(rate(), betweenNotches(notches, 6.0f), 1e-4f) << "sync off leaves the rate";
    EXPECT_TRUE(UndoSteps::stateFlushed(rig.tree(), "LFOSync"));
    rig.undo().undo();
    EXPECT_TRUE(Pump::until([&] { return rig.plain("LFOSync") == 1.0f; }));
    EXPECT_NEAR(rate(), 6.0f, 1e-4f) << "by undo";

    rig.setPlain("LFOSync", 0.0f);
    rig.setPlain("LFOFreq", betweenNotches(notches, 8.0f));
    // Holds LFOSync alone, so a rate of 8 can come only from sync turning on and not from a loaded
    // rate.
    juce::ValueTree data { "parameter_data" };
    data.appendChild({ "PARAM", { { "id", "LFOSync" }, { "value", 1.0 } } }, nullptr);
    rig.processor().getPatchManager()->restoreParameters(data);
    EXPECT_TRUE(Pump::until([&] { return std::abs(rate() - 8.0f) < 1e-4f; })) << "by patch load";
}

TEST_F(LfoRateTest, WhileSyncedDragsLandOnNotchesAndShiftGivesFreeValues)
{
    auto& slider = rig.main().getSampleHoldPanel().rate.slider;
    rig.setPlain("LFOSync", 1.0f);
    rig.setPlain("LFOFreq", 4.0f);

    const auto thumb = rig.thumbOf(slider);
    rig.drag(thumb, thumb - juce::Point<float>(0.0f, 37.0f));
    EXPECT_NE(rate(), 4.0f);
    EXPECT_NEAR(rate(), nearestNotch(notches, rate()), 1e-4f);

    rig.setPlain("LFOFreq", 4.0f);
    // Shift stays down for the whole drag and is let go afterwards, so that it does not affect
    // later input.
    rig.keys.change(juce::ModifierKeys::shiftModifier);
    rig.drag(rig.thumbOf(slider), rig.thumbOf(slider) - juce::Point<float>(0.0f, 37.0f));
    rig.keys.change({});
    // The margin is ten times the tolerance used for landing on a notch, so the value is clearly
    // between notches.
    EXPECT_GT(std::abs(rate() - nearestNotch(notches, rate())), 1e-3f) << rate();
}
} // namespace
