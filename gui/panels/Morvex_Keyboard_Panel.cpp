/*
 * Creates the image keyboard on the processor's own keyboard state, so that notes played on screen
 * and notes held elsewhere in that state meet in one object. The constructor sets images, range
 * and proportions once, and resized() only stretches the keyboard over the panel.
 */
#include "gui/panels/Morvex_Keyboard_Panel.h"

#include "gui/panels/Morvex_XMod_Panel.h"
#include "processor/PluginProcessor.h"
#include "resources/ImageFetch.h"

namespace
{
// The reference cast throws std::bad_cast if the editor belongs to another kind of processor, so
// the panel can't be built for one.
juce::MidiKeyboardState& keyboardStateOf(juce::AudioProcessorEditor& editor)
{
    return dynamic_cast<Morvex3AudioProcessor&>(*editor.getAudioProcessor()).getKeyboardState();
}
} // namespace

Morvex_Keyboard_Panel::Morvex_Keyboard_Panel(juce::AudioProcessorValueTreeState& state,
                                             juce::AudioProcessorEditor& owner, Morvex_XMod_Panel& xmod)
    : Morvex_Panel_With_Modded_Params(state, owner, xmod),
      keyboard(std::make_unique<KVJuce_Image_Keyboard>(keyboardStateOf(owner),
                                                       juce::MidiKeyboardComponent::horizontalKeyboard))
{
    keyboard->whiteKeyUp = Paths::fetchImage("Keyboard/MXS3-whitekey-up.png");
    keyboard->whiteKeyDown = Paths::fetchImage("Keyboard/MXS3-whitekey-dwn.png");
    keyboard->blackKeyUp = Paths::fetchImage("Keyboard/Blackkey-up.png");
    keyboard->blackKeyDown = Paths::fetchImage("Keyboard/Blackkey-dwn.png");

    // A transparent label colour hides the text on the keys.
    keyboard->setColour(juce::MidiKeyboardComponent::textLabelColourId, juce::Colours::transparentBlack);
    // Both ends are included, which makes 37 keys. The view then starts at the first of them.
    keyboard->setAvailableRange(48, 84);
    keyboard->setLowestVisibleKey(48);
    keyboard->setBlackNoteLengthProportion(0.55f);
    keyboard->setBlackNoteWidthProportion(0.6f);
    keyboard->setColour(juce::MidiKeyboardComponent::keySeparatorLineColourId, juce::Colours::black);
    keyboard->setColour(juce::MidiKeyboardComponent::whiteNoteColourId, juce::Colours::white);
    addAndMakeVisible(*keyboard);
}

void Morvex_Keyboard_Panel::resized()
{
    keyboard->setBounds(getLocalBounds());
}
