#pragma once

#include "gui/toolkit/GUIAttachment.h"
#include "gui/toolkit/SliderAttachment.h"

#include <juce_audio_processors/juce_audio_processors.h>

// Attachments whose edits never become undo steps. The parameter tree copies every change
// into its state through the undo manager on its next timer tick, which would fold these
// edits into the last undo step; these attachments store the new value in the state at
// once without the undo manager, so the tick finds nothing left to record.
class UndolessSliderAttachment : public SliderAttachment
{
public:
    UndolessSliderAttachment(juce::AudioProcessorValueTreeState& state, juce::RangedAudioParameter& parameter,
                             juce::Slider& slider);

    void sliderValueChanged(juce::Slider* slider) override;

private:
    juce::AudioProcessorValueTreeState& state;
    juce::RangedAudioParameter& parameter;
};

class UndolessGUIAttachment : public GUIAttachment
{
public:
    UndolessGUIAttachment(juce::AudioProcessorValueTreeState& state, juce::RangedAudioParameter& parameter,
                          KV_CustomComponent& component);

    void componentValueChanged(KV_CustomComponent* component) override;

private:
    juce::AudioProcessorValueTreeState& state;
    juce::RangedAudioParameter& parameter;
};
