#pragma once

#include "gui/panels/SynthPanelTable.h"
#include "gui/toolkit/AsyncAudioParameterListener.h"
#include "gui/toolkit/Morvex_Panel_With_Modded_Params.h"

class Morvex_XMod_Panel;

// The voice LFO (rate, sync, retrigger) and the sample and hold (two source levels and
// switches, trigger source, output lag). While LFO sync is on the rate slider snaps to the
// tempo notches, and switching sync on moves the rate to the nearest notch at once.
class Morvex_SampleHold_LFO_Panel : public Morvex_Panel_With_Modded_Params
{
public:
    Morvex_SampleHold_LFO_Panel(juce::AudioProcessorValueTreeState& state, juce::AudioProcessorEditor& editor,
                                Morvex_XMod_Panel& xmodPanel);

    void resized() override;

    KV_ModdedComponentWrapper rate, level1, level2, outputLag;
    Kelvane::AsyncAudioParameterListener syncListener;
    KV_OnOffSwitchWrapper sync, retrigger;
    KV_SwitchWrapper source1, source2, triggerSource;

private:
    void syncChanged(float sync);

    SynthPanelTable table { *this };
};
