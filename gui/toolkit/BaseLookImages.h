#pragma once

#include "gui/toolkit/StyleSheet.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

// The images the knob, rocker and toggle looks of every GUI base show, resolved from the
// archive once for all the bases rather than once per look: the knob strips and shadow and the
// toggle faces when the set is made, the rocker faces of a skin the first time it is asked for.
class BaseLookImages
{
public:
    // The set of the archive in use now; resolved again only once no look holds the last one,
    // or when the program's image handle has been replaced since.
    static std::shared_ptr<BaseLookImages> shared();

    // A rocker's faces: down and up, and the on/off rocker's lit face.
    struct RockerFaces
    {
        juce::Image on, off, lit;
    };
    // Empty faces for a skin outside the three.
    const RockerFaces& rockerFaces(StyleSheet2::Skin skin);

    const juce::Image effectsKnob, effectsKnobShadow, vintageKnob;
    const juce::Image squareToggleOn, squareToggleOff, rectangleToggleOn, rectangleToggleOff;

private:
    BaseLookImages();

    static constexpr size_t skins = 3;
    std::array<RockerFaces, skins> faces;
    std::array<bool, skins> facesResolved {};
};
