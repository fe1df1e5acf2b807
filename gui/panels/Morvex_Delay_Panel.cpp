#include "gui/panels/Morvex_Delay_Panel.h"

#include "engine/parameters/ParameterIDs.h"
#include "engine/parameters/StateNodes.h"

Morvex_Delay_Panel::Morvex_Delay_Panel(juce::AudioProcessorValueTreeState& state, juce::AudioProcessorEditor& owner,
                                       Morvex_XMod_Panel& xmod, juce::ValueTree& processorData)
    : Morvex_Effect_Panel(state, owner, xmod, processorData, Constants::StateNodes::DelayLock,
                          ParameterIDs::getDelayParamIDs(),
                          { ParameterIDs::DelayState, PanelLayout::delay::onOff, PanelLayout::delay::lock, PanelLayout::delay::overlay })
{
}
