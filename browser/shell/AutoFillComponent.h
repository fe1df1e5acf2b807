#pragma once

#include "gui/toolkit/Morvex_TriangleButton.h"
#include "gui/toolkit/TransformablePopup.h"

#include <juce_data_structures/juce_data_structures.h>

#include <vector>

// The white triangle that opens an auto-fill menu.
using TriangleButton = Morvex_TriangleButton;

// An auto-fill button of the save page: a downward triangle whose menu offers
// every value of one metadata key already used in the library, once each, in
// library order, so a field can take a value without typing it again.
class AutoFillComponent
{
public:
    AutoFillComponent();

    // Offers the distinct non-empty values of key over the library's nodes; item n is value n.
    void fillFrom (const juce::ValueTree& library, const juce::Identifier& key);
    // The value of a chosen menu item, empty for a dismissed menu.
    juce::String valueFor (int itemId) const;

    TriangleButton button;
    std::vector<juce::String> values;
    TransformablePopup popup;
};
