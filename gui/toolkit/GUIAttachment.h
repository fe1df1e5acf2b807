#pragma once

#include "gui/toolkit/KV_CustomComponent.h"
#include "gui/toolkit/ParameterLink.h"

// Binds a KV_CustomComponent to a host parameter both ways, with no gestures and no undo
// steps: the component's value changes write the parameter, parameter changes set the value.
class GUIAttachment : public KV_CustomComponent::Listener
{
public:
    GUIAttachment(juce::RangedAudioParameter* parameter, KV_CustomComponent& component,
                  juce::UndoManager* undoManager = nullptr, bool unused = true);
    ~GUIAttachment() override;

    void componentValueChanged(KV_CustomComponent*) override;
    // The parameter changed; value in its own units. Repainting is the component's own affair.
    virtual void setValue(float value);

    KV_CustomComponent& component;

private:
    ParameterLink attachment;
    juce::RangedAudioParameter* const parameter;

    JUCE_DECLARE_NON_COPYABLE(GUIAttachment)
};
