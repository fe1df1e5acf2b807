#pragma once

#include <juce_core/juce_core.h>

#include <cmath>

/** Reading helpers shared by the host parameter classes' text parsers. */
namespace ParameterText
{
/** The leading decimal integer of a text by C atoi rules (leading white space,
    optional sign, 0 when there is none), limited to the int range. */
int leadingInteger (const juce::String& text);

/** True when the framework's number reader finds a non-finite number ("inf",
    "-INF", "nan"): such a text names no value. */
inline bool readsAsNonFinite (const juce::String& text)
{
    return ! std::isfinite (text.getDoubleValue());
}
} // namespace ParameterText
