#pragma once

#include "tools/artwork/ArtPainting.h"

#include <array>

// The three skins as the artwork names and colours them: the folder and file-name words each
// skin's images carry, and the colours of its switch and button faces. The panel behind MKI
// is light, the panels behind MKII and MKIII are dark, so each face is lit to stand on its own.
struct ArtSkin
{
    juce::String name;          // "MKI", "MKII", "MKIII": review sheets only
    juce::String folder;        // "White", "Black", "Orange": delay icon folders
    juce::String waveformFolder; // "White", "Gold", "Orange"
    juce::String upperWord;     // "WHITE", "GOLD", "ORANGE": XMod button names
    juce::String rockerFamily;  // "White" or "Grey": the rocker faces the skin shows
    juce::String onOffRockerOn; // the on face of the on/off rocker, lit in the accent colour
    juce::Colour panel;         // the tone of the panel the faces sit on
    juce::Colour accent;        // the skin's lit colour
    ArtPainting::Face face;     // its plain buttons
    juce::Colour glyph;         // an unlit glyph on that face
};

const std::array<ArtSkin, 3>& artSkins();

// The lit look shared by every skin: a glowing glyph on dark glass.
namespace LitArt
{
const auto glass = ArtPainting::Face { juce::Colour (0xff2c2f33), juce::Colour (0xff141618), juce::Colour (0xff050506), 4.0f };
const auto core = juce::Colour (0xfff2fdff);
const auto glow = juce::Colour (0xff13cce3); // the XMod blue
}
