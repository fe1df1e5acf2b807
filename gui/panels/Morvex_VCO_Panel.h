#pragma once

#include "gui/panels/SynthPanelTable.h"
#include "gui/toolkit/Morvex_Panel_With_Modded_Params.h"

class Morvex_XMod_Panel;

// The controls of VCO 1 (index 0) or VCO 2 (index 1): tuning, FM and pulse width. The two
// VCOs share one sync and one LFO-mode parameter, so VCO 1 shows only the LFO-mode switch
// and VCO 2 only the sync switch; the other stays unbound and hidden.
class Morvex_VCO_Panel : public Morvex_Panel_With_Modded_Params
{
public:
    Morvex_VCO_Panel(int index, juce::AudioProcessorValueTreeState& state, juce::AudioProcessorEditor& editor,
                     Morvex_XMod_Panel& xmodPanel);

    void resized() override;

    const int index;
    KV_ModdedComponentWrapper coarse, fine, fmLfoDepth, fmEnvDepth, pulseWidth, pwmDepth;
    KV_SwitchWrapper fmLfoShape, fmEnvSource, pwmSource;
    KV_OnOffSwitchWrapper sync, lfoMode;

private:
    SynthPanelTable table { *this };
};
