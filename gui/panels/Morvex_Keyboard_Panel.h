#pragma once

#include "gui/toolkit/KVJuce_Image_Keyboard.h"
#include "gui/toolkit/Morvex_Panel_With_Modded_Params.h"

// The on-screen keyboard, drawn from the archive's key images, playing into the processor's
// keyboard state.
class Morvex_Keyboard_Panel : public Morvex_Panel_With_Modded_Params
{
public:
    Morvex_Keyboard_Panel(juce::AudioProcessorValueTreeState& state, juce::AudioProcessorEditor& editor,
                          Morvex_XMod_Panel& xmodPanel, juce::MidiKeyboardState& keyboardState);

    void resized() override;

    KVJuce_Image_Keyboard keyboard;
};
