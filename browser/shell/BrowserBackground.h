#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The colour the browser's panels fill behind their content: the look's window
// background, black under a look that sets none.
inline juce::Colour browserBackground (const juce::LookAndFeel& look)
{
    return look.isColourSpecified (juce::ResizableWindow::backgroundColourId)
               ? look.findColour (juce::ResizableWindow::backgroundColourId)
               : juce::Colours::black;
}
