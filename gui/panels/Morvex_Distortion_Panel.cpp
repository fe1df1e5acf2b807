#include "gui/panels/Morvex_Distortion_Panel.h"

#include "engine/parameters/ParameterIDs.h"
#include "engine/parameters/StateNodes.h"

Morvex_Distortion_Panel::Morvex_Distortion_Panel(juce::AudioProcessorValueTreeState& state, juce::AudioProcessorEditor& owner,
                                       Morvex_XMod_Panel& xmod, juce::ValueTree& processorData)
    : Morvex_Effect_Panel(state, owner, xmod, processorData, Constants::StateNodes::DistortionLock,
                          juce::StringArray { ParameterIDs::DistortionGain, ParameterIDs::DistortionState, ParameterIDs::DistortionTone, ParameterIDs::DistortionType },
                          { ParameterIDs::DistortionState, PanelLayout::distortion::onOff, PanelLayout::distortion::lock, PanelLayout::distortion::overlay })
{
}
