/*
 * Converts between normalised positions and parameter values, and between gains and decibel texts,
 * without keeping any state. The two sides of a curve use matching constants, so changing one
 * alone breaks the round trip of a value. Where a curve subtracts 1 after its exponential, the
 * inverse adds 1 before its logarithm, which maps zero to zero both ways.
 */
#include "engine/parameters/ScalingFunctions.h"

#include "engine/parameters/FixedText.h"
#include "engine/parameters/NumberText.h"

#include <algorithm>
#include <cmath>

// The constants are ln N (or e^(ln N) - 1) evaluated in double; they are used
// exactly as written so that stored patches map to the same values.

double ScalingFunctions::denormaliseLfoRateInBeats (double, double, double p)
{
    // At p = 0.5 the exponent is 1, giving 2 beats.
    return std::exp ((14.0 * p - 6.0) * 0.6931471805599453);
}

double ScalingFunctions::normaliseLfoRateInBeats (double, double, double x)
{
    // The factors are 1 / ln 2 and 1 / 14, so 2 beats gives (1 + 6) / 14 = 0.5; x must be above
    // zero.
    return (std::log (x) * 1.4426950408889634 + 6.0) * 0.07142857142857142;
}

float ScalingFunctions::denormaliseVolume (float, float end, float p)
{
    // Half way, 16^0.5 = 4 gives (4 - 1) / 15, a fifth of end.
    return (float) ((std::exp ((double) p * 2.772588722239781) - 1.0) / 14.999999999999998 * (double) end);
}

float ScalingFunctions::normaliseVolume (float, float end, float x)
{
    const float t = (1.0f / end) * x;
    return (float) (std::log ((double) t * 14.999999999999998 + 1.0) / 2.772588722239781);
}

float ScalingFunctions::denormaliseOutputLag (float, float, float p)
{
    const auto cube = (float) ((double) p * (double) p * (double) p);
    return 2.0f * cube;
}

float ScalingFunctions::normaliseOutputLag (float, float, float x)
{
    // The cube root is taken through a logarithm, so zero, negative and tiny values skip it and
    // give 0.
    if (x > 1e-20f)
        return std::exp (std::log (0.5f * x) * 0.33333334f);

    return 0.0f;
}

float ScalingFunctions::denormaliseLfoRateInHertz (float start, float end, float p)
{
    // The limit matters when end is below 100 times start: the top of the travel then stays flat
    // at end.
    return (float) std::min ((double) start * std::exp ((double) p * 4.605170185988092), (double) end);
}

float ScalingFunctions::normaliseLfoRateInHertz (float start, float, float x)
{
    // The range end plays no part: with end at 50 times start, end itself maps to about 0.85, not
    // 1.
    return (float) ((double) std::log (x / start) / 4.605170185988092);
}

float ScalingFunctions::denormaliseFilterCutoff (float start, float end, float p)
{
    const double r = (double) start * std::exp ((double) p * 6.907755278982138);
    // Written so that a NaN fails the comparison and yields end.
    return (float) (r <= (double) end ? r : (double) end);
}

float ScalingFunctions::normaliseFilterCutoff (float start, float, float x)
{
    return (float) (std::log ((1.0 / (double) start) * (double) x) * 0.14476482730108392);
}

float ScalingFunctions::denormaliseDistVolume (float, float end, float p)
{
    return (float) ((std::exp ((double) p * 3.4657359027997265) - 1.0) / 31.0 * (double) end);
}

float ScalingFunctions::normaliseDistVolume (float, float end, float x)
{
    const float t = (1.0f / end) * x;
    return (float) (std::log ((double) t * 31.0 + 1.0) / 3.4657359027997265);
}

float ScalingFunctions::denormaliseDelayTime (float, float, float p)
{
    return (float) (std::exp ((double) p * 4.1588830833596715) * 0.03125);
}

float ScalingFunctions::normaliseDelayTime (float, float, float x)
{
    // 0.25 beats gives ln 8 / ln 64 = 0.5.
    return (float) ((double) std::log (32.0f * x) / 4.1588830833596715);
}

float ScalingFunctions::denormaliseTimeBaseInBeats (float, float end, float p)
{
    return (float) ((double) end * (std::exp ((double) p * 11.090354888959125) - 1.0) / 65534.99999999998);
}

float ScalingFunctions::normaliseTimeBaseInBeats (float, float end, float x)
{
    return (float) (std::log ((1.0 / (double) end) * (double) x * 65534.99999999998 + 1.0) / 11.090354888959125);
}

float ScalingFunctions::denormaliseTimeBase (float start, float end, float p)
{
    // Returning the bounds directly avoids rounding through log and exp, and also holds positions
    // outside 0..1 to the range.
    if (p <= 0.0f)
        return start;

    if (p >= 1.0f)
        return end;

    const float logStart = std::log (start);
    const float t = std::exp ((std::log (end) - logStart) * p + logStart);
    // Rounding can carry t slightly past a bound, so it is limited again.
    return std::max (start, std::min (t, end));
}

float ScalingFunctions::normaliseTimeBase (float start, float end, float x)
{
    const float logStart = std::log (start);
    const float proportion = (std::log (x) - logStart) / (std::log (end) - logStart);

    // Tested before the clamp, which would pass a NaN through. An empty range with x on it divides
    // 0 by 0, and a negative x has no logarithm; both give 1.
    if (std::isnan (proportion))
        return 1.0f;

    return std::clamp (proportion, 0.0f, 1.0f);
}

float ScalingFunctions::denormaliseEnvSusLevel (float, float, float p)
{
    return p + p - 1.0f;
}

float ScalingFunctions::normaliseEnvSusLevel (float, float, float x)
{
    return (x + 1.0f) * 0.5f;
}

float ScalingFunctions::denormaliseLfoIntroInBeats (float, float, float p)
{
    // At p = 0.5 this is 63 / 4095 of 256, about 3.94 beats.
    return (float) ((std::exp ((double) p * 8.317766166719343) - 1.0) / 4094.999999999997 * 256.0);
}

float ScalingFunctions::normaliseLfoIntroInBeats (float, float, float x)
{
    return (float) (std::log ((double) x * 0.00390625 * 4094.999999999997 + 1.0) / 8.317766166719343);
}

juce::String ScalingFunctions::decibelStringFromValue (float gain, int)
{
    // The factor is 20 / ln 10, so a gain of 2 reads +6.02 dB; a gain of 0 gives minus infinity,
    // caught below.
    const double decibels = (double) std::log (gain) * 8.685889638065035;

    if (decibels <= -100.0)
        return "-INF dB";

    return (decibels >= 0.0 ? "+" : "") + fixedText (decibels, 2) + " dB";
}

float ScalingFunctions::valueFromDecibelString (const juce::String& text)
{
    // Removes each d and B wherever it stands, not the pair as a unit; the capitals of "-INF"
    // survive.
    const double decibels = NumberText::toDouble (text.removeCharacters ("dB"));
    // The factor is ln 10 / 20, so -6 dB gives about 0.501.
    return (float) std::exp (decibels * 0.11512925464970229);
}
