/*
 * Clicks and drags the controls of the global strip and the on-screen keyboard in a real editor,
 * then checks what they wrote to the processor and how the controls follow changes made elsewhere.
 * The fixture owns a PanelsRig, so GoogleTest gives each of its tests a fresh processor and
 * editor. A parameter can be read straight after an edit, but its copy in the undoable value tree
 * can arrive later. Tests that undo therefore wait in UndoSteps::stateFlushed first, and tests
 * that set a parameter from outside pump the message loop before they read a control.
 */
#include "tests/gui/harness/ParameterLog.h"
#include "tests/gui/harness/UndoSteps.h"
#include "tests/gui/panels/PanelsRig.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
namespace Nodes = Constants::StateNodes;

class GlobalStrip : public ::testing::Test
{
protected:
    Morvex_Global_Effect_Panel& strip() { return rig.strip(); }

    // The indices of the lit mode switches.
    std::vector<int> litModes()
    {
        // Gathers all lit switches instead of stopping at the first, so comparing the result with
        // { 2 } also proves that the other modes are dark.
        std::vector<int> lit;
        for (auto& mode : strip().keyboardModes)
            if (mode.button.getToggleState())
                lit.push_back(mode.getIndex());
        return lit;
    }

    void turnUp(KVJuce_Slider& knob)
    {
        // Screen y grows downwards, so a drag of -40 from the centre moves the pointer up.
        const auto c = knob.getLocalBounds().getCentre().toFloat();
        rig.mouse.drag(knob, c, c.translated(0.0f, -40.0f));
        Pump::forMilliseconds(10);
    }

    PanelsRig rig;
};

TEST_F(GlobalStrip, ModeSwitchesRunPolyMonoDuoLegatoFromLeftToRight)
{
    // Sorts pointers by the buttons' x, since the order in the container differs from the order on
    // screen.
    std::vector<KV_GroupSwitchWrapper*> byX;
    for (auto& mode : strip().keyboardModes)
        byX.push_back(&mode);
    std::sort(byX.begin(), byX.end(), [](auto* a, auto* b) { return a->button.getX() < b->button.getX(); });
    std::vector<int> indices;
    for (auto* mode : byX)
        indices.push_back(mode->getIndex());
    // A mode's index is the value it selects, not its place: the leftmost switch holds 3 and the
    // rightmost 1.
    EXPECT_EQ(indices, (std::vector<int> { 3, 0, 2, 1 }));
    for (auto& mode : strip().keyboardModes)
        EXPECT_EQ(mode.button.getName(), "KeyboardMode");
}

TEST_F(GlobalStrip, AClickOnDuoSetsTheModeInOneGestureAndLightsDuoAloneEvenTwice)
{
    auto& duo = strip().keyboardModes[2];
    // Attached just before the first click, so the counts below cover that click alone: one begin
    // and one matching end.
    ParameterLog log(rig.parameter("KeyboardMode"));
    rig.click(duo.button);
    EXPECT_EQ(rig.plain("KeyboardMode"), 2.0f);
    EXPECT_EQ(log.gestureBegins.load(), 1);
    EXPECT_EQ(log.gestureEnds.load(), 1);
    EXPECT_EQ(litModes(), std::vector<int> { 2 });

    // A plain toggle button would go dark here and leave no mode lit.
    rig.click(duo.button);
    EXPECT_EQ(litModes(), std::vector<int> { 2 }) << "a second click keeps it lit";
    EXPECT_EQ(rig.plain("KeyboardMode"), 2.0f);
}

TEST_F(GlobalStrip, APatchLoadAndAnUndoMoveTheLight)
{
    rig.loadPatchWith({ { "KeyboardMode", 0.0f } });
    EXPECT_EQ(litModes(), std::vector<int> { 0 }) << "patch load";
    // The loaded 0 must be in the state before the transaction opens. Arriving later, it could
    // join the click's undo step, and the undo could go back past it.
    ASSERT_TRUE(UndoSteps::stateFlushed(rig.processor().getValueTreeState(), "KeyboardMode"));

    rig.undo().beginNewTransaction();
    rig.click(strip().keyboardModes[1].button);
    ASSERT_TRUE(UndoSteps::stateFlushed(rig.processor().getValueTreeState(), "KeyboardMode"));
    EXPECT_EQ(litModes(), std::vector<int> { 1 });
    rig.undo().undo();
    Pump::forMilliseconds(20);
    EXPECT_EQ(rig.plain("KeyboardMode"), 0.0f);
    EXPECT_EQ(litModes(), std::vector<int> { 0 }) << "undo";
}

TEST_F(GlobalStrip, UndoAndRedoRevertAndRepeatAKnobMoveAndLeaveAnEarlierFilterTypeChangeAlone)
{
    // An edit made before the knob move, so that the undo below can show it reverts the knob
    // alone.
    rig.setPlain("FilterType", 1.0f);
    ASSERT_TRUE(UndoSteps::stateFlushed(rig.processor().getValueTreeState(), "FilterType"));
    // The filter type's own write reaches the state at once, so wait for the loaded patch's
    // Vintage too, or its late copy would land in the knob's undo step.
    ASSERT_TRUE(UndoSteps::stateFlushed(rig.processor().getValueTreeState(), "Vintage"));
    const auto before = rig.plain("Vintage");
    turnUp(strip().vintage.slider);
    const auto after = rig.plain("Vintage");
    ASSERT_GT(after, before);
    // The move becomes undoable once the state holds it, so the undo button must not be clicked
    // earlier.
    ASSERT_TRUE(UndoSteps::stateFlushed(rig.processor().getValueTreeState(), "Vintage"));

    rig.click(strip().undoButton);
    EXPECT_FLOAT_EQ(rig.plain("Vintage"), before);
    EXPECT_FLOAT_EQ(static_cast<float>(strip().vintage.slider.getValue()), before);
    EXPECT_EQ(rig.plain("FilterType"), 1.0f);

    rig.click(strip().redoButton);
    EXPECT_FLOAT_EQ(rig.plain("Vintage"), after);
    EXPECT_FALSE(strip().undoButton.getToggleState()) << "the buttons do not toggle";
}

TEST_F(GlobalStrip, TheTempoDisplayWritesDoublesWithinThirtyAndFiveHundred)
{
    auto& display = strip().tempo.display;
    // Pairs of the value set and the value stored: 600 is clamped to 500 and 10 to 30, while 87.5
    // keeps its fraction.
    const std::pair<double, double> cases[] = { { 140.0, 140.0 }, { 600.0, 500.0 }, { 10.0, 30.0 }, { 87.5, 87.5 } };
    for (const auto& [set, stored] : cases)
    {
        SCOPED_TRACE(set);
        // The synchronous notification makes the write happen inside this call, so the next line
        // can read it without pumping.
        display.setValue(set, juce::sendNotificationSync);
        const auto value = rig.processorData()[Nodes::GlobalTempo];
        EXPECT_TRUE(value.isDouble());
        EXPECT_EQ(static_cast<double>(value), stored);
    }
    rig.processorData().setProperty(Nodes::GlobalTempo, 95.0, nullptr);
    EXPECT_EQ(display.getValue(), 95.0) << "a change made elsewhere shows";
}

TEST(GlobalStripTempo, TheFirstNotificationTurnsTheStoredIntegerIntoADouble)
{
    // A plain EditorRig, because PanelsRig opens the editor and pumps in its constructor, and by
    // then the stored integer may already be a double.
    EditorRig rig;
    const auto stored = [&] { return rig.processor().getProcessorData()[Nodes::GlobalTempo]; };
    ASSERT_TRUE(stored().isInt());
    rig.editor();
    ASSERT_TRUE(Pump::until([&] { return stored().isDouble(); }));
    EXPECT_EQ(static_cast<double>(stored()), 120.0);
    EXPECT_EQ(rig.main().getGlobalStrip().tempo.display.getValue(), 120.0);
}

TEST_F(GlobalStrip, VintageDoesNotFocusTheXModEditorAndTheDisplaysAreBound)
{
    rig.click(strip().vintage.slider);
    // xmodFocus() is empty when nothing is focused, so this holds both for no focus and for focus
    // on another parameter.
    EXPECT_NE(rig.xmodFocus(), "Vintage");
    rig.setPlain("GlobalA440", 445.0f);
    rig.setPlain("Polyphony", 4.0f);
    Pump::forMilliseconds(20);
    EXPECT_EQ(strip().a440.display.getValue(), 445.0);
    EXPECT_EQ(strip().polyphony.display.getValue(), 4.0);
}

TEST_F(GlobalStrip, HoldAndHostTempoSwitchesWriteTheirParameters)
{
    const struct
    {
        KV_SwitchWrapper* control;
        const char* id;
    } cases[] = { { &strip().hold, "Hold" }, { &strip().hostTempo, "DontTrackHostTempo" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.id);
        // Comparing with the starting value lets the case work whichever way the switch stands by
        // default.
        const auto before = rig.plain(c.id);
        rig.click(c.control->button);
        EXPECT_NE(rig.plain(c.id), before);
        // Restoring the value through the parameter tests the other direction: the button has to
        // follow without a click.
        rig.setPlain(c.id, before);
        Pump::forMilliseconds(20);
        EXPECT_EQ(c.control->button.getToggleState(), before >= 0.5f);
    }
}

TEST(KeyboardPanel, ShowsNotes48To84AndAClickPlaysIntoTheProcessorsKeyboardState)
{
    PanelsRig rig;
    auto& keys = rig.keyboard().getKeyboard();
    EXPECT_EQ(keys.getRangeStart(), 48);
    EXPECT_EQ(keys.getRangeEnd(), 84);
    EXPECT_EQ(keys.getLowestVisibleKey(), 48);
    EXPECT_EQ(keys.getBounds(), rig.keyboard().getLocalBounds()) << "fills its panel";

    struct Notes : juce::MidiKeyboardStateListener
    {
        void handleNoteOn(juce::MidiKeyboardState*, int, int note, float) override { events.push_back(note); }
        // Note-offs are stored negated, so one list records both kind and order: a click on 48
        // gives 48, -48.
        void handleNoteOff(juce::MidiKeyboardState*, int, int note, float) override { events.push_back(-note); }
        std::vector<int> events;
    } notes;
    auto& state = rig.processor().getKeyboardState();
    state.addListener(&notes);
    // Low on the first white key, below the black keys.
    rig.mouse.click(keys, { keys.getKeyWidth() * 0.5f, keys.getHeight() * 0.9f });
    Pump::forMilliseconds(20);
    // notes is destroyed before rig, so it has to leave the state's listener list here.
    state.removeListener(&notes);
    EXPECT_EQ(notes.events, (std::vector<int> { 48, -48 }));
}
} // namespace
