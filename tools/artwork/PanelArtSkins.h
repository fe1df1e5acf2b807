#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// The colours the panel art is printed in, one set per skin, and the names each skin's files
// carry in their archive paths.
struct PanelSkin
{
    juce::String folder;     // "White", "Black", "Orange"
    juce::String fileSuffix; // "white", "black", "orange"
    juce::Colour chassisTop, chassisBottom;
    juce::Colour faceTop, faceBottom; // a panel's face
    juce::Colour edgeLight, edgeDark; // a panel's bevel
    juce::Colour outline;             // the line round a panel
    juce::Colour heading, caption, legend;
    juce::Colour rule;  // the lines beside headings
    juce::Colour slot;  // slider slots and switch wells
    juce::Colour tick;  // slider scales
    juce::Colour glass; // read-out windows
    juce::Colour well;  // the preset strip and the keybed
    bool darkFace;      // light print on a dark face
};

// MKI (white), MKII (black and gold), MKIII (orange), in skin order.
const std::array<PanelSkin, 3>& panelSkins();
