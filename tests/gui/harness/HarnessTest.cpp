/*
 * Tests the harness itself: simulated mouse moves, buttons and held keys must arrive at a
 * component as JUCE events, and the pump must let timers run. The fixture places a Recorder in a
 * DesktopWindow; Mouse sends events through the window's peer with the state of the shared
 * HeldKeys, and the tests read what the Recorder noted.
 */
#include "gui/toolkit/RealtimeModifiers.h"
#include "tests/gui/harness/DesktopWindow.h"
#include "tests/gui/harness/HeldKeys.h"
#include "tests/gui/harness/Mouse.h"
#include "tests/gui/harness/Pump.h"

#include <gtest/gtest.h>

namespace
{
// Records what reaches a component, so the harness is seen to deliver real mouse events.
struct Recorder : juce::Component
{
    void mouseDown(const juce::MouseEvent& e) override { downs.add(e.mods); }
    void mouseDrag(const juce::MouseEvent& e) override { lastDrag = e.position; }
    void mouseUp(const juce::MouseEvent&) override { ++ups; }
    void mouseDoubleClick(const juce::MouseEvent&) override { ++doubleClicks; }
    void modifierKeysChanged(const juce::ModifierKeys& m) override { lastKeys = m; }

    juce::Array<juce::ModifierKeys> downs;
    juce::Point<float> lastDrag;
    int ups = 0, doubleClicks = 0;
    juce::ModifierKeys lastKeys;
};

class Harness : public ::testing::Test
{
protected:
    Harness() { window.place(recorder, { 10, 10, 100, 100 }); }

    DesktopWindow window;
    Recorder recorder;
    // Declared before the mouse, which keeps a reference to it.
    HeldKeys keys;
    Mouse mouse { keys };
};

TEST_F(Harness, PressesDragsAndReleasesReachTheComponentWithTheHeldKeys)
{
    // The pointer goes there first, as JUCE reports a key change to the component under the mouse.
    mouse.moveTo(recorder, { 20, 20 });
    keys.change(juce::ModifierKeys::shiftModifier);
    EXPECT_TRUE(recorder.lastKeys.isShiftDown());
    // The 40 px make eight steps of 5 px, the last of them at the end point.
    mouse.drag(recorder, { 20, 20 }, { 20, 60 }, juce::ModifierKeys::rightButtonModifier);
    ASSERT_EQ(recorder.downs.size(), 1);
    EXPECT_TRUE(recorder.downs[0].isShiftDown());
    EXPECT_TRUE(recorder.downs[0].isRightButtonDown());
    EXPECT_EQ(recorder.lastDrag, juce::Point<float>(20, 60));
    EXPECT_EQ(recorder.ups, 1);
    EXPECT_EQ(recorder.doubleClicks, 0);
}

TEST_F(Harness, TwoQuickClicksAreADoubleClickTwoSeparateOnesAreNot)
{
    // Each click moves the mouse's clock on by a second, too long for a double-click.
    mouse.click(recorder, { 30, 30 });
    mouse.click(recorder, { 30, 30 });
    EXPECT_EQ(recorder.doubleClicks, 0);
    mouse.doubleClick(recorder, { 30, 30 });
    EXPECT_EQ(recorder.doubleClicks, 1);
}

TEST_F(Harness, TheRealtimeSeamAnswersTheHeldKeysAndButtons)
{
    keys.change(juce::ModifierKeys::altModifier);
    EXPECT_TRUE(RealtimeModifiers::get().isAltDown());
    mouse.press(recorder, { 20, 20 }, juce::ModifierKeys::rightButtonModifier);
    EXPECT_TRUE(RealtimeModifiers::get().isRightButtonDown());
    // Releasing clears the buttons only; the held alt key stays.
    mouse.release(recorder, { 20, 20 });
    EXPECT_FALSE(RealtimeModifiers::get().isRightButtonDown());
    EXPECT_TRUE(RealtimeModifiers::get().isAltDown());
}

TEST(PumpTest, RunsTimersUntilTheConditionHolds)
{
    bool fired = false;
    // The callback needs the message loop, which has to run while the test waits.
    juce::Timer::callAfterDelay(30, [&] { fired = true; });
    EXPECT_TRUE(Pump::until([&] { return fired; }));
}
} // namespace
