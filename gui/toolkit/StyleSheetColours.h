#pragma once

#include <juce_graphics/juce_graphics.h>

// Colours every part of the GUI shares, and the one shared font accessor. Header-only, so the
// application's device panels draw with them without linking the GUI library.
namespace StyleSheet
{
inline const juce::Colour Gold { 0xff998a46 };
inline const juce::Colour DarkGold { 0xff7a6f39 };
inline const juce::Colour DarkerGold { 0xff3f3a1d };
inline const juce::Colour DuckEgg { 0xffb8d7db };
inline const juce::Colour DarkGrey { 0xff1f201f };
inline const juce::Colour Green { 0xff14c92e };
inline const juce::Colour Red { 0xffea4936 };
inline const juce::Colour XModBlue { 0xff13cce3 };
inline const juce::Colour Orange { 0xfffe5000 };

// "Oswald" at a new font's height, asked for by family name.
inline juce::Font getOswaldFont()
{
    return juce::Font("Oswald", 14.0f, juce::Font::plain);
}
} // namespace StyleSheet
