#pragma once

#include <juce_core/juce_core.h>

#include <charconv>

/** A number printed with a fixed count of decimals, independent of the locale. */
inline juce::String fixedText (double value, int decimals)
{
    char buffer[400];
    const auto result = std::to_chars (buffer, buffer + sizeof (buffer), value, std::chars_format::fixed, decimals);

    if (result.ec != std::errc())
        return juce::String (value);

    return juce::String (buffer, (size_t) (result.ptr - buffer));
}
