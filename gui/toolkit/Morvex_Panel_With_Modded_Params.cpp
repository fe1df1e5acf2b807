/*
 * Ties each bound slider or knob to the XMod editor: the base class binds the parameter, then
 * bindToXModPanel adds the drag callback and the XMod listeners.
 */
#include "gui/toolkit/Morvex_Panel_With_Modded_Params.h"

Morvex_Panel_With_Modded_Params::Morvex_Panel_With_Modded_Params(juce::AudioProcessorValueTreeState& state,
                                                                 juce::AudioProcessorEditor& owner,
                                                                 XModFocusTarget& panel)
    : Morvex_GUI_Base(state, owner), xmodPanel(panel)
{
}

void Morvex_Panel_With_Modded_Params::initialiseSlider(KV_ModdedComponentWrapper& wrapper, const juce::String& id)
{
    Morvex_GUI_Base::initialiseSlider(wrapper, id);
    bindToXModPanel(wrapper);
}

void Morvex_Panel_With_Modded_Params::initialiseModulatableKnob(KV_ModdedComponentWrapper& wrapper, juce::String id)
{
    // The qualified call skips this class's own override, so the XMod binding is not done twice.
    // Style and look follow it because the base call sets the linear slider look.
    Morvex_GUI_Base::initialiseSlider(wrapper, id);
    bindToXModPanel(wrapper);
    wrapper.slider.setSliderStyle(juce::Slider::RotaryVerticalDrag);
    wrapper.slider.setLookAndFeel(&smallKnobLookAndFeel);
}

void Morvex_Panel_With_Modded_Params::bindToXModPanel(KV_ModdedComponentWrapper& wrapper)
{
    if (wrapper.attachment == nullptr)
        return; // an unbound control focuses nothing
    auto& slider = wrapper.slider;
    // The name is read when the drag starts; the base's initialiseSlider has set it to the
    // parameter ID.
    slider.onDragStart = [this, &slider] { xmodPanel.updateAttachments(slider.getName()); };
    wrapper.setXModParamListeners(valueTreeState);
}
