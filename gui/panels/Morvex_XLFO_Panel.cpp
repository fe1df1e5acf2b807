/*
 * Runs the six LFO sliders and the row of wave switches for the focused parameter. The sliders are
 * bound by the base class, but the shape has no attachment: a click writes the shape parameter,
 * and a listener on that parameter lights the matching switch. Clicks and changes from elsewhere
 * therefore end in the same place. When the focus moves, updateAttachments rebinds the sliders,
 * moves the listener and reshapes the rate slider's travel, in that order.
 */
#include "gui/panels/Morvex_XLFO_Panel.h"

#include "engine/parameters/ModulatorParameters.h"
#include "engine/parameters/ParameterIDs.h"
#include "gui/panels/PanelPlacement.h"
#include "resources/ImageFetch.h"

#include <cmath>

namespace Layout = PanelLayout::xmod;

Morvex_XLFO_Panel::Morvex_XLFO_Panel(juce::AudioProcessorValueTreeState& state, juce::AudioProcessorEditor& owner,
                                     const juce::String& focusedID)
    : Morvex_XMod_Panel_Base(state, owner, focusedID, Morvex_XMod_Parameter_Display::lfo),
      depth(Paths::fetchImage("Slider Tops/Black slider top.png")),
      rate(Paths::fetchImage("Slider Tops/Black slider top.png")),
      fadeIn(Paths::fetchImage("Slider Tops/Black slider top.png")),
      sampleHold(Paths::fetchImage("Slider Tops/Black slider top.png")),
      smoothing(Paths::fetchImage("Slider Tops/Black slider top.png")),
      resync(Paths::fetchImage("Slider Tops/Black slider top.png"))
{
    // The looks must exist before initialiseLfoWaveSwitches hands out bare pointers to them. The
    // index is cast straight to the LFO type, so the switches stand in the order of that enum.
    for (int shape = 0; shape < numShapes; ++shape)
        waveLooks[static_cast<size_t>(shape)] =
            std::make_unique<WaveformToggleButtonLookAndFeel>(static_cast<dsp::LfoModule::Type>(shape));

    initialiseXModSlider(depth, focusedParamID, ParameterIDs::LfoDepth);
    initialiseXModSlider(rate, focusedParamID, ParameterIDs::LfoRate);
    rate.slider.setIsTimebaseSlider(true, TimebaseProcessorParameterFloat::XLfoPeriodNotchList, true);
    initialiseXModSlider(fadeIn, focusedParamID, ParameterIDs::LfoFadeIn);
    fadeIn.slider.setIsTimebaseSlider(true, TimebaseProcessorParameterFloat::XLfoDelayNotchList, true);
    initialiseXModSlider(sampleHold, focusedParamID, ParameterIDs::LfoSampleHold);
    initialiseXModSlider(smoothing, focusedParamID, ParameterIDs::LfoSmoothing);
    initialiseXModSlider(resync, focusedParamID, ParameterIDs::LfoResync);
    initialiseLfoWaveSwitches();

    // Needs the sliders and switches ready, since it binds the first and lights one of the second.
    // Named in full because a virtual call in a constructor goes no further than this class.
    Morvex_XLFO_Panel::updateAttachments();
    readOut.toFront(false);
}

Morvex_XLFO_Panel::~Morvex_XLFO_Panel()
{
    for (auto& waveSwitch : waveSwitches)
        waveSwitch.button.setLookAndFeel(nullptr);
    // The listener is declared before the switches and so is destroyed after them; detaching it
    // here keeps its callback from reaching buttons that are gone.
    shapeListener.attachToValueTreeParameter(nullptr, {}, false);
}

void Morvex_XLFO_Panel::initialiseLfoWaveSwitches()
{
    for (int shape = 0; shape < numShapes; ++shape)
    {
        auto& waveSwitch = waveSwitches[static_cast<size_t>(shape)];
        addAndMakeVisible(waveSwitch.button);
        waveSwitch.button.setLookAndFeel(waveLooks[static_cast<size_t>(shape)].get());
        waveSwitch.button.setName(focusedParamID);
        waveSwitch.setIndex(shape);
        waveSwitch.setClickCallback([this](int index) { waveSwitchClicked(index); });
    }
}

juce::RangedAudioParameter* Morvex_XLFO_Panel::shapeParameter() const
{
    // Looked up afresh on each call because the focus moves; null when the focused parameter has
    // no shape.
    return valueTreeState.getParameter(focusedParamID + ParameterIDs::LfoShape);
}

void Morvex_XLFO_Panel::waveSwitchClicked(int shape)
{
    auto* parameter = shapeParameter();
    if (parameter == nullptr)
        return;
    // Its own undo step, as every control's gesture is.
    if (auto* undo = valueTreeState.undoManager)
        undo->beginNewTransaction();
    const auto normalised = parameter->convertTo0to1(static_cast<float>(shape));
    parameter->beginChangeGesture();
    parameter->setValue(normalised);
    // Listeners are told the value read back, not the one asked for, so they hear the truth if the
    // parameter kept its old value. The switch is lit through this message too, not by the click.
    parameter->sendValueChangedMessageToListeners(parameter->getValue());
    parameter->endChangeGesture();
}

void Morvex_XLFO_Panel::lightWaveSwitch(float shape)
{
    const auto lit = static_cast<int>(shape);
    // Every switch is set, so at most one stays lit; a shape outside 0 to 9 lights none. No
    // notification is sent, so lighting a switch does not pass for a press.
    for (auto& waveSwitch : waveSwitches)
        waveSwitch.button.setToggleState(waveSwitch.getIndex() == lit, juce::dontSendNotification);
}

void Morvex_XLFO_Panel::updateAttachments()
{
    // The base goes first: its attachments give the rate slider the range that centreRateTravel
    // reads.
    Morvex_XMod_Panel_Base::updateAttachments();
    shapeListener.attachToValueTreeParameter(shapeParameter(), [this](float shape) { lightWaveSwitch(shape); }, true);
    centreRateTravel();
}

// The range the attachment gives follows the parameter's own curve through conversion
// functions, which ignore a skew; a plain power curve over the same ends lets the skew work.
void Morvex_XLFO_Panel::centreRateTravel()
{
    auto& slider = rate.slider;
    const auto start = slider.getMinimum(), end = slider.getMaximum();
    // Solves ((1 - start) / (end - start)) ^ skew = 0.5 for the skew. From 0 to 16 that is
    // log(0.5) / log(1/16) = 0.25, and 1/16 to the power 0.25 is indeed 0.5. The value 1.0 must
    // lie strictly between the ends, or the logarithm or the division breaks down.
    const auto skew = std::log(0.5) / std::log((1.0 - start) / (end - start));
    slider.setNormalisableRange(juce::NormalisableRange<double>(start, end, slider.getInterval(), skew, false));
}

int Morvex_XLFO_Panel::writeStateToClipboard(XModEntries& entries, int first)
{
    const auto next = writeControlsToClipboard(entries, first);
    auto* shape = shapeParameter();
    // The shape is no slider, so it is added by hand behind the six: from slot 0 it lands in slot
    // 6 and 7 is returned. The value is normalised, and a missing parameter is stored as 0.
    entries[static_cast<size_t>(next)] = { ParameterIDs::LfoShape, shape != nullptr ? shape->getValue() : 0.0f };
    return first + 7;
}

void Morvex_XLFO_Panel::skinChanged(StyleSheet2::Skin skin)
{
    for (auto& look : waveLooks)
        look->setSkin(skin);
    Morvex_XMod_Panel_Base::skinChanged(skin);
}

void Morvex_XLFO_Panel::resized()
{
    placeOnCanvas(*this, editor, readOut, Layout::lfoReadOut);
    const std::pair<KV_XModComponentWrapper*, PanelLayout::Rect> sliders[] = {
        { &depth, Layout::depth },           { &rate, Layout::rate },           { &fadeIn, Layout::fadeIn },
        { &sampleHold, Layout::sampleHold }, { &smoothing, Layout::smooth }, { &resync, Layout::resync },
    };
    for (const auto& [control, bounds] : sliders)
        placeOnCanvas(*this, editor, control->slider, bounds);
    // The places are taken by shape number, so the layout must list them in the same order as the
    // switches.
    for (int shape = 0; shape < numShapes; ++shape)
        placeOnCanvas(*this, editor, waveSwitches[static_cast<size_t>(shape)].button, Layout::waves[shape]);
}
