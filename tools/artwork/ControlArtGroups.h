#pragma once

#include "tools/artwork/ArtSink.h"

// The groups of control artwork, one drawing file each; drawControlArt draws them all.
namespace ControlArt
{
void drawKnobStrips (ArtSink& sink);     // the two knob film strips, the knob shadow, the octave roller
void drawXModOverlays (ArtSink& sink);   // knob glow frames, slider glows, focus corners, macro gradings
void drawSwitchFaces (ArtSink& sink);    // rockers, noise switch, effect switches, image toggles
void drawButtonFaces (ArtSink& sink);    // XMod buttons, delay icons, waveform buttons
void drawKeyboardAndGlyph (ArtSink& sink); // keyboard keys and the settings cog
}
