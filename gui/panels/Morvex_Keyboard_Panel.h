#pragma once

#include "gui/toolkit/KVJuce_Image_Keyboard.h"
#include "gui/toolkit/Morvex_Panel_With_Modded_Params.h"

#include <memory>

class Morvex_XMod_Panel;

// The on-screen keyboard over notes 48 to 84, drawn from the archive's key images, playing into
// the processor's keyboard state; it fills the panel.
class Morvex_Keyboard_Panel : public Morvex_Panel_With_Modded_Params
{
public:
    Morvex_Keyboard_Panel(juce::AudioProcessorValueTreeState& state, juce::AudioProcessorEditor& editor,
                          Morvex_XMod_Panel& xmodPanel);

    void resized() override;

    KVJuce_Image_Keyboard& getKeyboard() noexcept { return *keyboard; }

private:
    std::unique_ptr<KVJuce_Image_Keyboard> keyboard;
};
