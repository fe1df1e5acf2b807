#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The shape-button colours the editor's triangles take from the look-and-feel in force: normal
// is the text-button text colour (off), over that darkened by a fifth, down the "on" text colour.
namespace ButtonColours
{
inline juce::Colour darkenedByOneFifth(juce::Colour c)
{
    const auto channel = [](juce::uint8 v) { return static_cast<juce::uint8>(static_cast<float>(v) / 1.2f); };
    return juce::Colour(channel(c.getRed()), channel(c.getGreen()), channel(c.getBlue()), c.getAlpha());
}

inline void applyTextButtonColours(juce::ShapeButton& button)
{
    const auto normal = button.findColour(juce::TextButton::textColourOffId);
    button.setColours(normal, darkenedByOneFifth(normal), button.findColour(juce::TextButton::textColourOnId));
    button.repaint();
}
} // namespace ButtonColours
