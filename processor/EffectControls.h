#pragma once

#include "engine/dsp/ReverbPresets.h"

#include <juce_audio_processors/juce_audio_processors.h>

// Carries out the effect switches kept in "processor_data": the three lock switches
// ("DelayLock", "ReverbLock", "DistortionLock") lock an effect's parameters with their
// XMod sub-parameters, and "ReverbPreset" writes one of the five reverb presets. A
// restored "processor_data" re-applies the locks, not the preset.
class EffectControls : private juce::ValueTree::Listener
{
public:
    // Listens to the very tree object given, so replacing its content by assignment
    // re-applies the locks. Build it once the tree holds its defaults.
    EffectControls(juce::AudioProcessorValueTreeState& parameters, juce::ValueTree& processorData);
    ~EffectControls() override;

    // The parameters a lock switch covers, in locking order; empty for other keys.
    static juce::StringArray getLockedParameterIDs(const juce::Identifier& lockKey);

    // Writes preset 0..4 to the reverb's unlocked parameters; other indices do nothing.
    void applyReverbPreset(int index);

private:
    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;
    void valueTreeRedirected(juce::ValueTree& tree) override;
    void applyLock(const juce::Identifier& lockKey);

    juce::AudioProcessorValueTreeState& parameters;
    juce::ValueTree& processorData;
    const std::array<juce::ValueTree, ReverbPresets::count> reverbPresets;
};
