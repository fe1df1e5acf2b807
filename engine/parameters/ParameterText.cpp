#include "engine/parameters/ParameterText.h"

#include <climits>
#include <cstdlib>

int ParameterText::leadingInteger (const juce::String& text)
{
    // strtol rather than atoi: atoi's result for out-of-range text is undefined.
    const long parsed = std::strtol (text.toRawUTF8(), nullptr, 10);
    return (int) juce::jlimit ((long) INT_MIN, (long) INT_MAX, parsed);
}
