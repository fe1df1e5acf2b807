#pragma once

#include "gui/toolkit/Morvex_Panel_With_Modded_Params.h"

// The controls of VCO 1 (index 0) or VCO 2 (index 1). So far the coarse tune, which moves in
// whole semitones with the stepped-tune modifier; the other controls are yet to come.
class Morvex_VCO_Panel : public Morvex_Panel_With_Modded_Params
{
public:
    Morvex_VCO_Panel(int index, juce::AudioProcessorValueTreeState& state, juce::AudioProcessorEditor& editor,
                     Morvex_XMod_Panel& xmodPanel);

    void resized() override;

    KV_ModdedComponentWrapper coarse;

private:
    const int index;
};
