#pragma once

#include <juce_core/juce_core.h>

// The texts of gains shown in decibels: 1 reads "0.00 dB", 2 "+6.02 dB", 0 "-INF dB".
namespace DecibelText
{
// "-INF dB" at or below -100 dB.
juce::String fromGain(double gain);
// The gain of a typed text; the letters d and B are ignored and "-INF" reads 0.
double toGain(const juce::String& text);
} // namespace DecibelText
