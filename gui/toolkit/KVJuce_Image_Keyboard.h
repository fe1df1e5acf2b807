#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

// The on-screen keyboard drawn from four key images its owner fills: 22 white keys across its
// width, black keys reaching 50 px below the framework's black-key area, and a 2-px black edge
// right of the highest key.
class KVJuce_Image_Keyboard : public juce::MidiKeyboardComponent
{
public:
    using juce::MidiKeyboardComponent::MidiKeyboardComponent;

    void resized() override;
    void drawWhiteNote(int midiNoteNumber, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool isOver,
                       juce::Colour lineColour, juce::Colour textColour) override;
    void drawBlackNote(int midiNoteNumber, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool isOver,
                       juce::Colour noteFillColour) override;

    juce::Image whiteKeyUp;
    juce::Image whiteKeyDown;
    juce::Image blackKeyUp;
    juce::Image blackKeyDown;
};
