#pragma once

#include <juce_graphics/juce_graphics.h>

// The panels' own images: the slider tops, the three faces of the filter type switch, the
// pressure pad in its two states and the caption under the MIDI-learn clear button.
namespace PanelArtImages
{
// A fader cap 43 x 50 whose centre line is the slider's value position.
juce::Image sliderTop(juce::Colour cap);

// The filter type switch, 41 x 147, with its lever in position 0 (top), 1 or 2 (bottom): a light
// plate with a white lever, or a black plate with a gold lever.
juce::Image filterTypeFace(int position, bool gold);

// The rubber pressure pad, 99 x 113, raised or pressed in.
juce::Image pressurePad(bool pressed);

// "CLEAR" in the given colour on a transparent ground, 55 x 13.
juce::Image clearLabel(juce::Colour ink);
} // namespace PanelArtImages
