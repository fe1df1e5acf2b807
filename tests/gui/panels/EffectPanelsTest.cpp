/*
 * Drives the delay, reverb and distortion panels with simulated clicks and drags, then checks the
 * processor's parameters, its "processor_data" properties and what the controls show. Control runs
 * from a mouse gesture through a panel to the processor, and the tests read both ends. Undo, patch
 * loads and direct property writes travel the other way, and the panels must follow them. Each
 * test gets a fresh rig from the fixture, so nothing carries over between tests, while steps
 * inside one test build on each other. The message loop is pumped wherever a change may arrive
 * later.
 */
#include "tests/gui/harness/OpenMenus.h"
#include "tests/gui/panels/PanelsRig.h"

#include <gtest/gtest.h>

namespace
{
namespace Nodes = Constants::StateNodes;

class EffectPanels : public ::testing::Test
{
protected:
    // Turns a knob up by dragging through the window.
    void turnUp(KV_ModdedComponentWrapper& knob, float pixels = 40.0f)
    {
        // The point is in the slider's own coordinates, where y grows downward, so the negative
        // offset is an upward drag. The short pump afterwards lets updates posted by the drag
        // arrive before a test reads values.
        const auto c = knob.slider.getLocalBounds().getCentre().toFloat();
        rig.mouse.drag(knob.slider, c, c.translated(0.0f, -pixels));
        Pump::forMilliseconds(10);
    }

    void toggleTimeLink() { rig.click(rig.delay().timeLink.button); }

    PanelsRig rig;
};

TEST_F(EffectPanels, ALockClickSetsTheLockAndShowsTheOverlayUndoClearsBoth)
{
    // Pairs each panel with the property its lock switch writes, so one loop covers the same
    // contract for all the cases.
    const struct
    {
        Morvex_Effect_Panel* panel;
        const char* lock;
    } cases[] = { { &rig.delay(), "DelayLock" }, { &rig.reverb(), "ReverbLock" }, { &rig.distortion(), "DistortionLock" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.lock);
        // The overlay must start hidden, or the check after the click would prove nothing.
        ASSERT_FALSE(c.panel->lockOverlay.isVisible());
        rig.click(c.panel->lockSwitch.button);
        EXPECT_TRUE(static_cast<bool>(rig.processorData()[c.lock]));
        EXPECT_TRUE(c.panel->lockOverlay.isVisible());
        EXPECT_TRUE(c.panel->lockSwitch.button.getToggleState());

        // One undo has to take back the whole click: the property, the overlay and the switch are
        // all read again with no further click.
        rig.undo().undo();
        EXPECT_FALSE(static_cast<bool>(rig.processorData()[c.lock]));
        EXPECT_FALSE(c.panel->lockOverlay.isVisible());
        EXPECT_FALSE(c.panel->lockSwitch.button.getToggleState());
    }
}

TEST_F(EffectPanels, WithTheLinkOnTheLeftTimeKnobWritesBothTimesWithItOffTheyStayApart)
{
    auto& delay = rig.delay();
    for (const bool linked : { true, false })
    {
        SCOPED_TRACE(linked);
        // The link is set before the times because the second pass starts with the link still on
        // from the first. In this order its 0.2 and 0.6 are written after the link has been turned
        // off.
        rig.setPlain("DelayTimeSync", linked ? 1.0f : 0.0f);
        rig.setPlain("DelayTimeL", 0.2f);
        rig.setPlain("DelayTimeR", 0.6f);
        Pump::forMilliseconds(20);
        ASSERT_EQ(delay.isTimeLinked(), linked);

        turnUp(delay.leftTime);
        const auto left = rig.plain("DelayTimeL");
        // Shows that the drag really moved the knob; otherwise the unlinked branch would pass
        // without testing anything.
        EXPECT_GT(left, 0.2f);
        if (linked)
        {
            // Compares against the value read back from the left time, not a fixed number, since
            // the drag's exact result doesn't matter. Both the right parameter and the right knob
            // must carry it.
            EXPECT_FLOAT_EQ(rig.plain("DelayTimeR"), left);
            EXPECT_FLOAT_EQ(static_cast<float>(delay.rightTime.slider.getValue()), left);
        }
        else
        {
            EXPECT_FLOAT_EQ(rig.plain("DelayTimeR"), 0.6f);
        }
    }
}

// The patch follows the host tempo, so its restore snaps both times to the tempo notches; the
// link comes back only after the load, so neither time is written over the other.
TEST_F(EffectPanels, APatchWithTheLinkOnLoadsEachTimeOnItsOwnKnobThenTheLinkWorks)
{
    auto& delay = rig.delay();
    // The link is already on when the load starts, the case in which one restored time could
    // overwrite the other. With 0.3 and 0.7 such an overwrite would miss the 0.05 tolerance by
    // far, while a small snap to a notch stays inside it.
    rig.setPlain("DelayTimeSync", 1.0f);
    rig.loadPatchWith({ { "DelayTimeSync", 1.0f }, { "DontTrackHostTempo", 0.0f }, { "DelayTimeL", 0.3f },
                        { "DelayTimeR", 0.7f } });
    const auto left = rig.plain("DelayTimeL"), right = rig.plain("DelayTimeR");
    EXPECT_NEAR(left, 0.3f, 0.05f);
    EXPECT_NEAR(right, 0.7f, 0.05f);
    EXPECT_FLOAT_EQ(static_cast<float>(delay.leftTime.slider.getValue()), left);
    EXPECT_FLOAT_EQ(static_cast<float>(delay.rightTime.slider.getValue()), right);

    EXPECT_TRUE(delay.isTimeLinked());
    // Proves the link works again: the right time, near 0.7 until now, must jump to wherever the
    // left knob ends.
    turnUp(delay.leftTime);
    EXPECT_FLOAT_EQ(rig.plain("DelayTimeR"), rig.plain("DelayTimeL"));
    EXPECT_GT(rig.plain("DelayTimeL"), left);
}

TEST_F(EffectPanels, ALockedDelayStaysUnlinkedAfterAPatchLoadUntilTheLinkChangesUnlocked)
{
    auto& delay = rig.delay();
    rig.setPlain("DelayTimeSync", 1.0f);
    // The order matters: the link is switched on first and then locked, so the lock holds a
    // parameter that is on while the patch below asks for off.
    rig.click(delay.lockSwitch.button);
    ASSERT_TRUE(delay.isTimeLinked());

    rig.loadPatchWith({ { "DelayTimeSync", 0.0f } });
    // The link in effect and the switch disagree here: the load ends the linking, while the locked
    // parameter keeps its value and the switch goes on showing it.
    EXPECT_FALSE(delay.isTimeLinked());
    EXPECT_TRUE(delay.timeLink.button.getToggleState()) << "the switch shows the locked parameter";
    // The right time is read after the load, so the comparison covers only what the left knob's
    // drag does.
    const auto right = rig.plain("DelayTimeR");
    turnUp(delay.leftTime);
    EXPECT_FLOAT_EQ(rig.plain("DelayTimeR"), right);

    rig.click(delay.lockSwitch.button);
    EXPECT_FALSE(delay.isTimeLinked()) << "unlocking alone does not link";
    // Two clicks are needed because the switch already shows on: the first turns it off, and the
    // second turns it on again, which is the change that links the times.
    toggleTimeLink();
    toggleTimeLink();
    EXPECT_TRUE(delay.isTimeLinked());
}

TEST_F(EffectPanels, ReverbPresetClicksStepRoundStoreTheIndexAndMoveTheKnobs)
{
    auto& reverb = rig.reverb();
    ASSERT_EQ(reverb.presetDisplay.getValue(), 1.0);
    std::vector<float> sizes;
    // The display counts from 1 and the stored index from 0, so the first click shows 2 and stores
    // 1. The last pair is the wrap: from 5 shown and 4 stored, a click leads back to 1 and 0.
    const std::pair<double, double> steps[] = { { 2, 1 }, { 3, 2 }, { 4, 3 }, { 5, 4 }, { 1, 0 } };
    for (const auto& [shown, stored] : steps)
    {
        rig.click(reverb.presetDisplay);
        EXPECT_EQ(reverb.presetDisplay.getValue(), shown);
        EXPECT_EQ(static_cast<double>(rig.processorData()[Nodes::CurrentReverbPreset]), stored);
        // The knobs are compared with the parameters, not with preset numbers, so retuning a
        // preset doesn't break the test.
        EXPECT_FLOAT_EQ(static_cast<float>(reverb.size.slider.getValue()), rig.plain("ReverbSize"));
        EXPECT_FLOAT_EQ(static_cast<float>(reverb.decay.slider.getValue()), rig.plain("ReverbDecay"));
        sizes.push_back(rig.plain("ReverbSize"));
    }
    // Entry 0 was taken with preset 2 shown and entry 3 with preset 5 shown. Without this check,
    // presets that changed no size would pass the loop.
    EXPECT_NE(sizes[0], sizes[3]) << "the presets differ";
}

TEST_F(EffectPanels, ThePresetMenuItemMediumStoresTwo)
{
    auto& display = rig.reverb().presetDisplay;
    // An open menu closes itself when no component of the application holds the keyboard
    // focus, which the display server never hands to the tests' window: it takes it here.
    rig.window.setWantsKeyboardFocus(true);
    rig.window.grabKeyboardFocus();
    rig.mouse.press(display, display.getLocalBounds().getCentre().toFloat(), juce::ModifierKeys::rightButtonModifier);
    rig.mouse.release(display, display.getLocalBounds().getCentre().toFloat());
    // The desktop appends a newly shown window to its list, so the last component is the menu,
    // provided that one opened. The check against the test's own window catches the case where
    // none did.
    auto* menu = juce::Desktop::getInstance().getComponent(juce::Desktop::getInstance().getNumComponents() - 1);
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu, rig.window.getTopLevelComponent()) << "a menu window opened";
    // The first arrow key highlights the first item, so three presses reach the third: shown value
    // 3, stored index 2.
    for (int i = 0; i < 3; ++i)
        menu->keyPressed(juce::KeyPress(juce::KeyPress::downKey));
    menu->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    // A menu hands over its result through the message loop, so the value is awaited instead of
    // being read straight after the return key.
    ASSERT_TRUE(Pump::until([&] { return display.getValue() == 3.0; }));
    EXPECT_EQ(static_cast<double>(rig.processorData()[Nodes::CurrentReverbPreset]), 2.0);
    OpenMenus::closeIfOneIsOpen();
}

TEST_F(EffectPanels, APresetSetElsewhereShowsWithoutBeingWrittenBack)
{
    // Counts writes to the preset property alone; the comparison yields 0 or 1, so changes of
    // other properties add nothing.
    struct Writes : juce::ValueTree::Listener
    {
        void valueTreePropertyChanged(juce::ValueTree&, const juce::Identifier& p) override
        {
            count += p == Nodes::CurrentReverbPreset;
        }
        int count = 0;
    } writes;
    rig.processorData().addListener(&writes);
    rig.processorData().setProperty(Nodes::CurrentReverbPreset, 3, nullptr);
    // Leaves time for a delayed write-back to happen while the listener is still attached. The
    // listener is then removed before the local object goes out of scope.
    Pump::forMilliseconds(50);
    rig.processorData().removeListener(&writes);
    EXPECT_EQ(rig.reverb().presetDisplay.getValue(), 4.0);
    // The single counted write is the test's own; a second would mean the panel had answered the
    // change by storing a value itself.
    EXPECT_EQ(writes.count, 1);
    EXPECT_EQ(static_cast<int>(rig.processorData()[Nodes::CurrentReverbPreset]), 3);
}

TEST_F(EffectPanels, OnlyTheModulatableKnobsFocusTheXModEditor)
{
    auto& r = rig.reverb();
    auto& d = rig.delay();
    auto& x = rig.distortion();
    const struct
    {
        KV_ModdedComponentWrapper* knob;
        bool focuses;
    } cases[] = { { &r.size, false },        { &r.predelay, false },     { &r.damping, true },  { &r.decay, true },
                  { &r.modFrequency, true }, { &r.modDepth, true },      { &r.mix, true },      { &d.amount, true },
                  { &d.feedback, true },     { &d.leftTime, true },      { &d.rightTime, true }, { &x.drive, true },
                  { &x.tone, true } };
    for (const auto& c : cases)
    {
        const auto id = c.knob->slider.getName();
        SCOPED_TRACE(id);
        rig.click(c.knob->slider);
        // A slider's name is its parameter ID, and the focus is compared with that name. For the
        // two knobs that must not focus, it doesn't matter what held the focus before.
        EXPECT_EQ(rig.xmodFocus() == id, c.focuses);
    }
}

TEST_F(EffectPanels, OverlayCornersAreRoundInMKIIOnlyAndTheDistortionTypeKeepsItsPatchValue)
{
    rig.loadPatchWith({ { "DistortionType", 2.0f } });
    // The type is read back after the load, so the later checks compare with what the processor
    // really holds.
    const auto type = rig.plain("DistortionType");
    const std::pair<int, float> corners[] = { { 0, 0.0f }, { 1, 33.0f }, { 2, 0.0f } };
    for (const auto& [skin, corner] : corners)
    {
        rig.settings().setProperty(Nodes::EditorSkin, skin, nullptr);
        // The casts give the braced list one element type, which the loop needs in order to deduce
        // it from pointers to different panel classes.
        for (Morvex_Effect_Panel* panel : { static_cast<Morvex_Effect_Panel*>(&rig.delay()),
                                            static_cast<Morvex_Effect_Panel*>(&rig.reverb()),
                                            static_cast<Morvex_Effect_Panel*>(&rig.distortion()) })
            EXPECT_EQ(panel->lockOverlay.cornerRadius, corner) << "skin " << skin;
    }

    auto& distortion = rig.distortion();
    rig.click(distortion.lockSwitch.button);
    // The patch asks for another type while the distortion is locked, so an unchanged value shows
    // that the lock covers this parameter as well, although the panel test moves no control for
    // it.
    rig.loadPatchWith({ { "DistortionType", 0.0f } });
    EXPECT_EQ(rig.plain("DistortionType"), type) << "locked with the distortion";
    rig.click(distortion.lockSwitch.button);
    // With the lock off again, the knobs, the power switch, a reverb preset and an undo are used
    // in turn, and none of them may disturb the type.
    turnUp(distortion.drive);
    turnUp(distortion.tone);
    rig.click(distortion.onOffSwitch.button);
    rig.click(rig.reverb().presetDisplay);
    rig.undo().undo();
    EXPECT_EQ(rig.plain("DistortionType"), type);
}
} // namespace
