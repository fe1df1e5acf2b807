#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A push button of two images, scaled with the button: `normalImage` at rest and under the
// pointer, `downImage` while pressed.
class KVJuce_ImageButton : public juce::ImageButton
{
public:
    KVJuce_ImageButton(juce::Image downImage, juce::Image normalImage);

    const juce::Image downImage;
    const juce::Image normalImage;
};
