#include "gui/panels/Morvex_VCO_Panel.h"

#include "engine/parameters/ParameterIDs.h"
#include "gui/panels/PanelPlacement.h"

Morvex_VCO_Panel::Morvex_VCO_Panel(int vcoIndex, juce::AudioProcessorValueTreeState& state,
                                   juce::AudioProcessorEditor& owner, Morvex_XMod_Panel& xmod)
    : Morvex_Panel_With_Modded_Params(state, owner, xmod), index(vcoIndex)
{
    initialiseSlider(coarse, index == 0 ? ParameterIDs::VCO1FreqCoarse : ParameterIDs::VCO2FreqCoarse);
    coarse.slider.discreteEditsEnabled = true;
}

void Morvex_VCO_Panel::resized()
{
    placeOnCanvas(*this, editor, coarse.slider, index == 0 ? PanelLayout::vco1::coarse : PanelLayout::vco2::coarse);
}
