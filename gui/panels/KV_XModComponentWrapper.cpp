/*
 * Stores the new ID and carries the slider's skew across the base class's swap before the macro
 * listeners are set again.
 */
#include "gui/panels/KV_XModComponentWrapper.h"

void KV_XModComponentWrapper::swapAttachment(juce::AudioProcessorValueTreeState& state, const juce::String& parentId)
{
    const auto skew = slider.getSkewFactor();
    id = parentId + suffix;
    KV_ModdedComponentWrapper::swapAttachment(state, id);
    slider.setSkewFactor(skew, false);
    setMacroListeners(state);
}
