#pragma once

#include "gui/toolkit/Morvex_GUI_Base.h"
#include "gui/toolkit/XModFocusTarget.h"

// The base of the panels whose controls are modulatable: a drag starting on a control focuses
// the XMod editor on its parameter, and the control glows with its XMod depth.
class Morvex_Panel_With_Modded_Params : public Morvex_GUI_Base
{
public:
    Morvex_Panel_With_Modded_Params(juce::AudioProcessorValueTreeState& state, juce::AudioProcessorEditor& editor,
                                    XModFocusTarget& xmodPanel);

    void initialiseSlider(KV_ModdedComponentWrapper& wrapper, const juce::String& id) override;
    // The same as a rotary vertical-drag knob with the small knob's look.
    virtual void initialiseModulatableKnob(KV_ModdedComponentWrapper& wrapper, juce::String id);

    XModFocusTarget& xmodPanel;

private:
    void bindToXModPanel(KV_ModdedComponentWrapper& wrapper);
};
