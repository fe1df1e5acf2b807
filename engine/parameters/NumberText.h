#pragma once

#include <juce_core/juce_core.h>

/** A number read from text, typed or stored in a file. The framework's parser counts an
    exponent's digits in an int, so a text such as "0.02E7659507095814" overflows it
    (undefined behaviour); such a text is read here instead, as the infinity or zero it
    stands for. Every other text reads as the framework reads it. */
namespace NumberText
{
double toDouble (const juce::String& text);
/** A stored value: a string as above, any other kind as the framework converts it. */
double toDouble (const juce::var& value);
} // namespace NumberText
