/*
 * Adds two knobs to the shared effect panel and gives it the four parameter IDs that belong to the
 * distortion lock, with the places of the switches and the overlay. The base class handles the
 * lock from there on.
 */
#include "gui/panels/Morvex_Distortion_Panel.h"

#include "engine/parameters/ParameterIDs.h"
#include "engine/parameters/StateNodes.h"
#include "gui/panels/PanelPlacement.h"

namespace Place = PanelLayout::distortion;

Morvex_Distortion_Panel::Morvex_Distortion_Panel(juce::AudioProcessorValueTreeState& state,
                                                 juce::AudioProcessorEditor& owner, Morvex_XMod_Panel& xmod,
                                                 juce::ValueTree& processorData)
    : Morvex_Effect_Panel(state, owner, xmod, processorData, Constants::StateNodes::DistortionLock,
                          { ParameterIDs::DistortionGain, ParameterIDs::DistortionState, ParameterIDs::DistortionTone,
                            ParameterIDs::DistortionType },
                          { ParameterIDs::DistortionState, Place::onOff, Place::lock, Place::overlay })
{
    initialiseModulatableKnob(drive, ParameterIDs::DistortionGain);
    initialiseModulatableKnob(tone, ParameterIDs::DistortionTone);
    // Stays the last call: later children lie on top, and the overlay has to cover both knobs to
    // take their clicks.
    addEffectSwitchesAndOverlay();
}

void Morvex_Distortion_Panel::resized()
{
    placeOnCanvas(*this, editor, drive.slider, Place::drive);
    placeOnCanvas(*this, editor, tone.slider, Place::tone);
    Morvex_Effect_Panel::resized();
}
