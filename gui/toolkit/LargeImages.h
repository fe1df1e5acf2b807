#pragma once

#include "gui/toolkit/StyleSheet.h"

// The editor's largest images, which cost most of its first start to decode: the backdrops, the
// knob strips and the octave rocker. The sites that show them fetch them by these names, and the
// editor decodes the ones of its skin side by side before the sites ask for them one by one.
namespace LargeImages
{
inline constexpr const char* editorBackground = "Backgrounds/Orange/Morvex_background_orange.png";
inline constexpr const char* effectsKnob = "MX3_effects_knob.png";
inline constexpr const char* effectsKnobShadow = "MX3_effects_knob_shadow.png";
inline constexpr const char* vintageKnob = "MX3-Vintage-knob-3200.png";
inline constexpr const char* octaveRocker = "Octave-rocker-3D.png";

// A section's backdrop in a skin; null for a skin outside the three.
const char* mainSectionBackground(StyleSheet2::Skin skin);
const char* effectsSectionBackground(StyleSheet2::Skin skin);

// Decodes all of the above that an editor in the skin shows, the orange backdrops the sections
// start with among them.
void prefetch(StyleSheet2::Skin skin);
} // namespace LargeImages
