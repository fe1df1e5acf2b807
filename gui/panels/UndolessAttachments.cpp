/*
 * Lets the base attachments handle each edit, then writes the parameter's resulting value straight
 * into its state node with no undo manager.
 */
#include "gui/panels/UndolessAttachments.h"

namespace
{
void storeWithoutUndo(juce::AudioProcessorValueTreeState& state, juce::RangedAudioParameter& parameter)
{
    // A parameter without a node in the state is skipped. The node holds plain units, so a
    // normalised 0.5 on a linear 0 to 10 range is stored as 5.
    auto node = state.state.getChildWithProperty("id", parameter.getParameterID());
    if (node.isValid())
        node.setProperty("value", parameter.convertFrom0to1(parameter.getValue()), nullptr);
}
} // namespace

UndolessSliderAttachment::UndolessSliderAttachment(juce::AudioProcessorValueTreeState& s,
                                                   juce::RangedAudioParameter& p, juce::Slider& control)
    : SliderAttachment(&p, control, nullptr, false, true), state(s), parameter(p)
{
}

void UndolessSliderAttachment::sliderValueChanged(juce::Slider* control)
{
    // Must come first: the store reads the value back from the parameter, and would otherwise save
    // the one from before the edit.
    SliderAttachment::sliderValueChanged(control);
    storeWithoutUndo(state, parameter);
}

UndolessGUIAttachment::UndolessGUIAttachment(juce::AudioProcessorValueTreeState& s, juce::RangedAudioParameter& p,
                                             KV_CustomComponent& control)
    : GUIAttachment(&p, control), state(s), parameter(p)
{
}

void UndolessGUIAttachment::componentValueChanged(KV_CustomComponent* control)
{
    GUIAttachment::componentValueChanged(control);
    storeWithoutUndo(state, parameter);
}
