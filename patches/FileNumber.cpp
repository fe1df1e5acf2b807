#include "patches/FileNumber.h"

#include <cmath>
#include <limits>

namespace
{
// The framework's int holds nine significant exponent digits safely.
constexpr int safeExponentDigits = 9;

// Where the exponent the framework reads starts when it has more significant digits than the
// framework's int holds, or -1. The framework reads blanks, a sign, digits with one point, then
// the exponent.
int overlongExponentAt (const juce::String& text)
{
    int i = 0;
    while (juce::CharacterFunctions::isWhitespace (text[i]))
        ++i;
    if (text[i] == '+' || text[i] == '-')
        ++i;
    for (bool point = false; juce::CharacterFunctions::isDigit (text[i]) || (text[i] == '.' && ! point); ++i)
        point = point || text[i] == '.';
    if (text[i] != 'e' && text[i] != 'E')
        return -1;

    const int exponentAt = i++;
    if (text[i] == '+' || text[i] == '-')
        ++i;
    while (text[i] == '0')
        ++i;
    int significant = 0;
    while (juce::CharacterFunctions::isDigit (text[i + significant]))
        ++significant;
    return significant > safeExponentDigits ? exponentAt : -1;
}
} // namespace

double FileNumber::toDouble (const juce::var& value)
{
    if (! value.isString())
        return (double) value;

    const auto text = value.toString();
    const int exponentAt = overlongExponentAt (text);
    if (exponentAt < 0)
        return (double) value;

    // The mantissa as the framework reads it, then the exponent's sign decides.
    const double mantissa = text.substring (0, exponentAt).getDoubleValue();
    if (mantissa == 0.0 || text[exponentAt + 1] == '-')
        return std::copysign (0.0, mantissa);
    return std::copysign (std::numeric_limits<double>::infinity(), mantissa);
}
