/*
 * Turns gains into decibel text and back through natural logarithms, scaling by 20 / ln 10 or its
 * inverse.
 */
#include "gui/toolkit/DecibelText.h"

#include "engine/parameters/NumberText.h"

#include <cmath>

namespace DecibelText
{
juce::String fromGain(double gain)
{
    const double decibels = std::log(gain) * 8.685889638065035;
    // Negated so that the NaN of a negative gain also lands here.
    if (! (decibels > -100.0))
        return "-INF dB";
    return (decibels > 0.0 ? "+" : "") + juce::String(decibels, 2) + " dB";
}

double toGain(const juce::String& text)
{
    const auto number = NumberText::toDouble(text.removeCharacters("dB").trim());
    return std::exp(number * 0.11512925464970229);
}
} // namespace DecibelText
