/*
 * Drives a slider, toggle buttons and value components with simulated mouse input and with direct
 * parameter changes, then checks what reaches the parameter, the undo history and the control on
 * the way back. The shared fixture holds one slider rig bound to VCFResonance, and the tests
 * attach the toggle or a second control themselves. A ParameterLog counts gestures and value
 * messages of one parameter, while UndoSteps tells whether an action opened a new undo
 * transaction. Tests that call undo first require the edited value to be flushed into the state
 * tree.
 */
#include "gui/toolkit/ButtonAttachment.h"
#include "gui/toolkit/GUIAttachment.h"
#include "tests/gui/harness/ParameterLog.h"
#include "tests/gui/harness/SliderRig.h"
#include "tests/gui/harness/UndoSteps.h"

#include <gtest/gtest.h>

namespace
{
class Attachments : public ::testing::Test
{
protected:
    Attachments()
    {
        // A start at 0.5 leaves an upward drag room to raise the value.
        fixture().parameter(id).setValueNotifyingHost(0.5f);
        rig.placeThumb();
        rig.window.place(toggle, { 100, 20, 60, 30 });
    }

    ProcessorFixture& fixture() { return rig.fixture; }
    void dragThumbUp(KVJuce_Slider& s, float pixels)
    {
        // Screen y grows downwards, so subtracting from y moves the mouse up. The drag starts at
        // the centre of thumbBounds, which must be set beforehand.
        rig.mouse.drag(s, s.thumbBounds.getCentre(), s.thumbBounds.getCentre() - juce::Point<float>(0, pixels));
    }

    // Declared before rig because members are built in declaration order and rig takes the id.
    const juce::String id = "VCFResonance";
    SliderRig rig { id };
    juce::ToggleButton toggle;
};

TEST_F(Attachments, AKnobDragIsOneGestureAndOneUndoStepThatReachesTheParameter)
{
    ParameterLog log { fixture().parameter(id) };
    bool newTransaction = UndoSteps::beginsNewTransaction(fixture().undo(), [&] { dragThumbUp(rig.slider, 40); });
    EXPECT_TRUE(newTransaction);
    EXPECT_EQ(log.gestureBegins.load(), 1);
    EXPECT_EQ(log.gestureEnds.load(), 1);
    EXPECT_GT(fixture().parameter(id).getValue(), 0.6f);

    // A rotary knob: the whole drag, flushed into the state over several ticks, undoes at once.
    rig.slider.setSliderStyle(juce::Slider::RotaryVerticalDrag);
    // The first drag must have reached the state tree before the history is cleared, or its late
    // write could land among the steps tested below.
    ASSERT_TRUE(UndoSteps::stateFlushed(fixture().tree(), id));
    fixture().undo().clearUndoHistory();
    const float before = fixture().parameter(id).getValue();
    fixture().undo().beginNewTransaction();
    // Puts an unrelated change into the history first, so the drag begins behind a transaction
    // that already has content.
    juce::ValueTree("scratch").setProperty("earlier", 1, &fixture().undo());
    rig.mouse.press(rig.slider, { 20, 100 });
    // Eight moves, y = 95, 90 and so on to 60, with a flush after each, so the state is written
    // several times inside one press and release.
    for (int y = 95; y >= 60; y -= 5)
    {
        rig.mouse.dragTo(rig.slider, { 20, static_cast<float>(y) });
        ASSERT_TRUE(UndoSteps::stateFlushed(fixture().tree(), id));
    }
    rig.mouse.release(rig.slider, { 20, 60 });
    // Without a real change here, the undo check below would pass even if undo did nothing.
    ASSERT_NE(fixture().parameter(id).getValue(), before);
    // One undo must take back the whole drag. Had the flushes been split into several steps, only
    // the last part would return and the value would differ from before.
    fixture().undo().undo();
    EXPECT_FLOAT_EQ(fixture().parameter(id).getValue(), before);
    EXPECT_FLOAT_EQ(rig.slider.getValue(), fixture().plain(id));
}

TEST_F(Attachments, ParameterChangesOnTheMessageThreadMoveTheControlsAtOnce)
{
    ButtonAttachment switchAttachment { &fixture().parameter("VCOSync"), toggle, &fixture().undo() };
    // No messages are pumped between the change and the check, so an update that was merely posted
    // for later would fail here.
    fixture().parameter(id).setValueNotifyingHost(0.8f);
    EXPECT_DOUBLE_EQ(rig.slider.getValue(), fixture().plain(id));
    fixture().parameter("VCOSync").setValueNotifyingHost(1.0f);
    EXPECT_TRUE(toggle.getToggleState());
}

TEST_F(Attachments, ADisabledSliderAttachmentNeitherWritesNorFollowsYetDragsMakeTheirGesture)
{
    KVJuce_Slider other;
    other.setTreeState(fixture().tree());
    SliderAttachment disabled { &fixture().parameter("VCFFreq"), other, &fixture().undo(), false, false };
    rig.window.place(other, { 200, 20, 40, 200 });
    // The whole component stands in for the thumb, so the drag presses at its centre, 20, 100, and
    // ends at 20, 60.
    other.thumbBounds = other.getLocalBounds().toFloat();
    ParameterLog log { fixture().parameter("VCFFreq") };
    const float parameterBefore = fixture().parameter("VCFFreq").getValue();

    EXPECT_TRUE(UndoSteps::beginsNewTransaction(fixture().undo(), [&] { dragThumbUp(other, 40); }));
    EXPECT_EQ(log.gestureBegins.load(), 1);
    EXPECT_EQ(log.gestureEnds.load(), 1);
    EXPECT_FLOAT_EQ(fixture().parameter("VCFFreq").getValue(), parameterBefore);

    const double sliderBefore = other.getValue();
    // The parameter moves to 0.1 while the slider must hold its value, through the change itself
    // and through an explicit refresh.
    fixture().parameter("VCFFreq").setValueNotifyingHost(0.1f);
    EXPECT_DOUBLE_EQ(other.getValue(), sliderBefore);
    disabled.refreshComponent();
    EXPECT_DOUBLE_EQ(other.getValue(), sliderBefore) << "refreshing a disabled attachment does nothing";

    disabled.enabled = true;
    // The same call that did nothing above now brings the slider to the parameter's current plain
    // value.
    disabled.refreshComponent();
    EXPECT_DOUBLE_EQ(other.getValue(), fixture().plain("VCFFreq"));
}

TEST_F(Attachments, ALockedParameterChangedByUndoLeavesSliderAndSwitchAloneUntilRefreshed)
{
    ButtonAttachment switchAttachment { &fixture().parameter("VCOSync"), toggle, &fixture().undo() };
    dragThumbUp(rig.slider, 40);
    rig.mouse.click(toggle, { 30, 15 });
    ASSERT_TRUE(toggle.getToggleState());
    // Both edits must be in the state tree before undo has anything to take back.
    ASSERT_TRUE(UndoSteps::stateFlushed(fixture().tree(), id));
    ASSERT_TRUE(UndoSteps::stateFlushed(fixture().tree(), "VCOSync"));
    const double dragged = rig.slider.getValue();

    // The lock comes after the edits, so they go through normally and it is the undo that meets
    // locked parameters.
    fixture().processor.lockParameters({ id, "VCOSync" }, true);
    // The drag and the click are separate steps, hence two undo calls.
    fixture().undo().undo();
    fixture().undo().undo();
    EXPECT_DOUBLE_EQ(rig.slider.getValue(), dragged);
    EXPECT_TRUE(toggle.getToggleState());

    // Moves both controls away from their parameters without notifying anyone, so only a working
    // refresh can bring them back. The switch turning on again shows that VCOSync itself is still
    // on after the undos.
    rig.slider.setValue(0.0, juce::dontSendNotification);
    toggle.setToggleState(false, juce::dontSendNotification);
    rig.attachment->refreshComponent();
    switchAttachment.refreshComponent();
    EXPECT_DOUBLE_EQ(rig.slider.getValue(), fixture().plain(id));
    EXPECT_TRUE(toggle.getToggleState());
}

TEST_F(Attachments, ASwitchStartsOnFromHalfOfItsRange)
{
    for (const auto& [normalised, on] : { std::pair { 0.5f, true }, std::pair { 0.49f, false } })
    {
        // The value is set before the attachment exists, so the button's first state must come
        // from the attachment's constructor. The pair 0.5 and 0.49 shows that the threshold itself
        // counts as on.
        fixture().parameter(id).setValueNotifyingHost(normalised);
        juce::ToggleButton button;
        ButtonAttachment attachment { &fixture().parameter(id), button, &fixture().undo() };
        EXPECT_EQ(button.getToggleState(), on) << normalised;
        EXPECT_EQ(button.getName(), id);
    }
}

TEST_F(Attachments, EachSwitchClickIsOneGestureAndOneUndoStep)
{
    ButtonAttachment attachment { &fixture().parameter("VCOSync"), toggle, &fixture().undo() };
    ParameterLog log { fixture().parameter("VCOSync") };
    // The first click turns the switch on and the second turns it off. The log spans both, so one
    // gesture per click adds up to 2.
    for (const bool expected : { true, false })
    {
        EXPECT_TRUE(UndoSteps::beginsNewTransaction(fixture().undo(), [&] { rig.mouse.click(toggle, { 30, 15 }); }));
        EXPECT_EQ(fixture().parameter("VCOSync").getValue() >= 0.5f, expected);
    }
    EXPECT_EQ(log.gestureBegins.load(), 2);
    EXPECT_EQ(log.gestureEnds.load(), 2);
}

TEST_F(Attachments, AnUnchangedValueWritesAndSendsNothing)
{
    ButtonAttachment attachment { &fixture().parameter("VCOSync"), toggle, &fixture().undo() };
    ParameterLog sliderLog { fixture().parameter(id) }, switchLog { fixture().parameter("VCOSync") };

    // A slider value that differs in double precision but maps to the same 0..1 float.
    rig.slider.setValue(rig.slider.getValue() + 1.0e-12, juce::sendNotificationSync);
    // Called directly without toggling the button, so the attachment is told of a click while the
    // state still matches the parameter.
    attachment.buttonClicked(&toggle);
    attachment.refreshComponent();
    EXPECT_EQ(sliderLog.values.load(), 0);
    EXPECT_EQ(switchLog.values.load(), 0);
    EXPECT_EQ(switchLog.gestureBegins.load(), 0);
}

// A value component edited the way the pressure pads edit it.
struct ValueComponent : KV_CustomComponent
{
    void edit(float newValue)
    {
        value = newValue;
        // Calling the handler directly tells the listeners before edit returns, instead of on a
        // later message.
        handleAsyncUpdate();
    }
};

TEST_F(Attachments, AGUIAttachmentWritesWithoutAGestureOrAnUndoStepOfItsOwn)
{
    ValueComponent pad;
    GUIAttachment attachment { &fixture().parameter("VCFFreq"), pad };
    const auto& parameter = fixture().parameter("VCFFreq");
    EXPECT_EQ(pad.getName(), "VCFFreq");
    EXPECT_FLOAT_EQ(pad.value, fixture().plain("VCFFreq"));
    // The parameter's default is normalised, while the pad works in plain units, so it has to be
    // converted.
    EXPECT_FLOAT_EQ(pad.defaultValue, parameter.convertFrom0to1(parameter.getDefaultValue()));
    EXPECT_EQ(pad.range.start, parameter.getNormalisableRange().start);

    ParameterLog log { fixture().parameter("VCFFreq") };
    // The edit must reach the parameter in plain units but open no transaction and send no
    // gesture.
    EXPECT_FALSE(UndoSteps::beginsNewTransaction(fixture().undo(), [&] { pad.edit(1000.0f); }));
    EXPECT_NEAR(fixture().plain("VCFFreq"), 1000.0f, 0.5f);
    EXPECT_EQ(log.gestureBegins.load(), 0);

    // The opposite direction: a parameter change has to show up in the pad.
    fixture().setPlain("VCFFreq", 250.0f);
    EXPECT_NEAR(pad.value, 250.0f, 0.1f);
}
} // namespace
