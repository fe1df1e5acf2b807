/*
 * Builds both button faces as vector paths for the shape button: one triangle fixed at
 * construction, one rebuilt from the button's current size at each resize.
 */
#include "gui/toolkit/Morvex_TriangleButton.h"

Morvex_TriangleButton::Morvex_TriangleButton()
    : juce::ShapeButton("Triangle", juce::Colours::white, juce::Colours::white, juce::Colours::white)
{
    const auto& r = triangleArea;
    juce::Path triangle;
    triangle.addTriangle(r.getX(), r.getBottom(), r.getCentreX(), r.getY(), r.getRight(), r.getBottom());
    setShape(triangle, true, true, false);
}

void KVJuce_DiagonalButton::resized()
{
    const auto w = static_cast<float>(getWidth()), h = static_cast<float>(getHeight());
    juce::Path diagonal;
    if (isFlipped)
        diagonal.addTriangle(0.0f, h, w, 0.0f, w, h);
    else
        diagonal.addTriangle(0.0f, 0.0f, w, 0.0f, w, h);
    // The first flag stays false, since fitting the button to the shape here would change the very
    // size being handled.
    setShape(diagonal, false, true, true);
}
