#pragma once

#include "gui/toolkit/Morvex_Panel_With_Modded_Params.h"

// The global strip: tempo, undo and redo, hold, keyboard mode, polyphony, vintage, host tempo
// and A440, over the processor's "processor_data" tree. So far its frame and captions come from
// the section background; its controls are yet to come.
class Morvex_Global_Effect_Panel : public Morvex_Panel_With_Modded_Params
{
public:
    Morvex_Global_Effect_Panel(juce::AudioProcessorValueTreeState& state, juce::AudioProcessorEditor& editor,
                               Morvex_XMod_Panel& xmodPanel, juce::ValueTree& processorData)
        : Morvex_Panel_With_Modded_Params(state, editor, xmodPanel), processorData(processorData)
    {
    }

    juce::ValueTree& processorData;
};
