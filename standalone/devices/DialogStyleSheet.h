#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The shared GUI colours and the Oswald accessor that the device panels draw with, until they read
// them from the GUI toolkit's style sheet (same names, same values).
namespace StyleSheet
{
inline const juce::Colour DarkGrey { 0xff1f201f };
inline const juce::Colour Orange { 0xfffe5000 };

/** "Oswald" at a new font's height, asked for by family name. */
inline juce::Font getOswaldFont()
{
    juce::Font font;
    font.setTypefaceName ("Oswald");
    return font;
}
} // namespace StyleSheet
