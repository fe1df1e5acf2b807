#include "engine/parameters/NumberText.h"

#include <cmath>
#include <limits>
#include <optional>

namespace
{
// The framework's int holds nine significant exponent digits safely.
constexpr int safeExponentDigits = 9;

// The exponent the framework reads, when it has more significant digits than the framework's
// int holds. The framework reads blanks, a sign, digits with one point, then the exponent.
std::optional<juce::String::CharPointerType> overlongExponent (const juce::String& text)
{
    auto p = text.getCharPointer();
    p.incrementToEndOfWhitespace();
    if (*p == '+' || *p == '-')
        ++p;
    for (bool point = false; p.isDigit() || (*p == '.' && ! point); ++p)
        point = point || *p == '.';
    if (*p != 'e' && *p != 'E')
        return std::nullopt;

    const auto exponent = p;
    ++p;
    if (*p == '+' || *p == '-')
        ++p;
    while (*p == '0')
        ++p;
    int significant = 0;
    for (; p.isDigit(); ++p)
        ++significant;
    return significant > safeExponentDigits ? std::optional (exponent) : std::nullopt;
}
} // namespace

double NumberText::toDouble (const juce::String& text)
{
    const auto exponent = overlongExponent (text);
    if (! exponent)
        return text.getDoubleValue();

    // The mantissa as the framework reads it, then the exponent's sign decides.
    const double mantissa = juce::String (text.getCharPointer(), *exponent).getDoubleValue();
    if (mantissa == 0.0 || (*exponent)[1] == '-')
        return std::copysign (0.0, mantissa);
    return std::copysign (std::numeric_limits<double>::infinity(), mantissa);
}

double NumberText::toDouble (const juce::var& value)
{
    return value.isString() ? toDouble (value.toString()) : (double) value;
}
