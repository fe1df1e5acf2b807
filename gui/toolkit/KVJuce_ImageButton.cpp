/*
 * Sets up a framework image button that draws its pictures without tinting.
 */
#include "gui/toolkit/KVJuce_ImageButton.h"

KVJuce_ImageButton::KVJuce_ImageButton(juce::Image down, juce::Image normal)
    : downImage(std::move(down)), normalImage(std::move(normal))
{
    const auto clear = juce::Colours::transparentWhite;
    // With an alpha threshold of 0, transparent pixels take clicks too.
    setImages(false, true, true, normalImage, 1.0f, clear, normalImage, 1.0f, clear, downImage, 1.0f, clear, 0.0f);
    setMouseClickGrabsKeyboardFocus(false);
}
