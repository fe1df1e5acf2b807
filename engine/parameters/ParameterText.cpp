/*
 * Turns typed parameter text into whole numbers and shortens number texts for display.
 */
#include "engine/parameters/ParameterText.h"

#include <climits>
#include <cstdlib>

int ParameterText::leadingInteger (const juce::String& text)
{
    // strtol rather than atoi: atoi's result for out-of-range text is undefined.
    const long parsed = std::strtol (text.toRawUTF8(), nullptr, 10);
    // Where long is wider than int, a plain cast could wrap: 3000000000 becomes INT_MAX instead.
    return (int) juce::jlimit ((long) INT_MIN, (long) INT_MAX, parsed);
}

juce::String ParameterText::cutNumber (const juce::String& text, int maximumLength)
{
    if (maximumLength <= 0 || text.length() <= maximumLength)
        return text;
    const auto firstSignificant = text.indexOfAnyOf ("123456789");
    // With no digit from 1 to 9 the index is -1, so maximumLength decides.
    const auto cut = text.substring (0, juce::jmax (maximumLength, firstSignificant + 1));
    return cut.endsWithChar ('.') ? cut.dropLastCharacters (1) : cut;
}
