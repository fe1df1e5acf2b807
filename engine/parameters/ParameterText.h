#pragma once

#include "engine/parameters/NumberText.h"

#include <juce_core/juce_core.h>

#include <cmath>

/** Reading helpers shared by the host parameter classes' text parsers. */
namespace ParameterText
{
/** The leading decimal integer of a text by C atoi rules (leading white space,
    optional sign, 0 when there is none), limited to the int range. */
int leadingInteger (const juce::String& text);

/** A number's text cut to its first maximumLength characters (whole when it is shorter or
    the length is 0 or less). A cut that ends in the decimal point drops the point too, so
    1219.35 cut to five reads 1219, not 1219.; and a cut never drops the first significant
    digit, so a small value does not read as zero (0.0001 stays whole). */
juce::String cutNumber (const juce::String& text, int maximumLength);

/** True when the text reads as a non-finite number ("inf", "-INF", "nan", an exponent
    beyond any double): such a text names no value. */
inline bool readsAsNonFinite (const juce::String& text)
{
    return ! std::isfinite (NumberText::toDouble (text));
}
} // namespace ParameterText
