/*
 * Carries clicks to the parameter and parameter changes back to the button. Clicks pass through
 * buttonClicked as one gesture, while setValue updates the button silently so that a followed
 * change is not sent back as an edit.
 */
#include "gui/toolkit/ButtonAttachment.h"

ButtonAttachment::ButtonAttachment(juce::RangedAudioParameter* linked, juce::Button& control,
                                   juce::UndoManager* undo, bool)
    : button(control), attachment(*linked, [this](float value) { setValue(value); }, undo), parameter(linked)
{
    button.setName(parameter->getParameterID());
    // Set before listening starts, so the initial state is not taken for a click.
    button.setToggleState(parameter->getValue() >= 0.5f, juce::dontSendNotification);
    button.addListener(this);
}

ButtonAttachment::~ButtonAttachment()
{
    button.removeListener(this);
}

void ButtonAttachment::buttonClicked(juce::Button*)
{
    if (! enabled)
        return;

    const float normalised = parameter->convertTo0to1(button.getToggleState() ? 1.0f : 0.0f);
    // Also ends the round trip from refreshComponent, whose notification arrives here with the
    // value the parameter already has.
    if (! attachment.differsFromParameter(normalised))
        return;

    attachment.beginGesture();
    parameter->setValueNotifyingHost(normalised);
    attachment.endGesture();
}

void ButtonAttachment::setValue(float value)
{
    if (enabled && ! attachment.isParameterLocked())
        button.setToggleState(value >= 0.5f, juce::dontSendNotification);
}

void ButtonAttachment::refreshComponent()
{
    if (enabled)
        button.setToggleState(parameter->getValue() >= 0.5f, juce::sendNotificationSync);
}
