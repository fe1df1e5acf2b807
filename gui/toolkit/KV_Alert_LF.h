#pragma once

#include "gui/toolkit/KVJuce_UPB_LookAndFeel.h"

// The alert look of the synth panels (macro panel, XMod editor): the browser look
// over the default sheet, so its accent stays orange whatever the skin, with the
// logo in the box's top left corner and messages squeezed when they are long.
class KV_Alert_LF : public KVJuce_UPB_LookAndFeel
{
public:
    KV_Alert_LF() = default;

    void drawKV_Alert (juce::Graphics&, juce::Rectangle<int> area, juce::String title, juce::String message,
                       bool withItemList) override;
};
