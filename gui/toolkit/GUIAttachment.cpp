/*
 * Loads range, default and current value from the parameter into the component, then listens for
 * edits. The parameter works in 0 to 1 and the component in real units, so values are converted on
 * the way in and back.
 */
#include "gui/toolkit/GUIAttachment.h"

GUIAttachment::GUIAttachment(juce::RangedAudioParameter* linked, KV_CustomComponent& control, juce::UndoManager*,
                             bool)
    : component(control), attachment(*linked, [this](float value) { setValue(value); }, nullptr), parameter(linked)
{
    component.setName(parameter->getParameterID());
    // Set before the two values below, which are converted through it.
    component.range = parameter->getNormalisableRange();
    component.defaultValue = component.range.convertFrom0to1(parameter->getDefaultValue());
    component.value = component.range.convertFrom0to1(parameter->getValue());
    component.removeListener(this);
    component.addListener(this);
}

GUIAttachment::~GUIAttachment()
{
    component.removeListener(this);
}

void GUIAttachment::componentValueChanged(KV_CustomComponent*)
{
    attachment.writeIfChanged(parameter->convertTo0to1(component.value));
}

void GUIAttachment::setValue(float value)
{
    component.value = value;
}
