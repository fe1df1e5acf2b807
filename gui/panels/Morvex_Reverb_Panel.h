#pragma once

#include "gui/panels/Morvex_Effect_Panel.h"
#include "gui/toolkit/KVJuce_PopupDisplay.h"

// The reverb panel: seven knobs, the on/off and lock switches and the preset display, which
// shows the processor's "ReverbPreset" (0 to 4) as 1 to 5 and writes the user's choice back.
class Morvex_Reverb_Panel : public Morvex_Effect_Panel
{
public:
    Morvex_Reverb_Panel(juce::AudioProcessorValueTreeState& state, juce::AudioProcessorEditor& editor,
                        Morvex_XMod_Panel& xmodPanel, juce::ValueTree& processorData);

    void resized() override;
    void transformChanged(juce::AffineTransform transform) override;

    KV_ModdedComponentWrapper size;
    KV_ModdedComponentWrapper damping;
    KV_ModdedComponentWrapper decay;
    KV_ModdedComponentWrapper predelay;
    KV_ModdedComponentWrapper modFrequency;
    KV_ModdedComponentWrapper modDepth;
    KV_ModdedComponentWrapper mix;
    KVJuce_ReverbPresetDisplay presetDisplay;

protected:
    void processorDataChanged(const juce::Identifier& property, double value) override;

private:
    void presetChosen();
    // Size and pre-delay have no XMod: no focus, no glow.
    void initialisePlainKnob(KV_ModdedComponentWrapper& knob, const juce::String& id);
};
