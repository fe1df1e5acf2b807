#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The XMod overlays the knob and slider looks share, fetched at every paint through the
// framework's image cache (one decoded image per file).
namespace XModOverlayImages
{
// The four focus corners, at most 19 x 19 each, stretched into the corners of `area`.
void drawCorners(juce::Graphics& g, juce::Rectangle<int> area);

// The glow frame for an amount 0..1: frames 0000 to 0099 of "XModKnobGlowDark".
juce::String knobGlowPath(float glowAmount);
juce::Image knobGlow(float glowAmount);
} // namespace XModOverlayImages
