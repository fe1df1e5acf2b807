#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A dark translucent rounded sheet that panels lay over locked controls; being on top, it
// takes the clicks on its area, so the controls under it cannot be moved.
class TranslucentOverlay : public juce::Component
{
public:
    void paint(juce::Graphics& g) override
    {
        g.setColour(juce::Colours::black);
        g.setOpacity(alpha);
        g.fillRoundedRectangle(getLocalBounds().toFloat(), cornerRadius);
    }

    float alpha = 0.4f;
    float cornerRadius = 33.0f;
};
