#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

// The four flat colours of the patch browser and its two font families. The
// browser look-and-feel owns one sheet and reads the getters at every paint; a
// sheet that changes colours calls onColoursChanged so the look-and-feel can
// rebuild its colour table.
class UPB_StyleSheet
{
public:
    virtual ~UPB_StyleSheet() = default;

    virtual juce::Colour getMainAccentColour() const { return mainAccentColour; }
    virtual juce::Colour getDarkBackgroundColour() const { return darkBackgroundColour; }
    virtual juce::Colour getBackgroundColour() const { return backgroundColour; }
    virtual juce::Colour getLightBackgroundColour() const { return lightBackgroundColour; }

    // "Oswald" at 39 x fontSizeMultiplier.
    static juce::Font getOswaldFont();
    // "Sintony" at 29 x fontSizeMultiplier.
    static juce::Font getRegularFont();

    // Scales every browser font, the browser's popup rows and the alert boxes; the
    // browser's font-size setting writes 1 + 0.1 x its choice index.
    static inline float fontSizeMultiplier = 1.0f;

    juce::Colour mainAccentColour { 0xfffe5000 };
    juce::Colour darkBackgroundColour { 0xff2b2b2b };
    juce::Colour backgroundColour { 0xff383838 };
    juce::Colour lightBackgroundColour { 0xffe3e3e3 };
    std::function<void()> onColoursChanged;
};
