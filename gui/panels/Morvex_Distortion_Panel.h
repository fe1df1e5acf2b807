#pragma once

#include "gui/panels/Morvex_Effect_Panel.h"

// The distortion panel: drive and tone knobs, the on/off and lock switches. The distortion
// type has no control; it is locked with the rest.
class Morvex_Distortion_Panel : public Morvex_Effect_Panel
{
public:
    Morvex_Distortion_Panel(juce::AudioProcessorValueTreeState& state, juce::AudioProcessorEditor& editor,
                            Morvex_XMod_Panel& xmodPanel, juce::ValueTree& processorData);

    void resized() override;

    KV_ModdedComponentWrapper drive;
    KV_ModdedComponentWrapper tone;
};
