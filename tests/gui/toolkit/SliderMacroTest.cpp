/*
 * Checks how a slider edits the macro mappings of its parameter, by modifier drags, double clicks
 * and dropped macro handles. A test maps the parameter, chooses which key or button acts as the
 * macro modifier, then plays the gesture through the rig's mouse and keys. Results are read back
 * from the macros' mapping trees, the parameter and the shared MacroGUIState tree rather than from
 * what the slider draws. The drop tests skip the mouse and call the drag-and-drop methods
 * directly.
 */
#include "tests/gui/harness/Pump.h"
#include "tests/gui/harness/SliderRig.h"

#include <gtest/gtest.h>

namespace
{
namespace Nodes = Constants::StateNodes;

// Records the mapping edits a macro's tree hears, in order.
struct MappingEdits : juce::ValueTree::Listener
{
    // Each entry has the form "amount=0.0", with the value as it stands after the change.
    void valueTreePropertyChanged(juce::ValueTree& t, const juce::Identifier& p) override
    {
        log.add(p.toString() + "=" + t[p].toString());
    }
    void valueTreeChildAdded(juce::ValueTree&, juce::ValueTree& c) override { log.add("added " + c[Nodes::ParameterID].toString()); }
    // A removed child keeps its properties, so its parameter ID can still be read here.
    void valueTreeChildRemoved(juce::ValueTree&, juce::ValueTree& c, int) override
    {
        log.add("removed " + c[Nodes::ParameterID].toString());
    }
    juce::StringArray log;
};

juce::DragAndDropTarget::SourceDetails macroHandle(const juce::String& macroID, juce::Component& source)
{
    // The description string tells the slider which macro is being dragged, such as "macro3".
    return { macroID, &source, { 5, 5 } };
}

class SliderMacros : public ::testing::Test
{
protected:
    SliderMacros()
    {
        // Starting at 0.5 leaves the same room above and below, which the limit on the amounts
        // depends on. The listener is added afterwards, so it hears nothing of this step.
        rig.fixture.parameter(id).setValueNotifyingHost(0.5f);
        rig.slider.addListener(&events);
        rig.placeThumb();
    }

    // Maps the slider's parameter as a loaded patch would, and marks it as the wrapper does.
    void mapTo(int macro, double amount)
    {
        rig.fixture.mapToMacro(macro, id, amount);
        // Macros count from 1 and the flags from 0, so macro 1 sets flag 0. Both the mapping and
        // the flag are set, since the mapping lives in the macro and the flag in the slider.
        rig.slider.isAssignedToMacro[static_cast<size_t>(macro - 1)] = true;
    }

    float amount(int macro) { return rig.fixture.macro(macro).getMappingAmount(id); }
    bool mapped(int macro) { return rig.fixture.macro(macro).getMapping(id).isValid(); }

    const juce::String id = "VCFResonance";
    SliderRig rig { id };
    SliderEvents events;
    juce::Component handle;
};

TEST_F(SliderMacros, AMacroModifierDragRaisesEveryAssignedAmountByTheDraggedFractionOfTheHeight)
{
    mapTo(1, 0.1);
    mapTo(2, -0.2);
    rig.useMacroModifier(KVJuce_Slider::CommandKey);
    rig.keys.change(juce::ModifierKeys::commandModifier);
    // Separates the mappings made above from the drag, so that the single undo below can take back
    // the drag alone.
    rig.fixture.undo().beginNewTransaction();

    // 50 pixels up on a height of 200 is 0.25, added to both amounts: 0.1 becomes 0.35 and -0.2
    // becomes 0.05.
    rig.mouse.drag(rig.slider, { 20, 150 }, { 20, 100 });
    EXPECT_NEAR(amount(1), 0.35f, 1.0e-5f);
    EXPECT_NEAR(amount(2), 0.05f, 1.0e-5f);
    EXPECT_FLOAT_EQ(rig.parameter().getValue(), 0.5f) << "the value stays";
    EXPECT_EQ(events.clicks, 0);
    EXPECT_EQ(static_cast<int>(rig.fixture.macroGUIState[Nodes::MacroCoronas]), 2);

    rig.fixture.undo().undo();
    EXPECT_NEAR(amount(1), 0.1f, 1.0e-6f) << "one drag, one undo step";
    EXPECT_NEAR(amount(2), -0.2f, 1.0e-6f);
}

TEST_F(SliderMacros, AmountsStopWhereTheParameterWouldLeaveItsRange)
{
    mapTo(1, 0.4);
    rig.useMacroModifier(KVJuce_Slider::AltKey);
    rig.keys.change(juce::ModifierKeys::altModifier);
    // 90 pixels up would add 0.45 and give 0.85, but the parameter is at 0.5 and its range ends at
    // 1, so the amount stops at 0.5.
    rig.mouse.drag(rig.slider, { 20, 150 }, { 20, 60 });
    EXPECT_NEAR(amount(1), 0.5f, 1.0e-6f);
}

TEST_F(SliderMacros, WithTheRightButtonAsModifierOnlyTheMappedMacroChangesAndItsCoronasShow)
{
    // An amount of zero still counts as a mapping, so the drag has something to edit: 20 of 200
    // pixels make it 0.1.
    mapTo(2, 0.0);
    rig.fixture.mapToMacro(1, "VCFFreq", 0.3); // another parameter's mapping stays
    rig.useMacroModifier(KVJuce_Slider::RightButton);

    rig.mouse.drag(rig.slider, { 20, 150 }, { 20, 130 }, juce::ModifierKeys::rightButtonModifier);
    EXPECT_NEAR(amount(2), 0.1f, 1.0e-5f);
    // Macro 1 holds a mapping for VCFFreq only; the drag must not add one for this slider's
    // parameter.
    EXPECT_FALSE(mapped(1));
    EXPECT_NEAR(rig.fixture.macro(1).getMappingAmount("VCFFreq"), 0.3f, 1.0e-6f);
    EXPECT_EQ(static_cast<int>(rig.fixture.macroGUIState[Nodes::MacroCoronas]), 2);
    EXPECT_TRUE(rig.slider.showCoronas);
    EXPECT_FLOAT_EQ(rig.parameter().getValue(), 0.5f);
}

TEST_F(SliderMacros, ARightButtonDragOnAnUnmappedControlIsAnOrdinaryPress)
{
    rig.useMacroModifier(KVJuce_Slider::RightButton);
    // The drag starts on the thumb because a press elsewhere is a click that leaves the value
    // alone. With no mapping to edit, 30 pixels up raise the value itself.
    rig.mouse.drag(rig.slider, rig.thumbCentre(), rig.thumbCentre() - juce::Point<float>(0, 30),
                   juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ(events.clicks, 1);
    EXPECT_GT(rig.parameter().getValue(), 0.55f);
}

TEST_F(SliderMacros, DroppingAnotherMacroMovesTheMappingInANewUndoStep)
{
    mapTo(1, 0.3);
    MappingEdits macro1, macro3;
    rig.fixture.macro(1).getMappingTree().addListener(&macro1);
    rig.fixture.macro(3).getMappingTree().addListener(&macro3);

    rig.slider.itemDropped(macroHandle("macro3", handle));
    // Setting the amount to zero before the removal lets a listener hear the old 0.3 end before
    // the mapping disappears.
    EXPECT_EQ(macro1.log.joinIntoString(","), "amount=0.0,removed VCFResonance") << "amount 0 first";
    EXPECT_EQ(macro3.log.joinIntoString(","), "added VCFResonance");
    const auto added = rig.fixture.macro(3).getMapping(id);
    // The type is checked apart from the value, because the cast below would accept a double 0.0
    // as well.
    EXPECT_TRUE(added[Nodes::MacroAmount].isInt());
    EXPECT_EQ(static_cast<int>(added[Nodes::MacroAmount]), 0);
    EXPECT_EQ(events.drops, 1);
    EXPECT_TRUE(rig.slider.showCoronas);
    EXPECT_TRUE(rig.slider.isDropHighlighted);

    // One undo takes back only the mapping added to macro 3. The removal from macro 1 lies in an
    // earlier step, so the parameter ends up mapped to neither.
    rig.fixture.undo().undo();
    EXPECT_FALSE(mapped(3)) << "the new mapping is its own undo step";
    EXPECT_FALSE(mapped(1));
    rig.fixture.macro(1).getMappingTree().removeListener(&macro1);
    rig.fixture.macro(3).getMappingTree().removeListener(&macro3);
}

TEST_F(SliderMacros, ASecondDropOfTheSameMacroOrAForeignHandleChangesOnlyTheBlinkAndCoronas)
{
    mapTo(3, 0.2);
    // The first handle names the macro that is already mapped, the second names no macro. Both
    // leave the mappings alone and send no drop event, yet still start the blink.
    for (const auto* description : { "macro3", "not a macro" })
    {
        // Cleared in each round, so that the second handle can't pass on what the first one left
        // behind.
        rig.slider.showCoronas = false;
        rig.slider.isDropHighlighted = false;
        rig.slider.itemDropped(macroHandle(description, handle));
        EXPECT_EQ(events.drops, 0) << description;
        EXPECT_NEAR(amount(3), 0.2f, 1.0e-6f) << description;
        for (int m : { 1, 2, 4 })
            EXPECT_EQ(rig.fixture.macro(m).getMappingTree().getNumChildren(), 0) << description;
        EXPECT_TRUE(rig.slider.showCoronas) << description;
        EXPECT_TRUE(rig.slider.isDropHighlighted) << description;
        EXPECT_TRUE(rig.slider.isTimerRunning()) << description;
    }
}

TEST_F(SliderMacros, TheDropBlinkTogglesEveryTickAndStopsAtTheSixth)
{
    rig.slider.itemDropped(macroHandle("macro1", handle));
    EXPECT_EQ(rig.slider.getTimerInterval(), 100);
    // The ticks are run by hand through the timer base, so the test doesn't wait the 100 ms
    // between them.
    juce::Timer& blink = rig.slider;
    std::vector<bool> highlighted;
    for (int tick = 0; tick < 6; ++tick)
    {
        blink.timerCallback();
        highlighted.push_back(rig.slider.isDropHighlighted);
    }
    // The drop itself turns the highlight on, so the first tick turns it off. The sixth would turn
    // it on again, but it ends the blink and leaves it off.
    EXPECT_EQ(highlighted, (std::vector<bool> { false, true, false, true, false, false }));
    EXPECT_FALSE(rig.slider.isTimerRunning());
    EXPECT_EQ(rig.slider.blinkCount, 0);
}

TEST_F(SliderMacros, HoveringAHandleHighlightsAndShowsThatMacrosCoronas)
{
    rig.slider.itemDragEnter(macroHandle("macro4", handle));
    EXPECT_TRUE(rig.slider.isDropHighlighted);
    EXPECT_EQ(static_cast<int>(rig.fixture.macroGUIState[Nodes::MacroCoronas]), 4);
    rig.slider.itemDragExit(macroHandle("macro4", handle));
    EXPECT_FALSE(rig.slider.isDropHighlighted);

    // One flag shuts out both the hover and the drop: no highlight appears and no mapping is made.
    rig.slider.acceptsMacros = false;
    rig.slider.itemDragEnter(macroHandle("macro2", handle));
    rig.slider.itemDropped(macroHandle("macro2", handle));
    EXPECT_FALSE(rig.slider.isDropHighlighted);
    EXPECT_FALSE(mapped(2));
}

TEST_F(SliderMacros, AModifierDoubleClickRemovesEveryMappingOfTheControl)
{
    mapTo(1, 0.2);
    mapTo(4, -0.1);
    rig.useMacroModifier(KVJuce_Slider::CommandKey);
    rig.keys.change(juce::ModifierKeys::commandModifier);
    // With the macro modifier held, a double click clears the mappings instead of resetting the
    // value, so the parameter stays at 0.5.
    rig.mouse.doubleClick(rig.slider, { 20, 150 });
    EXPECT_FALSE(mapped(1));
    EXPECT_FALSE(mapped(4));
    EXPECT_FLOAT_EQ(rig.parameter().getValue(), 0.5f);
}
} // namespace
