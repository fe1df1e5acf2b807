#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A white upward triangle button that keeps its proportions.
class Morvex_TriangleButton : public juce::ShapeButton
{
public:
    Morvex_TriangleButton();

    const juce::Rectangle<float> triangleArea { 10.0f, 25.0f, 45.0f, 20.0f };
};

// A right-angled triangle filling the button's upper right half (its lower right half when
// flipped, from its lower left corner), fitted at every size, with a drop shadow: the editor's extend button.
class KVJuce_DiagonalButton : public Morvex_TriangleButton
{
public:
    void resized() override;

    bool isFlipped = false;
};
