#pragma once

#include "gui/toolkit/ParameterLink.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Binds a toggle switch to a host parameter both ways: the switch is on from 0.5 of the
// parameter's range, follows it while it is not locked, and each click that changes the
// value is one complete gesture and one undo step.
class ButtonAttachment : public juce::Button::Listener
{
public:
    ButtonAttachment(juce::RangedAudioParameter* parameter, juce::Button& button, juce::UndoManager* undoManager,
                     bool unused = true);
    ~ButtonAttachment() override;

    void buttonClicked(juce::Button*) override;
    // The parameter changed; value in its own units.
    virtual void setValue(float value);
    // Sets the switch from the parameter, lock or not, notifying as a click would.
    virtual void refreshComponent();

    juce::Button& button;

private:
    ParameterLink attachment;
    juce::RangedAudioParameter* const parameter;

public:
    const bool enabled = true;

    JUCE_DECLARE_NON_COPYABLE(ButtonAttachment)
};
