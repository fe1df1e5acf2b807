#pragma once

#include "gui/panels/Morvex_FilterType_Switch.h"
#include "gui/panels/SynthPanelTable.h"
#include "gui/toolkit/Morvex_Panel_With_Modded_Params.h"

class Morvex_XMod_Panel;

// The mixer levels of the four sources, the filter with its model switch and the high-pass
// filter, and the VCA. Filter model changes stay out of the undo history.
class Morvex_Mixer_Filter_Panel : public Morvex_Panel_With_Modded_Params
{
public:
    Morvex_Mixer_Filter_Panel(juce::AudioProcessorValueTreeState& state, juce::AudioProcessorEditor& editor,
                              Morvex_XMod_Panel& xmodPanel);

    void resized() override;
    // The filter switch's faces of the skin.
    void skinChanged(StyleSheet2::Skin skin) override;

    KV_ModdedComponentWrapper cutoff, resonance, highPass, vcaGain, noiseLevel, subLevel, vco1Level, vco2Level,
        keyTracking, lfoDepth, envDepth, vcaEnvAmount;
    Morvex_FilterType_Switch filterType;
    KV_SwitchWrapper ringMod, subShape, vco1Shape, vco2Shape, keyTrackSwitch, lfoSource, envSource, vcaSource;

private:
    SynthPanelTable table { *this };
};
