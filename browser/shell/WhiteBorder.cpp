/*
 * Strokes a full-height line; at width 100 it covers x 97 to 99.
 */
#include "browser/shell/WhiteBorder.h"

void WhiteBorder::paint (juce::Graphics& g)
{
    const auto x = (float) getWidth() - 2.0f;
    g.setColour (juce::Colours::white);
    g.drawLine (x, 0.0f, x, (float) getHeight(), 2.0f);
}
