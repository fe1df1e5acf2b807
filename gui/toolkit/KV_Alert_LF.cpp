/*
 * Places the logo in the top left corner of the alert box and leaves the rest of the painting to
 * the base class's paintAlertBox.
 */
#include "gui/toolkit/KV_Alert_LF.h"

void KV_Alert_LF::drawKV_Alert (juce::Graphics& g, juce::Rectangle<int> area, juce::String title, juce::String message,
                                bool withItemList)
{
    const auto box = alertBoxIn (area);
    const auto bw = (float) box.getWidth(), bh = (float) box.getHeight();
    // Casts drop fractions: a 400 by 300 box gives a 90 by 60 logo, inset by 10 and 7.
    const juce::Rectangle<int> logo (box.getX() + (int) (bw * 0.025f), box.getY() + (int) (bh * 0.025f),
                                     (int) (bw * 0.225f), (int) (bh * 0.2f));
    // A minimum scale of 0 asks for the framework's default squeeze.
    paintAlertBox (g, box, logo.toFloat(), title, message, 0.0f, withItemList);
}
