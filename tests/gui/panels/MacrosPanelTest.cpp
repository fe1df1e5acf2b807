/*
 * Drives the macros panel inside the real editor with simulated mouse input and checks what that
 * leaves in shared state: the corona number in the macro GUI tree, a macro's mapping tree, the
 * MIDI learn flag and the CC mappings. Every test but one uses the fixture, whose rig is built
 * anew for each test. Results that depend on timers or posted messages appear only while the
 * message loop is pumped, so a typical test acts, pumps for a moment and then reads. Timing tests
 * lengthen the panel's corona period first so that they can tell a restarted period from an
 * untouched one.
 */
#include "gui/toolkit/ComponentTree.h"
#include "gui/toolkit/KVJuce_UPB_AlertManager.h"
#include "resources/ImageFetch.h"
#include "tests/gui/panels/PanelsRig.h"

#include <gtest/gtest.h>

namespace
{
namespace Nodes = Constants::StateNodes;

// Counts the change messages of "coronasAreVisible" that reach the tree's listeners.
struct CoronaMessages : juce::ValueTree::Listener
{
    explicit CoronaMessages(juce::ValueTree& t) : tree(t) { tree.addListener(this); }
    ~CoronaMessages() override { tree.removeListener(this); }
    // Adds 1 on a match and 0 otherwise. JUCE sends no message when a property is set to the value
    // it already holds, so writing 3 over 3 would leave the count alone.
    void valueTreePropertyChanged(juce::ValueTree&, const juce::Identifier& p) override { count += p == Nodes::MacroCoronas; }

    // A reference, because JUCE keeps listeners on the ValueTree object they were added to and not
    // on the shared data. A copy would have its own listener list, and the tree must outlive this
    // counter.
    juce::ValueTree& tree;
    int count = 0;
};

class MacrosPanel : public ::testing::Test
{
protected:
    Morvex_Macros_Panel& panel() { return rig.macros(); }
    // Macro numbers start at 1 and the array at 0, so handle 3 is index 2. A number of 0 would
    // wrap to a huge index.
    MacroDraggable& handle(int number) { return panel().macros[static_cast<size_t>(number - 1)].handle; }

    // A press at a canvas point, sent to the panel through the window.
    void pressCanvas(juce::Point<int> canvasPoint)
    {
        // Macro 1's area serves as the anchor: its corner stands for canvas point (2191, 1626), so
        // canvas (2560, 1730) lies 369 right and 104 below it. The offset is added unscaled, so it
        // fits a panel laid out at one pixel per canvas point.
        const auto& first = panel().macros[0].area;
        rig.mouse.click(panel(), PanelsRig::canvasPointIn(first, { 2191, 1626 }, canvasPoint));
        Pump::forMilliseconds(5);
    }

    juce::Time waitUntilCoronasOff()
    {
        // An EXPECT and not an ASSERT, since an ASSERT cannot be used in a function that returns a
        // value. The time is taken after the 0 was seen, so it can be late by a polling step but
        // not early.
        EXPECT_TRUE(Pump::until([this] { return rig.coronas() == 0; }, 4000));
        return juce::Time::getCurrentTime();
    }

    // Finds a slider by its component name. The id must belong to an existing slider, because the
    // result is dereferenced; the expectation puts the id in the log.
    KVJuce_Slider& slider(const juce::String& id)
    {
        auto* s = getChildComponentOfClassWithCondition<KVJuce_Slider>(rig.root(),
                                                                      [&id](KVJuce_Slider* c) { return c->getName() == id; });
        EXPECT_NE(s, nullptr) << id;
        return *s;
    }

    PanelsRig rig;
};

TEST_F(MacrosPanel, CoronaValueFollowsPressesMovesAndPatchLoads)
{
    // The steps share one editor and run in order, and some expectations rest on the step before:
    // the tick's 0 follows a 3, and the press between the areas keeps the 2 that the previous
    // press set.
    const struct
    {
        const char* step;
        std::function<void()> action;
        int expected;
    } steps[] = {
        { "press on handle 3", [&] { rig.click(handle(3)); }, 3 },
        { "timer tick", [&] { panel().timerCallback(); }, 0 },
        { "patch loaded", [&] { rig.loadPatchWith({}); }, 5 },
        { "macro 1 turned by its knob",
          [&] {
              auto& knob = panel().macros[0].knob.knob;
              const auto c = knob.getLocalBounds().getCentre().toFloat();
              rig.mouse.drag(knob, c, c.translated(0, -30));
          },
          1 },
        { "press in macro 2's area off its controls", [&] { pressCanvas({ 2560, 1730 }); }, 2 },
        { "press between the areas", [&] { pressCanvas({ 2383, 1700 }); }, 2 },
        { "press in macro 4's area on its name display", [&] { rig.click(panel().macros[3].nameDisplay); }, 4 },
    };
    for (const auto& s : steps)
    {
        s.action();
        // Has to stay shorter than the corona period, or the value would be back at 0 before it is
        // read.
        Pump::forMilliseconds(20);
        // A menu opened by this step would otherwise be in the way of the next step's click.
        juce::PopupMenu::dismissAllActiveMenus();
        EXPECT_EQ(rig.coronas(), s.expected) << s.step;
    }
    // Pressing the knob without turning it might also announce macro 1, so the value itself is
    // checked.
    EXPECT_GT(rig.plain("macro1"), 0.0f) << "the knob drag moved the macro";
}

TEST_F(MacrosPanel, ASecondPressWithinThePeriodSendsNothingAndKeepsTheTimersStart)
{
    panel().coronaPeriod = 1000;
    CoronaMessages messages(panel().getMacroGUIState());
    const auto start = juce::Time::getCurrentTime();
    rig.click(handle(3));
    Pump::forMilliseconds(500);
    rig.click(handle(3));
    // Read before the coronas go off, because the return to 0 is a change as well and would be
    // counted.
    EXPECT_EQ(messages.count, 1);
    const auto off = waitUntilCoronasOff();
    // An untouched period ends about 1000 ms after the start, while a restart at 500 would end it
    // at about 1500. The limit of 1450 separates the two and leaves a slow machine some 450 ms.
    EXPECT_LT((off - start).inMilliseconds(), 1450) << "the second press did not restart the period";
}

TEST_F(MacrosPanel, AnAmountChangeRestartsThePeriodAlsoAfterAPatchLoadReplacedTheTree)
{
    // Mapped before the load, so that the copy of the current patch carries the mapping into the
    // tree that replaces the old one.
    rig.mapToMacro(1, "VCO1FreqCoarse", 0.25);
    rig.loadPatchWith({});
    ASSERT_EQ(rig.coronas(), 5);
    panel().coronaPeriod = 1000;
    // Macro 1's own coronas: an amount change re-announces the macro's value, which shows them.
    rig.click(handle(1));
    ASSERT_EQ(rig.coronas(), 1);

    // Fetched after the load, since a child taken earlier would belong to the replaced tree.
    auto mapping = rig.macro(1).getMappingTree().getChild(0);
    ASSERT_TRUE(mapping.isValid()) << "the loaded patch maps macro 1";
    const auto start = juce::Time::getCurrentTime();
    Pump::forMilliseconds(500);
    // Differs from the 0.25 mapped above; an equal amount would send no change and restart
    // nothing.
    mapping.setProperty(Nodes::MacroAmount, 0.5, nullptr);
    Pump::forMilliseconds(700);
    EXPECT_EQ(rig.coronas(), 1) << "1200 ms after the press, 700 after the amount change";
    const auto off = waitUntilCoronasOff();
    // The change comes at least 500 ms after the start and a full period of 1000 follows, giving
    // about 1500. Without a restart it would be about 1000. The 10 ms are slack for timer
    // rounding.
    EXPECT_GE((off - start).inMilliseconds(), 1490);
}

TEST_F(MacrosPanel, WithMacroTwoShownOnlyItsControlsDrawCoronas)
{
    rig.mapToMacro(2, "VCO1FreqCoarse", 0.5);
    rig.mapToMacro(1, "DelayAmount", 0.5);
    Pump::forMilliseconds(40);
    rig.click(handle(2));
    EXPECT_TRUE(slider("VCO1FreqCoarse").isCoronaShown());
    EXPECT_FALSE(slider("DelayAmount").isCoronaShown());
    // Pressed while macro 2 is still showing, so the switch must take coronas away from one
    // control as well as give them to the other.
    rig.click(handle(1));
    EXPECT_FALSE(slider("VCO1FreqCoarse").isCoronaShown());
    EXPECT_TRUE(slider("DelayAmount").isCoronaShown());
}

TEST_F(MacrosPanel, DraggingAHandleOntoAControlMapsItAndASecondDragMeanwhileDoesNothing)
{
    auto& target = slider("DelayAmount");
    auto& source = handle(2);
    const auto from = source.getLocalBounds().getCentre().toFloat();
    // In the handle's coordinates, because the whole drag is sent relative to the component that
    // was pressed.
    const auto to = PanelsRig::centreOf(target, source);

    rig.mouse.press(source, from);
    // Steps 1 to 20 of 40 stop halfway to the target, which leaves the drag running for the checks
    // below; the second loop resumes at 21 and ends exactly on the target.
    for (int i = 1; i <= 20; ++i)
        rig.mouse.dragTo(source, from + (to - from) * (static_cast<float>(i) / 40.0f));
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor(&source);
    ASSERT_TRUE(container != nullptr && container->isDragAndDropActive());

    // Another handle asked to drag while this one runs.
    auto& other = handle(3);
    auto mouseSource = juce::Desktop::getInstance().getMainMouseSource();
    // Built by hand because the one mouse is already held down on handle 2. It reports a move from
    // (10, 10) to (20, 20), about 14 pixels, and is flagged as dragged, so it reads as a genuine
    // drag.
    const juce::MouseEvent drag(mouseSource, { 20.0f, 20.0f }, juce::ModifierKeys::leftButtonModifier,
                                juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &other, &other,
                                juce::Time::getCurrentTime(), { 10.0f, 10.0f }, juce::Time::getCurrentTime(), 1, true);
    other.mouseDrag(drag);
    EXPECT_EQ(container->getCurrentDragDescription().toString(), "macro2");

    for (int i = 21; i <= 40; ++i)
        rig.mouse.dragTo(source, from + (to - from) * (static_cast<float>(i) / 40.0f));
    rig.mouse.release(source, to);
    Pump::forMilliseconds(50);

    const auto mapping = rig.macro(2).getMapping("DelayAmount");
    ASSERT_TRUE(mapping.isValid());
    EXPECT_EQ(mapping.getType().toString(), "Mapping");
    EXPECT_EQ(mapping[Nodes::ParameterID].toString(), "DelayAmount");
    EXPECT_FALSE(rig.macro(3).getMapping("DelayAmount").isValid());
}

TEST_F(MacrosPanel, LearnSwitchTogglesLearningUndoablyAndShowsTheClearButtonWhileOn)
{
    auto& tree = rig.processor().getMidiCCManager().mappingTree;
    const auto learning = [&] { return static_cast<bool>(tree[Nodes::MidiLearn]); };
    // True only when button and label are both visible.
    const auto clearShown = [&] { return panel().clearButton.isVisible() && panel().clearLabel.isVisible(); };
    ASSERT_FALSE(learning());
    EXPECT_FALSE(clearShown());

    rig.click(panel().learnSwitch);
    EXPECT_TRUE(learning());
    EXPECT_TRUE(panel().learnSwitch.getToggleState());
    EXPECT_TRUE(clearShown());

    rig.undo().undo();
    EXPECT_FALSE(learning()) << "undo turns learning back off";
    EXPECT_FALSE(panel().learnSwitch.getToggleState());
    EXPECT_FALSE(clearShown());

    rig.undo().redo();
    EXPECT_TRUE(clearShown()) << "a redo turns it on";
    // This click switches learning off as an undoable step of its own, so the undo after it
    // switches learning on without any click. The button therefore has to follow the tree and not
    // the switch.
    rig.click(panel().learnSwitch);
    EXPECT_FALSE(clearShown());
    rig.undo().undo();
    EXPECT_TRUE(clearShown()) << "an undo turns it on";
    rig.click(panel().learnSwitch);
    EXPECT_FALSE(clearShown());

    // Key presses go to the focused component, so the root needs the focus before the command key
    // is sent.
    rig.focusRoot();
    rig.press('c');
    EXPECT_TRUE(learning());
    EXPECT_TRUE(clearShown()) << "the editor's command turns it on";
}

TEST_F(MacrosPanel, ClearAsksFirstYesRemovesEveryMappingUndoablyCancelChangesNothing)
{
    auto& tree = rig.processor().getMidiCCManager().mappingTree;
    // Added without an undo manager, as is the learn flag below, so that the undo at the end can
    // only revert the clearing.
    for (const auto& [id, cc] : { std::pair { "VCO1FreqFine", 20 }, std::pair { "VCFResonance", 21 } })
        tree.appendChild(juce::ValueTree("MAPPING", { { "id", id }, { "cc", cc } }), nullptr);
    tree.setProperty(Nodes::MidiLearn, true, nullptr);
    auto& alerts = rig.root().getAlertManager();

    // Returns the newest alert, or null if none opened. The manager owns it, so the pointer is
    // fetched again for each opening and not kept across a close.
    const auto openAlert = [&]() -> KVJuce_UPB_Alert* {
        rig.click(panel().clearButton);
        return alerts.alerts.empty() ? nullptr : alerts.alerts.back().get();
    };

    auto* alert = openAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title, "Clear MIDI CC Mappings");
    EXPECT_TRUE(alert->message.startsWith("Pressing Yes will reset every current CC assignment"));
    EXPECT_EQ(alert->button1.getButtonText(), "Yes");
    EXPECT_EQ(alert->button2.getButtonText(), "Cancel");
    EXPECT_FALSE(alert->button3.isVisible());
    rig.click(alert->button2);
    EXPECT_EQ(tree.getNumChildren(), 2) << "Cancel";

    alert = openAlert();
    ASSERT_NE(alert, nullptr);
    rig.click(alert->button1);
    EXPECT_EQ(tree.getNumChildren(), 0) << "Yes";

    rig.undo().undo();
    ASSERT_EQ(tree.getNumChildren(), 2) << "one undo brings every mapping back";
    EXPECT_EQ(tree.getChild(0)["id"].toString(), "VCO1FreqFine");
}

TEST_F(MacrosPanel, SkinsSetTheClearLabelAndTheHandleColour)
{
    // The arrow's shaft above the centre, fully covered at 43 x 43.
    const auto arrowPixel = [this] {
        return handle(1).createComponentSnapshot(handle(1).getLocalBounds(), false, 1.0f).getPixelAt(25, 14).getARGB();
    };
    // The sampled pixel (25, 14) lies on the shaft only at this size, so the size is checked
    // first.
    EXPECT_EQ(handle(1).getWidth(), 43);

    const struct
    {
        int skin;
        const char* label;
        juce::uint32 arrow;
    } cases[] = { { 0, "CLEAR-white.png", 0xffb6b6b6 }, { 1, "CLEAR-gold.png", 0xff998a46 },
                  { 2, "CLEAR-white.png", 0xffea4936 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.skin);
        rig.settings().setProperty(Nodes::EditorSkin, c.skin, nullptr);
        Pump::forMilliseconds(10);
        // JUCE images are equal when they share the same pixel data, not when they look alike, so
        // this needs fetchImage to hand out one shared image per name.
        EXPECT_TRUE(panel().clearLabel.getImage() == Paths::fetchImage(c.label));
        EXPECT_EQ(arrowPixel(), c.arrow);
    }
}

// The handle stands alone over a bare tree, with no panel or settings to give it a colour. The
// expected value is the one listed for skin 1 above.
TEST(MacroHandle, IsGoldBeforeTheFirstSkinChange)
{
    juce::ValueTree state("MacroGUIState");
    MacroDraggable handle(state);
    handle.setSize(43, 43);
    EXPECT_EQ(handle.createComponentSnapshot(handle.getLocalBounds(), false, 1.0f).getPixelAt(25, 14).getARGB(),
              0xff998a46u);
}

TEST_F(MacrosPanel, PanSpreadDoesNotFocusTheXModEditorOutputLevelDoesAndReadsInDecibels)
{
    rig.click(panel().panSpread.slider);
    // Only rules out this one id, since the editor may keep whatever focus it had before.
    EXPECT_NE(rig.xmodFocus(), "PanSpread");
    rig.click(panel().outputLevel.slider);
    EXPECT_EQ(rig.xmodFocus(), "OutputAmp");
    // The slider's value is a linear gain shown as 20 * log10(gain): 1.0 gives 0 and 0.5 gives
    // -6.02.
    EXPECT_EQ(panel().outputLevel.slider.getTextFromValue(1.0), "0.00 dB");
    EXPECT_EQ(panel().outputLevel.slider.getTextFromValue(0.5), "-6.02 dB");
}
} // namespace
