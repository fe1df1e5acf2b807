#pragma once

#include "gui/toolkit/StyleSheet.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

// The XMod and macro overlays the knobs and sliders show: the focus corners, the slider glows
// and the macro gradings, resolved from the archive when the set is made, and the 100 knob glow
// frames, each resolved the first time a control takes its glow amount. Shared by every look
// and control, so a paint only draws images already held.
class XModOverlayImages
{
public:
    static constexpr int knobGlowFrames = 100;

    // The set of the archive in use now; resolved again only once no look holds the last one,
    // or when the program's image handle has been replaced since.
    static std::shared_ptr<XModOverlayImages> shared();

    // The four focus corners, at most 19 x 19 each, stretched into the corners of `area`.
    void drawCorners(juce::Graphics& g, juce::Rectangle<int> area) const;

    // The glow frame for an amount 0..1: frames 0000 to 0099 of "XModKnobGlowDark".
    const juce::Image& knobGlow(float glowAmount);

    // The macro grading of a slider: purple in MKI, green in the other skins.
    const juce::Image& grading(StyleSheet2::Skin skin) const;

    juce::Image sliderStaticGlow, sliderGlow;

private:
    XModOverlayImages();

    std::array<juce::Image, 4> corners;
    std::array<juce::Image, knobGlowFrames> knobGlows;
    std::array<bool, knobGlowFrames> knobGlowResolved {};
    juce::Image gradingPurple, gradingGreen;
};
