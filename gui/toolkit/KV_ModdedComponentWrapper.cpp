/*
 * Ties one slider to its parameter and keeps its macro marks and glow in step with the modulation
 * aimed at it. The slider's name must hold the parameter ID before the macro and XMod listeners
 * are bound, since both bindings read it; swapAttachment writes it there. From then on the
 * listeners' callbacks write into the slider's fields and repaint it, the two XMod callbacks
 * meeting in updateGlow.
 */
#include "gui/toolkit/KV_ModdedComponentWrapper.h"

#include "engine/parameters/KV_MacroProcessorParameter.h"
#include "engine/parameters/ParameterIDs.h"
#include "gui/toolkit/DecibelText.h"

#include <cmath>

KV_ModdedComponentWrapper::KV_ModdedComponentWrapper() : KV_ModdedComponentWrapper(juce::Image()) {}

KV_ModdedComponentWrapper::KV_ModdedComponentWrapper(juce::Image sliderTop) : slider(std::move(sliderTop)) {}

void KV_ModdedComponentWrapper::swapAttachment(juce::AudioProcessorValueTreeState& state, const juce::String& newID)
{
    slider.setName(newID);
    auto* parameter = state.getParameter(newID);
    jassert(parameter != nullptr); // every ID a panel passes names a parameter
    // An unknown ID leaves the slider without an attachment, though already renamed. Otherwise the
    // new attachment is built before the assignment destroys the old one, so both exist for a
    // moment.
    attachment = parameter != nullptr
                     ? std::make_unique<SliderAttachment>(parameter, slider, state.undoManager, false, true)
                     : nullptr;
}

void KV_ModdedComponentWrapper::initialiseListener(int macroIndex, juce::ValueTree& mappingTree)
{
    auto& listener = macroListeners[static_cast<size_t>(macroIndex)];
    listener.paramID = slider.getName();
    listener.attachToValueTree(mappingTree);
    // Capturing this relies on the wrapper staying at one address, which holds because it can be
    // neither copied nor moved.
    listener.callback = [this, macroIndex](float amount, bool assigned) {
        slider.isAssignedToMacro[static_cast<size_t>(macroIndex)] = assigned;
        slider.macroAmounts[static_cast<size_t>(macroIndex)] = amount;
        slider.repaint();
    };
    // Has to follow the callback's assignment, as the callback is what carries the amount and the
    // assigned flag into the slider.
    listener.deliverState();
}

void KV_ModdedComponentWrapper::setMacroListeners(juce::AudioProcessorValueTreeState& state)
{
    // The order sets the macro index: Macro1 feeds slot 0, Macro4 slot 3. An ID that yields no
    // macro parameter is skipped and its listener stays unbound.
    const juce::String* ids[] = { &ParameterIDs::Macro1, &ParameterIDs::Macro2, &ParameterIDs::Macro3,
                                  &ParameterIDs::Macro4 };
    for (int i = 0; i < 4; ++i)
        if (auto* macro = dynamic_cast<KV_MacroProcessorParameter*>(state.getParameter(*ids[i])))
            initialiseListener(i, macro->getMappingTree());
}

void KV_ModdedComponentWrapper::setXModParamListeners(juce::AudioProcessorValueTreeState& state)
{
    const auto name = slider.getName();
    lfoDepthListener.attachToValueTreeParameter(state.getParameter(name + ParameterIDs::LfoDepth),
                                                [this](float depth) {
                                                    slider.lfoDepth = depth;
                                                    updateGlow();
                                                },
                                                true);
    envAmpListener.attachToValueTreeParameter(state.getParameter(name + ParameterIDs::EnvAmp),
                                              [this](float envelope) {
                                                  // The sign is dropped so that a negative envelope
                                                  // amount adds to the glow instead of cancelling the
                                                  // LFO depth: 0.3 with -0.4 glows at 0.7.
                                                  slider.envelopeAmount = std::abs(envelope);
                                                  updateGlow();
                                              },
                                              true);
    slider.isModulatable = true;
}

void KV_ModdedComponentWrapper::updateGlow()
{
    // Two strong sources can add up to more than full glow, so 0.8 and 0.5 are held at 1.
    slider.setGlowAmount(juce::jlimit(0.0f, 1.0f, slider.lfoDepth + slider.envelopeAmount));
    slider.repaint();
}

void KV_ModdedComponentWrapper::setIsDecibelSlider(bool isDecibel)
{
    if (! isDecibel)
    {
        slider.textFromValueFunction = nullptr;
        slider.valueFromTextFunction = nullptr;
        return;
    }
    slider.textFromValueFunction = [](double gain) { return DecibelText::fromGain(gain); };
    // A typed text that reads as no number or as plus infinity leaves the value alone.
    slider.valueFromTextFunction = [this](const juce::String& text) {
        const double gain = DecibelText::toGain(text);
        return std::isfinite(gain) ? gain : slider.getValue();
    };
}
