#pragma once

#include "gui/panels/Morvex_Effect_Panel.h"
#include "gui/toolkit/KVJuce_Display.h"

// The reverb panel: its on/off and lock switches and the preset display, which shows the
// processor's "ReverbPreset" (0 to 4) as 1 to 5; its knobs are yet to come.
class Morvex_Reverb_Panel : public Morvex_Effect_Panel
{
public:
    Morvex_Reverb_Panel(juce::AudioProcessorValueTreeState& state, juce::AudioProcessorEditor& editor,
                        Morvex_XMod_Panel& xmodPanel, juce::ValueTree& processorData);

    void resized() override;

    KVJuce_Display presetDisplay;
};
