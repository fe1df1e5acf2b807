/*
 * Builds the seven envelope controls, binds them to the focused parameter's sub-parameters and
 * places them on the design canvas. The constructor first initialises each control with its suffix
 * and then attaches them together through updateAttachments. The clipboard export relies on that
 * same set of seven controls.
 */
#include "gui/panels/Morvex_XADSR_Panel.h"

#include "engine/parameters/ModulatorParameters.h"
#include "engine/parameters/ParameterIDs.h"
#include "gui/panels/PanelPlacement.h"
#include "gui/toolkit/LargeImages.h"
#include "resources/ImageFetch.h"

namespace Layout = PanelLayout::xmod;

Morvex_XADSR_Panel::Morvex_XADSR_Panel(juce::AudioProcessorValueTreeState& state, juce::AudioProcessorEditor& owner,
                                       const juce::String& focusedID)
    : Morvex_XMod_Panel_Base(state, owner, focusedID, Morvex_XMod_Parameter_Display::envelope),
      amount(Paths::fetchImage(LargeImages::effectsKnob)),
      velocity(Paths::fetchImage(LargeImages::effectsKnob)),
      attack(Paths::fetchImage("Slider Tops/Black slider top.png")),
      decay(Paths::fetchImage("Slider Tops/Black slider top.png")),
      sustainLevel(Paths::fetchImage("Slider Tops/Black slider top.png")),
      sustainTime(Paths::fetchImage("Slider Tops/Black slider top.png")),
      release(Paths::fetchImage("Slider Tops/Black slider top.png"))
{
    for (const auto& [knob, suffix] : std::initializer_list<std::pair<KV_XModComponentWrapper*, const juce::String*>> {
             { &amount, &ParameterIDs::EnvAmp }, { &velocity, &ParameterIDs::EnvVelocity } })
    {
        initialiseXModSlider(*knob, focusedParamID, *suffix);
        knob->slider.setSliderStyle(juce::Slider::RotaryVerticalDrag);
        knob->slider.setLookAndFeel(&smallKnobLookAndFeel);
    }
    initialiseXModSlider(attack, focusedParamID, ParameterIDs::EnvAttack);
    initialiseXModSlider(decay, focusedParamID, ParameterIDs::EnvDecay);
    initialiseXModSlider(sustainLevel, focusedParamID, ParameterIDs::EnvSustainLevel);
    initialiseXModSlider(sustainTime, focusedParamID, ParameterIDs::EnvSustainTime);
    initialiseXModSlider(release, focusedParamID, ParameterIDs::EnvRelease);
    // Sustain level is left out because it is the one slider of the five that sets a level and not
    // a time.
    for (auto* time : { &attack, &decay, &sustainTime, &release })
        time->slider.setIsTimebaseSlider(true, TimebaseProcessorParameterFloat::XAdsrEnvNotchList, true);

    // Comes after the initialising calls, since it binds the controls they set up. Being called
    // from a constructor, it would not reach an override in a class derived from this one.
    updateAttachments();
    // The read-out reaches down to canvas y 105 while the sliders start at 80, so it has to lie in
    // front of them. The false keeps it from taking keyboard focus.
    readOut.toFront(false);
}

int Morvex_XADSR_Panel::writeStateToClipboard(XModEntries& entries, int first)
{
    writeControlsToClipboard(entries, first);
    // Seven is the number of controls initialised above and must change with them: starting at 7,
    // the entries fill 7 to 13 and the answer is 14.
    return first + 7;
}

void Morvex_XADSR_Panel::resized()
{
    placeOnCanvas(*this, editor, readOut, Layout::envReadOut);
    const std::pair<KV_XModComponentWrapper*, PanelLayout::Rect> placed[] = {
        { &amount, Layout::amount },     { &velocity, Layout::velocity },       { &attack, Layout::attack },
        { &decay, Layout::decay },       { &sustainLevel, Layout::sustain },    { &sustainTime, Layout::sustainTime },
        { &release, Layout::release },
    };
    for (const auto& [control, bounds] : placed)
        placeOnCanvas(*this, editor, control->slider, bounds);
}
