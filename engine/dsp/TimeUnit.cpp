/*
 * Formats times as seconds, milliseconds or beat fractions and parses such texts back to seconds.
 * print_time picks the unit from the display mode and leaves beats to print_beats, which searches
 * a list of denominators for a close fraction that fits the room. scan_time lets a unit in the
 * text override the parse mode and leaves beats to scan_beats. Both beat conversions use the tempo
 * at the moment of the call, so the same text means other seconds after a tempo change.
 */
#include "engine/dsp/TimeUnit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace vaxo
{
namespace
{
// Denominators tried for a beat fraction, coarse ones first.
constexpr int fractionDenominators[] { 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 14, 16, 20, 24, 32, 48, 64, 96, 128, 192, 256 };

// Exclusive upper bound for numbers of so many digits: 2 gives 100, and 0 gives 1, so only zero
// fits. The bound stops growing at four digits; a negative count gives 0.
int digitLimit (int digits)
{
    if (digits < 0)
        return 0;
    int limit = 1;
    for (int i = 0; i < std::min (digits, 4); ++i)
        limit *= 10;
    return limit;
}

bool containsMilliseconds (const char* text)
{
    for (const char* c = text; *c != 0; ++c)
        if ((c[0] == 'm' || c[0] == 'M') && (c[1] == 's' || c[1] == 'S'))
            return true;
    return false;
}

bool containsSeconds (const char* text)
{
    return std::strchr (text, 's') != nullptr || std::strchr (text, 'S') != nullptr;
}

double scanNumber (const char* text, double scale, bool& ok)
{
    double number = 0.0;
    if (std::sscanf (text, "%lf", &number) != 1 || number < 0.0)
    {
        ok = false;
        return 0.0;
    }
    return number * scale;
}
} // namespace

void TimeUnit::set_tempo (double beatsPerMinute)
{
    // Stored before the calls, so a listener that formats a time already gets the new tempo.
    tempo.store (beatsPerMinute, std::memory_order_relaxed);
    const auto asFloat = (float) beatsPerMinute;
    // GCC mistakes the list's stack-held iterator for a dangling pointer.
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdangling-pointer")
    listeners.call ([asFloat] (Listener& l) { l.tempoChanged (asFloat); });
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
}

void TimeUnit::set_time_mode (int mode) noexcept
{
    parseMode.store (mode, std::memory_order_relaxed);
    displayMode.store (mode, std::memory_order_relaxed);
}

void TimeUnit::print_time (char* buffer, double seconds, int maxChars) const
{
    char text[128] {};
    const int mode = get_display_mode();

    if (mode != beatsMode)
    {
        const double v = mode == millisecondsMode ? seconds * 1000.0 : seconds;
        std::snprintf (text, sizeof (text), "%g", v * 1.00001);
    }
    else
    {
        print_beats (text, sizeof (text), seconds, maxChars);
    }

    // The text is cut, not rounded, to maxChars; a negative maxChars counts as 0 and still writes
    // the terminator.
    const auto length = std::min (std::strlen (text), (size_t) std::max (0, maxChars));
    std::memcpy (buffer, text, length);
    buffer[length] = 0;
}

void TimeUnit::print_beats (char* text, size_t size, double seconds, int maxChars) const
{
    // The factor keeps exact fractions from falling just below their value.
    const double v = seconds * get_tempo() / 60.0 * 1.00001;
    const double whole = std::floor (v);
    const int w = (int) whole;

    char wholeText[32] {};
    int wholeRoom = 0;
    if (whole >= 1.0)
    {
        std::snprintf (wholeText, sizeof (wholeText), "%d", w);
        wholeRoom = (int) std::strlen (wholeText) + 1;
    }

    // One character is kept for the slash; an odd digit left over goes to the denominator.
    const int room = maxChars - 1 - wholeRoom;
    const int numeratorDigits = room / 2;
    const int numeratorLimit = digitLimit (numeratorDigits);
    const int denominatorLimit = digitLimit (room - numeratorDigits);

    if (room < 2)
    {
        if (wholeRoom <= maxChars)
            std::snprintf (text, size, "%s", wholeText);
        return;
    }

    const double f = v - whole;
    int bestN = 0, bestD = 1;
    double bestError = 1.0;
    for (int d : fractionDenominators)
    {
        const int n = (int) std::floor (f * d + 0.5);
        // The second case lends a numerator digit to the denominator: with two digits each, 3/128
        // fits as well.
        const bool fits = (d < denominatorLimit && n < numeratorLimit)
                          || (10 * n < numeratorLimit && d <= 10 * denominatorLimit - 1);
        if (! fits)
            break;

        const double error = std::abs (f - (double) n / d);
        // Only a strictly smaller error wins, so 1/2 is kept over 2/4. Given room for both, 0.57
        // stays 4/7 although 73/128 is closer.
        if (error < bestError)
        {
            // Fine fractions with long numerators read worse than a coarser one.
            if (numeratorLimit > 10 && d >= 16 && n > 8)
                break;
            bestN = n;
            bestD = d;
            bestError = error;
        }
    }

    // A fraction that rounded up to a whole, such as 2/2, becomes the next whole beat.
    if (bestN == 0 && w == 0)
        std::snprintf (text, size, "0");
    else if (bestN == bestD)
        std::snprintf (text, size, "%d", w + 1);
    else if (bestN > 0 && wholeRoom > 0)
        std::snprintf (text, size, "%d %d/%d", w, bestN, bestD);
    else if (bestN > 0)
        std::snprintf (text, size, "%d/%d", bestN, bestD);
    else
        std::snprintf (text, size, "%s", wholeText);
}

double TimeUnit::scan_time (const char* text, bool& ok) const
{
    ok = true;
    // Milliseconds are tested first because their unit also contains an s.
    if (containsMilliseconds (text))
        return scanNumber (text, 0.001, ok);
    if (containsSeconds (text))
        return scanNumber (text, 1.0, ok);

    switch (get_parse_mode())
    {
        case millisecondsMode: return scanNumber (text, 0.001, ok);
        case beatsMode: return scan_beats (text, ok);
        default: return scanNumber (text, 1.0, ok);
    }
}

double TimeUnit::scan_beats (const char* text, bool& ok) const
{
    double a = 0.0, b = 0.0, c = 0.0;
    char separator1[16] {}, separator2[16] {};
    // k counts the fields read: "3/4" gives 3 and 0.75 beats, "1 3/4" gives 5 and 1.75 beats,
    // which is 0.875 s at tempo 120. An even k means a trailing separator, which is ignored.
    const int k = std::sscanf (text, "%lf%15[/ ]%lf%15[/ ]%lf", &a, separator1, &b, separator2, &c);

    if (k <= 0 || a < 0.0 || (k >= 3 && b < 0.0) || (k >= 5 && c < 0.0))
    {
        ok = false;
        return 0.0;
    }

    double beats = a;
    if (k == 3 || k == 4)
    {
        if (std::abs (b) < 1e-9)
            ok = false;
        else
            beats = a / b;
    }
    else if (k == 5)
    {
        if (std::abs (c) < 1e-9)
            ok = false;
        else
            beats = a + b / c;
    }

    return ok ? beats * 60.0 / get_tempo() : 0.0;
}
} // namespace vaxo
