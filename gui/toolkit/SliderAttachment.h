#pragma once

#include "gui/toolkit/ParameterLink.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Binds a slider, knob or value display to a host parameter both ways: the slider follows
// the parameter (not while the parameter is locked), edits reach the parameter, and each
// drag is one undo step and one host gesture. While `enabled` is false neither direction
// acts, though drags still make their gesture.
class SliderAttachment : public juce::Slider::Listener
{
public:
    SliderAttachment(juce::RangedAudioParameter* parameter, juce::Slider& slider, juce::UndoManager* undoManager,
                     bool startAtDefault, bool enabled);
    ~SliderAttachment() override;

    void sliderValueChanged(juce::Slider*) override;
    void sliderDragStarted(juce::Slider*) override;
    void sliderDragEnded(juce::Slider*) override;
    // The parameter changed; value in its own units.
    virtual void setValue(float value);
    // Sets the slider from the parameter, lock or not.
    virtual void refreshComponent();

    juce::Slider& slider;

private:
    ParameterLink attachment;
    juce::RangedAudioParameter* const parameter;

public:
    bool enabled;

    JUCE_DECLARE_NON_COPYABLE(SliderAttachment)
};
