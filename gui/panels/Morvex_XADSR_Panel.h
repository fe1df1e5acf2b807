#pragma once

#include "gui/panels/Morvex_XMod_Panel_Base.h"

// The XMod editor's envelope half: amount and velocity knobs and the attack, decay, sustain
// level, sustain time and release sliders of the focused parameter's envelope.
class Morvex_XADSR_Panel : public Morvex_XMod_Panel_Base
{
public:
    Morvex_XADSR_Panel(juce::AudioProcessorValueTreeState& state, juce::AudioProcessorEditor& editor,
                       const juce::String& focusedParamID);

    void resized() override;
    int writeStateToClipboard(XModEntries& entries, int first) override;

private:
    KV_XModComponentWrapper amount, velocity, attack, decay, sustainLevel, sustainTime, release;
};
