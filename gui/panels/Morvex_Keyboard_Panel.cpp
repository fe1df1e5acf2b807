#include "gui/panels/Morvex_Keyboard_Panel.h"

#include "gui/panels/PanelPlacement.h"
#include "resources/ImageFetch.h"

Morvex_Keyboard_Panel::Morvex_Keyboard_Panel(juce::AudioProcessorValueTreeState& state,
                                             juce::AudioProcessorEditor& owner, Morvex_XMod_Panel& xmod,
                                             juce::MidiKeyboardState& keyboardState)
    : Morvex_Panel_With_Modded_Params(state, owner, xmod),
      keyboard(keyboardState, juce::MidiKeyboardComponent::horizontalKeyboard)
{
    keyboard.whiteKeyUp = Paths::fetchImage("Keyboard/MXS3-whitekey-up.png");
    keyboard.whiteKeyDown = Paths::fetchImage("Keyboard/MXS3-whitekey-dwn.png");
    keyboard.blackKeyUp = Paths::fetchImage("Keyboard/Blackkey-up.png");
    keyboard.blackKeyDown = Paths::fetchImage("Keyboard/Blackkey-dwn.png");
    keyboard.setAvailableRange(48, 84);
    addAndMakeVisible(keyboard);
}

void Morvex_Keyboard_Panel::resized()
{
    placeOnCanvas(*this, editor, keyboard, PanelLayout::keyboard::keys);
}
