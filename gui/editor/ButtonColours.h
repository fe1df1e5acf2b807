#pragma once

#include "gui/toolkit/StyleSheet.h"
#include "gui/toolkit/StyleSheetColours.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The colours of the editor's buttons that lie straight on the skin's backdrop: the settings
// cog, the extend and collapse triangles and the EXTEND caption. Dark on the light and on the
// orange backdrops, gold on the black one, so each stands out at least 3:1 from what is behind
// it, as the strip's printed names do.
namespace ButtonColours
{
inline juce::Colour onBackdrop(StyleSheet2::Skin skin)
{
    switch (skin)
    {
        case StyleSheet2::MKII: return StyleSheet::Gold;
        case StyleSheet2::MKIII: return StyleSheet::DarkGrey;
        case StyleSheet2::MKI:
        default: return juce::Colour(0xff3a3d40);
    }
}

// Pressed: the same colour, lighter on the dark ones and darker on the gold.
inline juce::Colour pressedOnBackdrop(StyleSheet2::Skin skin)
{
    const auto normal = onBackdrop(skin);
    return skin == StyleSheet2::MKII ? normal.darker(0.5f) : normal.brighter(0.8f);
}

inline void applyBackdropColours(juce::ShapeButton& button, StyleSheet2::Skin skin)
{
    const auto normal = onBackdrop(skin);
    button.setColours(normal, normal.interpolatedWith(pressedOnBackdrop(skin), 0.4f), pressedOnBackdrop(skin));
    button.repaint();
}
} // namespace ButtonColours
