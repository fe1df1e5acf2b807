#pragma once

#include "gui/panels/PanelLayout.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Puts a panel's child at its rectangle of the design canvas, converted into the panel's own
// coordinates through the editor; panels lay out while the editor's scale is 1.
inline void placeOnCanvas(juce::Component& panel, juce::Component& editor, juce::Component& child,
                          const PanelLayout::Rect& r)
{
    child.setBounds(panel.getLocalArea(&editor, juce::Rectangle<int>(r.x, r.y, r.width, r.height)));
}
