#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

#include <bitset>

// The on-screen keyboard drawn from four key images its owner fills: 22 white keys across its
// width, black keys reaching 50 px below the framework's black-key area, and a 2-px black edge
// right of the highest key. The keys are drawn once into a picture at the screen's pixel size,
// which a paint copies until a key goes up or down, the size changes or an image is replaced.
class KVJuce_Image_Keyboard : public juce::MidiKeyboardComponent
{
public:
    KVJuce_Image_Keyboard(juce::MidiKeyboardState& state, Orientation orientation);

    void paint(juce::Graphics& g) override;
    void resized() override;
    void drawWhiteNote(int midiNoteNumber, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool isOver,
                       juce::Colour lineColour, juce::Colour textColour) override;
    void drawBlackNote(int midiNoteNumber, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool isOver,
                       juce::Colour noteFillColour) override;

    juce::Image whiteKeyUp;
    juce::Image whiteKeyDown;
    juce::Image blackKeyUp;
    juce::Image blackKeyDown;

private:
    // Everything the picture depends on.
    struct Shown
    {
        std::bitset<128> down;
        int width = 0, height = 0, rangeStart = 0, rangeEnd = 0;
        float keyWidth = 0.0f, blackLength = 0.0f, lowestKey = 0.0f;
        const void* images[4] {};
        bool operator==(const Shown&) const = default;
    };
    Shown nowShowing(int pictureWidth, int pictureHeight) const;

    juce::MidiKeyboardState& keyState;
    juce::Image picture;
    Shown shown;
};
