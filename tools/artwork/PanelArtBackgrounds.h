#pragma once

#include "gui/panels/PanelLayout.h"
#include "tools/artwork/PanelArtSkins.h"

// The section backgrounds: the chassis with every panel's printed frame, labels and scales,
// one pixel per canvas unit over the section's canvas area.
namespace PanelArtBackgrounds
{
juce::Image section(PanelLayout::Section section, const PanelSkin& skin);

// The whole editor, FX over main section, at a third of the canvas size: 869 x 684, exactly
// the canvas's 2607:2052.
juce::Image editor(const juce::Image& fxSection, const juce::Image& mainSection);
} // namespace PanelArtBackgrounds
