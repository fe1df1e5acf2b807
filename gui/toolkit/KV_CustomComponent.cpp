/*
 * Passes a value change to the listeners, stopping if one of them deletes the component.
 */
#include "gui/toolkit/KV_CustomComponent.h"

void KV_CustomComponent::handleAsyncUpdate()
{
    const juce::Component::BailOutChecker checker(this);
    listeners.callChecked(checker, [this](Listener& l) { l.componentValueChanged(this); });
}
