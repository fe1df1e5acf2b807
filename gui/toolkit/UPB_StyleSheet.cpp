/*
 * Builds the browser's fonts at the current size multiplier.
 */
#include "gui/toolkit/UPB_StyleSheet.h"

juce::Font UPB_StyleSheet::getOswaldFont()
{
    // withHeight replaces the constructor's 29: a multiplier of 1.1 gives 42.9.
    return juce::Font ("Oswald", 29.0f, juce::Font::plain).withHeight (39.0f * fontSizeMultiplier);
}

juce::Font UPB_StyleSheet::getRegularFont()
{
    return juce::Font ("Sintony", 29.0f * fontSizeMultiplier, juce::Font::plain);
}
