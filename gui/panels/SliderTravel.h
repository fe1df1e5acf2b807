#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Reshapes a slider's travel so that `value` sits at its middle, over the slider's present
// range and step; the parameter it edits keeps its own curve.
inline void setValueAtMidTravel(juce::Slider& slider, double value)
{
    juce::NormalisableRange<double> travel { slider.getMinimum(), slider.getMaximum(), slider.getInterval() };
    travel.setSkewForCentre(value);
    slider.setNormalisableRange(travel);
}
