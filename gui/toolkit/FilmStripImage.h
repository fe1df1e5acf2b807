#pragma once

#include "gui/toolkit/KV_MidiMappable_GUI_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A rotary knob drawn as one frame of a film strip chosen by its value (the macro knobs, the
// octave rocker). MIDI-learnable: in learn mode a double-click forgets its controller and a
// click makes it the learn target.
class FilmStripImage : public juce::Slider, public KV_MidiMappable_GUI_Base
{
public:
    // Frames side by side when horizontal, else stacked downwards.
    FilmStripImage(juce::Image strip, int numFrames, bool isHorizontal);

    void paint(juce::Graphics& g) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void focusGained(FocusChangeType cause) override;

    // The frame shown at a proportion 0..1 of the value's length.
    int frameForProportion(double proportion) const;

    const int numFrames;
    const bool isHorizontal;
    const juce::Image strip;
    const int frameWidth;
    const int frameHeight;
    // Runs from the last frame to the first as the value rises.
    bool isReversed = false;

    JUCE_DECLARE_NON_COPYABLE(FilmStripImage)
};
