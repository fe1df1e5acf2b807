#pragma once

#include "gui/toolkit/EmbeddedFontFaces.h"

#include <juce_graphics/juce_graphics.h>

// The artwork's printed text uses the faces built into the program, made straight from their
// embedded data, so the images look the same on every machine that builds them.
namespace PanelArtFonts
{
// The condensed label face ("Oswald") at a height and weight.
juce::Font labelFont(float height, EmbeddedFontFaces::Weight weight);

// The rounded face ("Sintony") at a height and weight.
juce::Font roundFont(float height, EmbeddedFontFaces::Weight weight);
} // namespace PanelArtFonts
