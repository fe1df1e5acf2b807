/*
 * Turns parameter values into display texts and time texts back into beats. Choice values index a
 * short list of names with a fallback, and times are converted between beats and seconds with 60 /
 * tempo before a unit is appended. Some functions take mode and tempo from the caller's time unit,
 * while synced LFO rates use one shared formatter fixed to beats.
 */
#include "processor/ParameterTexts.h"

#include "engine/parameters/NumberText.h"
#include "engine/parameters/ParameterText.h"
#include "engine/parameters/TimebaseNotches.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace ParameterTexts
{
namespace
{
// The fallback covers negative values as well as those past the list, so keyboardMode(3) and
// keyboardMode(-1) both give "Poly".
template <size_t N> juce::String choice (const std::array<const char*, N>& texts, int value, const char* otherwise)
{
    return value >= 0 && value < (int)N ? juce::String (texts[(size_t)value]) : juce::String (otherwise);
}

juce::String printTime (const vaxo::TimeUnit& timeUnit, double seconds, int width)
{
    std::array<char, 64> buffer{};
    timeUnit.print_time (buffer.data(), seconds, width);
    return juce::String (buffer.data());
}

// Single-precision rounding to a number of decimals, half away from zero.
float roundToDecimals (float value, float scale)
{
    const float scaled = value * scale;
    // The cast truncates towards zero, so the offset takes the value's sign: -1.26 at scale 10
    // becomes -12.6, then about -13.1, then -13 and -1.3. The offset sits just below 0.5 because a
    // full 0.5f would lift 0.49999997f to 1. The scaled value must fit an int.
    return (float)(int)(scaled + std::copysign (0.49999997f, scaled)) / scale;
}

// Beat fractions without regard to the user's display mode: at 120 bpm a beat is half a second.
struct BeatFormatter
{
    BeatFormatter() { unit.set_time_mode (vaxo::TimeUnit::beatsMode); }
    vaxo::TimeUnit unit;
};

const vaxo::TimeUnit& beatFormatter()
{
    // Built on the first call and shared from then on; it is const, so callers cannot change its
    // mode.
    static const BeatFormatter formatter;
    return formatter.unit;
}
} // namespace

juce::String keyboardMode (int value)
{
    return choice (std::array{ "Mono", "Legato", "Duo" }, value, "Poly");
}

juce::String filterType (int value)
{
    return choice (std::array{ "4075", "4035" }, value, "4023");
}

juce::String velocityDestination (int value)
{
    return choice (std::array{ "VCF", "VCF Envelope", "VCA", "Macro 1", "Macro 2", "Macro 3", "Macro 4" }, value,
                   "VCF");
}

juce::String aftertouchDestination (int value)
{
    return choice (std::array{ "VCF Cutoff", "VCF Mod", "VCO2 Freq", "VCO1 FM1", "VCO2 FM1", "LFO Rate", "PPC Bend",
                               "PPC LFO Depth", "Macro 1", "Macro 2", "Macro 3", "Macro 4" },
                   value, "VCF Cutoff");
}

juce::String ppcRate (float beats, const vaxo::TimeUnit& timeUnit)
{
    const double seconds = beats * 60.0 / timeUnit.get_tempo();
    const int mode = timeUnit.get_display_mode();
    if (mode == vaxo::TimeUnit::beatsMode)
        return printTime (timeUnit, seconds, 6) + " Beats";
    // The time unit prints milliseconds in that mode; the text always shows seconds.
    return printTime (timeUnit, mode == vaxo::TimeUnit::millisecondsMode ? seconds / 1000.0 : seconds, 6) + " S";
}

float beatsFromTimeText (const juce::String& text, const vaxo::TimeUnit& timeUnit, float lowest, float highest)
{
    bool parsed = false;
    double seconds = 0.0;
    if (timeUnit.get_parse_mode() == vaxo::TimeUnit::beatsMode)
        seconds = timeUnit.scan_time (text.toRawUTF8(), parsed);
    else
        parsed = std::sscanf (text.toRawUTF8(), "%lf", &seconds) == 1 && seconds >= 0.0;

    // A negative number also lands here outside the beats parse mode, and its value is returned
    // without conversion from seconds.
    if (! parsed)
        return (float)NumberText::toDouble(text);
    // At 120 bpm the text "0.5 S" scans as 0.5 seconds and gives 0.5 * 120 / 60 = 1 beat.
    return juce::jlimit (lowest, highest, (float)(seconds * timeUnit.get_tempo() / 60.0));
}

juce::String lfoFrequency (float hertz, bool synced)
{
    if (! synced)
        return juce::String ((double)hertz);
    // At 4 Hz the period is 0.5 beats. It is turned into seconds with the formatter's own tempo,
    // so the host's tempo plays no part.
    const double beats = 2.0 / hertz;
    return printTime (beatFormatter(), beats * 60.0 / beatFormatter().get_tempo(), 10) + " Beats";
}

juce::String outputLag (float seconds)
{
    // Smaller lags, zero included, are treated as 0.0001 before the number is cut.
    return ParameterText::cutNumber (juce::String ((double)juce::jmax (seconds, 0.0001f)), 5) + " S";
}

juce::String preDelay (float seconds)
{
    return juce::String ((double)roundToDecimals (seconds, 1000.0f)) + "s";
}

float snapToDelayNotch (float beats)
{
    const auto& notches = TimebaseNotches::DelayTimeNotchList;
    if (beats <= notches.front())
        return notches.front();
    if (beats >= notches.back())
        return notches.back();
    // The notches must be in ascending order. With both ends already returned, a finite value lies
    // strictly between them, so upper is neither the first notch nor the end and the one before it
    // exists.
    const auto upper = std::lower_bound (notches.begin(), notches.end(), beats);
    const float above = *upper;
    const float below = *(upper - 1);
    return beats - below < above - beats ? below : above;
}

juce::String delayTime (float beats, bool showSeconds, double tempo)
{
    // Seconds come from the unsnapped beats, so 0.75 beats at 90 bpm is 0.5 s; the beat text below
    // shows the nearest notch instead. The tempo must not be zero.
    if (showSeconds)
        return juce::String ((double)roundToDecimals ((float)(beats * 60.0 / tempo), 10000.0f)) + " S";

    const float snapped = snapToDelayNotch (beats);
    const auto text = TimebaseNotches::findBeatText (snapped).value_or (juce::String ((double)snapped));
    return text + " Beats";
}
} // namespace ParameterTexts
