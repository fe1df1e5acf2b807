#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The white separator line down the right edge of a browser page's area; lies
// over the page's other children and lets every click through.
class WhiteBorder : public juce::Component
{
public:
    WhiteBorder() { setInterceptsMouseClicks (false, false); }

    void paint (juce::Graphics& g) override;
};
