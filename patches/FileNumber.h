#pragma once

#include <juce_core/juce_core.h>

/** A number read from a file's text. The framework's parser counts an exponent's digits in an
    int, so a damaged number such as "0.02E7659507095814" overflows it (undefined behaviour);
    such a text is read here instead, as the infinity or zero it stands for. Every other value
    reads as the framework reads it. */
namespace FileNumber
{
double toDouble (const juce::var& value);
} // namespace FileNumber
