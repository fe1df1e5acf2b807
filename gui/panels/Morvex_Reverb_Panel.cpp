#include "gui/panels/Morvex_Reverb_Panel.h"

#include "engine/parameters/ParameterIDs.h"
#include "engine/parameters/StateNodes.h"
#include "gui/panels/PanelPlacement.h"

namespace Nodes = Constants::StateNodes;

Morvex_Reverb_Panel::Morvex_Reverb_Panel(juce::AudioProcessorValueTreeState& state, juce::AudioProcessorEditor& owner,
                                         Morvex_XMod_Panel& xmod, juce::ValueTree& processorData)
    : Morvex_Effect_Panel(state, owner, xmod, processorData, Nodes::ReverbLock, ParameterIDs::getReverbParamIDs(),
                          { ParameterIDs::ReverbState, PanelLayout::reverb::onOff, PanelLayout::reverb::lock,
                            PanelLayout::reverb::overlay })
{
    presetDisplay.setName(Nodes::CurrentReverbPreset.toString());
    presetDisplay.setRange(1.0, 5.0, 1.0);
    // Shown, not edited, until the panel's preset choice comes.
    presetDisplay.setInterceptsMouseClicks(false, false);
    addAndMakeVisible(presetDisplay);
    presetDisplay.setValue(static_cast<int>(processorData[Nodes::CurrentReverbPreset]) + 1, juce::dontSendNotification);
}

void Morvex_Reverb_Panel::resized()
{
    Morvex_Effect_Panel::resized();
    placeOnCanvas(*this, editor, presetDisplay, PanelLayout::reverb::preset);
}
