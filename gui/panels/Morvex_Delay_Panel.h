#pragma once

#include "gui/panels/Morvex_Effect_Panel.h"

// The delay panel: its on/off and lock switches over the section background; its knobs are yet
// to come.
class Morvex_Delay_Panel : public Morvex_Effect_Panel
{
public:
    Morvex_Delay_Panel(juce::AudioProcessorValueTreeState& state, juce::AudioProcessorEditor& editor,
                       Morvex_XMod_Panel& xmodPanel, juce::ValueTree& processorData);
};
