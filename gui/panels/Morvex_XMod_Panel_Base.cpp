/*
 * Wires the controls of a sub-panel to the parameters of whichever parent is in focus.
 * initialiseXModSlider() binds a control once and lists it in controls; afterwards
 * updateAttachments() re-binds that list, and writeControlsToClipboard() reads it in the same
 * order.
 */
#include "gui/panels/Morvex_XMod_Panel_Base.h"

#include "engine/parameters/ParameterIDs.h"

Morvex_XMod_Panel_Base::Morvex_XMod_Panel_Base(juce::AudioProcessorValueTreeState& state,
                                               juce::AudioProcessorEditor& owner, const juce::String& focusedID,
                                               Morvex_XMod_Parameter_Display::XModType type)
    : Morvex_GUI_Base(state, owner), focusedParamID(focusedID), readOut(state, type)
{
    addAndMakeVisible(readOut);
}

void Morvex_XMod_Panel_Base::initialiseXModSlider(KV_XModComponentWrapper& wrapper, const juce::String& parentId,
                                                  juce::String suffix)
{
    auto& slider = wrapper.slider;
    addAndMakeVisible(slider);
    wrapper.suffix = std::move(suffix);
    slider.setTreeState(valueTreeState);
    wrapper.swapAttachment(valueTreeState, parentId);
    if (midiCCManager != nullptr)
        slider.setMidiCCManager(*midiCCManager);
    slider.setLookAndFeel(&xmodSliderLookAndFeel);
    initialisedSliders.push_back(&slider);
    slider.addListener(static_cast<KVJuce_Slider::Listener*>(&readOut));
    // Only the address is kept, so the wrapper must live as long as this list is used. Its place
    // here is also its place in the clipboard.
    controls.push_back(&wrapper);
}

void Morvex_XMod_Panel_Base::updateAttachments()
{
    for (auto* control : controls)
        control->swapAttachment(valueTreeState, focusedParamID);
    // restOn() has to come first, since displayParamName() reads the current parameter that it
    // sets.
    readOut.restOn(focusedParamID + ParameterIDs::LfoDepth);
    readOut.displayParamName();
    readOut.setLabelAlpha(Morvex_XMod_Parameter_Display::restingAlpha);
}

int Morvex_XMod_Panel_Base::writeControlsToClipboard(XModEntries& entries, int first) const
{
    auto i = static_cast<size_t>(first);
    for (const auto* control : controls)
    {
        auto* parameter = valueTreeState.getParameter(control->slider.getName());
        // With first at 3 and six controls this fills entries 3 to 8 and returns 9. A control
        // without a parameter is written as 0, so the entries after it keep their places.
        entries[i++] = { control->suffix, parameter != nullptr ? parameter->getValue() : 0.0f };
    }
    return static_cast<int>(i);
}

void Morvex_XMod_Panel_Base::mouseEnter(const juce::MouseEvent&)
{
    readOut.setLabelAlpha(0xff);
    readOut.startTimer(Morvex_XMod_Parameter_Display::activeMilliseconds);
}

void Morvex_XMod_Panel_Base::skinChanged(StyleSheet2::Skin)
{
    readOut.setLabelAlpha(Morvex_XMod_Parameter_Display::restingAlpha);
}
