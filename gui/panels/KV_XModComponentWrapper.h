#pragma once

#include "gui/toolkit/KV_ModdedComponentWrapper.h"

// One control of the XMod editor: a slider or knob bound to the focused parameter's
// sub-parameter of one suffix, re-bound in place whenever the focus moves.
class KV_XModComponentWrapper : public KV_ModdedComponentWrapper
{
public:
    using KV_ModdedComponentWrapper::KV_ModdedComponentWrapper;

    // Binds the control to parentId + suffix; the slider keeps its travel curve.
    void swapAttachment(juce::AudioProcessorValueTreeState& state, const juce::String& parentId) override;

    juce::String suffix;
};
