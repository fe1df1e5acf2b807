/*
 * Checks the curves that turn a control position from 0 to 1 into a parameter value and back, and
 * the conversion between gain and decibel text. A table pairs each curve with its inverse and a
 * known point; one test checks those points and another sweeps the whole range of every row.
 * Separate tests cover what a table cannot express, such as limits, values outside the range and
 * text that holds no number.
 */
#include "engine/parameters/ScalingFunctions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using S = ScalingFunctions;
using FloatMap = float (*) (float, float, float);

struct CurveCase
{
    const char* name;
    // Both functions take start and end first. Some curves do not use them: "DelayTime" is tested
    // with 0 and 0 and still runs from 0.03125 to 2, doubling six times on the way.
    FloatMap toValue;
    FloatMap toNormalised;
    float start, end;
    // A position and the value it must give. For "OutputLag", 2 * 0.5^3 = 0.25; for "DistVolume"
    // with end 31, 32^0.2 - 1 = 1.
    float p, expected;
    // Applies to the value only; the way back has its own fixed tolerance. 0 demands an exact
    // match.
    float tolerance;
};

// The curves at the points their users depend on.
const CurveCase curveCases[] = {
    { "Volume at 0", S::denormaliseVolume, S::normaliseVolume, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f },
    { "Volume at 0.5", S::denormaliseVolume, S::normaliseVolume, 0.0f, 1.0f, 0.5f, 0.2f, 1e-6f },
    { "Volume at 1", S::denormaliseVolume, S::normaliseVolume, 0.0f, 1.0f, 1.0f, 1.0f, 1e-6f },
    { "Volume scales with end", S::denormaliseVolume, S::normaliseVolume, 0.0f, 4.0f, 0.5f, 0.8f, 1e-6f },
    { "OutputLag at 0.5", S::denormaliseOutputLag, S::normaliseOutputLag, 0.0f, 2.0f, 0.5f, 0.25f, 0.0f },
    { "OutputLag at 1", S::denormaliseOutputLag, S::normaliseOutputLag, 0.0f, 2.0f, 1.0f, 2.0f, 0.0f },
    { "LfoRateInHertz at 0", S::denormaliseLfoRateInHertz, S::normaliseLfoRateInHertz, 0.1f, 10.0f, 0.0f, 0.1f, 1e-7f },
    { "LfoRateInHertz at 0.5", S::denormaliseLfoRateInHertz, S::normaliseLfoRateInHertz, 0.1f, 10.0f, 0.5f, 1.0f, 1e-6f },
    { "FilterCutoff at 0", S::denormaliseFilterCutoff, S::normaliseFilterCutoff, 20.0f, 20000.0f, 0.0f, 20.0f, 1e-4f },
    { "FilterCutoff at 1/3", S::denormaliseFilterCutoff, S::normaliseFilterCutoff, 20.0f, 20000.0f, 1.0f / 3, 200.0f, 1e-3f },
    { "FilterCutoff at 1", S::denormaliseFilterCutoff, S::normaliseFilterCutoff, 20.0f, 20000.0f, 1.0f, 20000.0f, 0.02f },
    { "DistVolume at 0.2", S::denormaliseDistVolume, S::normaliseDistVolume, 0.0f, 31.0f, 0.2f, 1.0f, 1e-5f },
    { "DistVolume at 1", S::denormaliseDistVolume, S::normaliseDistVolume, 0.0f, 2.0f, 1.0f, 2.0f, 1e-6f },
    { "DelayTime at 0", S::denormaliseDelayTime, S::normaliseDelayTime, 0.0f, 0.0f, 0.0f, 0.03125f, 0.0f },
    { "DelayTime at 0.5", S::denormaliseDelayTime, S::normaliseDelayTime, 0.0f, 0.0f, 0.5f, 0.25f, 1e-7f },
    { "DelayTime at 1", S::denormaliseDelayTime, S::normaliseDelayTime, 0.0f, 0.0f, 1.0f, 2.0f, 1e-6f },
    { "TimeBaseInBeats at 0", S::denormaliseTimeBaseInBeats, S::normaliseTimeBaseInBeats, 0.0f, 256.0f, 0.0f, 0.0f, 0.0f },
    { "TimeBaseInBeats at 1", S::denormaliseTimeBaseInBeats, S::normaliseTimeBaseInBeats, 0.0f, 256.0f, 1.0f, 256.0f, 1e-4f },
    { "TimeBase at 0", S::denormaliseTimeBase, S::normaliseTimeBase, 0.005f, 20.0f, 0.0f, 0.005f, 0.0f },
    { "TimeBase at 0.5", S::denormaliseTimeBase, S::normaliseTimeBase, 0.005f, 20.0f, 0.5f, std::sqrt (0.1f), 1e-5f },
    { "TimeBase at 1", S::denormaliseTimeBase, S::normaliseTimeBase, 0.005f, 20.0f, 1.0f, 20.0f, 0.0f },
    { "EnvSusLevel at 0.5", S::denormaliseEnvSusLevel, S::normaliseEnvSusLevel, -1.0f, 1.0f, 0.5f, 0.0f, 0.0f },
    { "EnvSusLevel at 0", S::denormaliseEnvSusLevel, S::normaliseEnvSusLevel, -1.0f, 1.0f, 0.0f, -1.0f, 0.0f },
    { "LfoIntroInBeats at 0", S::denormaliseLfoIntroInBeats, S::normaliseLfoIntroInBeats, 0.0f, 256.0f, 0.0f, 0.0f, 0.0f },
    { "LfoIntroInBeats at 1", S::denormaliseLfoIntroInBeats, S::normaliseLfoIntroInBeats, 0.0f, 256.0f, 1.0f, 256.0f, 1e-4f },
};

class ScalingCurve : public ::testing::TestWithParam<CurveCase>
{
};

TEST_P (ScalingCurve, MapsThePointAndBack)
{
    const auto& c = GetParam();
    const float x = c.toValue (c.start, c.end, c.p);

    EXPECT_NEAR (x, c.expected, c.tolerance) << c.name;
    // Goes back from the computed value and not from the expected one, so the error allowed above
    // does not add to this one.
    EXPECT_NEAR (c.toNormalised (c.start, c.end, x), c.p, 1e-5f) << c.name;
}

// Each table row becomes a test of its own, so one failing curve does not hide the others.
INSTANTIATE_TEST_SUITE_P (ScalingFunctions, ScalingCurve, ::testing::ValuesIn (curveCases));

TEST (ScalingFunctions, EveryCurveRisesAndReturnsAcrossTheWholeRange)
{
    for (const auto& c : curveCases)
    {
        float previous = c.toValue (c.start, c.end, 0.0f);

        for (int i = 1; i <= 100; ++i)
        {
            const float p = (float) i / 100.0f;
            const float x = c.toValue (c.start, c.end, p);
            // Equal neighbours are accepted, since two close positions may round to the same
            // float; a falling value is not.
            ASSERT_GE (x, previous) << c.name << " at " << p;
            ASSERT_NEAR (c.toNormalised (c.start, c.end, x), p, 2e-5f) << c.name << " at " << p;
            previous = x;
        }
    }
}

TEST (ScalingFunctions, TimeBaseLandsExactlyOnItsEnds)
{
    EXPECT_EQ (S::denormaliseTimeBase (0.005f, 20.0f, 0.0f), 0.005f);
    EXPECT_EQ (S::denormaliseTimeBase (0.005f, 20.0f, 1.0f), 20.0f);
    // Just below the end, rounding must not lift the result above 20.
    EXPECT_LE (S::denormaliseTimeBase (0.005f, 20.0f, 0.999999f), 20.0f);
    // Values outside the range are limited to 0 or 1. A negative value has no logarithm, and it
    // ends at 1 although it lies below the start.
    EXPECT_EQ (S::normaliseTimeBase (0.005f, 20.0f, 0.001f), 0.0f);
    EXPECT_EQ (S::normaliseTimeBase (0.005f, 20.0f, 50.0f), 1.0f);
    EXPECT_EQ (S::normaliseTimeBase (0.005f, 20.0f, -1.0f), 1.0f); // not a number
}

TEST (ScalingFunctions, LimitedCurvesNeverExceedTheirEnd)
{
    // Ends below start x 100 and start x 1000, so the raw curves would overshoot.
    for (int i = 0; i <= 100; ++i)
    {
        const float p = (float) i / 100.0f;
        // At 0.9 the raw rate would be 0.1 * 100^0.9, about 6.3, and is held at 5. On that flat
        // part the inverse cannot recover the position, so such ranges do not belong in the table
        // above.
        EXPECT_LE (S::denormaliseLfoRateInHertz (0.1f, 5.0f, p), 5.0f);
        EXPECT_LE (S::denormaliseFilterCutoff (20.0f, 12000.0f, p), 12000.0f);
    }

    EXPECT_EQ (S::denormaliseFilterCutoff (20.0f, 12000.0f, 1.0f), 12000.0f);
}

TEST (ScalingFunctions, OutputLagNormalisesTinyValuesToZero)
{
    EXPECT_EQ (S::normaliseOutputLag (0.0f, 2.0f, 0.0f), 0.0f);
    // The cube root of such a tiny value is still about 1.7e-7, so the exact 0 has to come from a
    // threshold. Negative input gives 0 as well.
    EXPECT_EQ (S::normaliseOutputLag (0.0f, 2.0f, 1e-20f), 0.0f);
    EXPECT_EQ (S::normaliseOutputLag (0.0f, 2.0f, -3.0f), 0.0f);
}

TEST (ScalingFunctions, LfoRateInBeatsIsTwoToTheScaledPosition)
{
    // The exponent runs from -6 to 8 over 14 octaves: 2^-6 = 0.015625, 2^1 = 2 in the middle and
    // 2^8 = 256. One beat is 2^0, hence 6/14 on the way back. The range arguments have no effect.
    EXPECT_DOUBLE_EQ (S::denormaliseLfoRateInBeats (0, 0, 0.0), 0.015625);
    EXPECT_NEAR (S::denormaliseLfoRateInBeats (0, 0, 0.5), 2.0, 1e-12);
    EXPECT_NEAR (S::denormaliseLfoRateInBeats (0, 0, 1.0), 256.0, 1e-10);
    EXPECT_NEAR (S::normaliseLfoRateInBeats (0, 0, 1.0), 6.0 / 14.0, 1e-12);
}

struct DecibelTextCase
{
    float gain;
    const char* text;
};

TEST (ScalingFunctions, DecibelTexts)
{
    // The text is 20 * log10(gain), so 0.5 gives -6.02. The cases around 1e-5, which is -100 dB,
    // fix the point below which the text becomes -INF; it also keeps the logarithm away from gain
    // 0.
    const DecibelTextCase cases[] = {
        { 0.0f, "-INF dB" },   { 1e-6f, "-INF dB" },  { 0.99e-5f, "-INF dB" }, { 1.02e-5f, "-99.83 dB" },
        { 1.0f, "+0.00 dB" },  { 0.5f, "-6.02 dB" },  { 2.0f, "+6.02 dB" },  { 10.0f, "+20.00 dB" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (S::decibelStringFromValue (c.gain, 3), c.text) << c.gain;
}

TEST (ScalingFunctions, DecibelParsing)
{
    EXPECT_NEAR (S::valueFromDecibelString ("-6.02"), 0.5f, 1e-3f);
    EXPECT_NEAR (S::valueFromDecibelString ("+6.02 dB"), 2.0f, 2e-3f);
    // This text needs handling of its own: text without a number counts as 0 dB, which is gain 1,
    // as the next check shows.
    EXPECT_EQ (S::valueFromDecibelString ("-INF dB"), 0.0f);
    EXPECT_EQ (S::valueFromDecibelString ("loud"), 1.0f);

    // Two decimals leave an error of up to 0.005 dB, about 0.06 percent of the gain, so the
    // tolerance is relative and slightly wider at 0.1 percent.
    for (float gain : { 0.25f, 0.5f, 1.0f, 3.0f })
        EXPECT_NEAR (S::valueFromDecibelString (S::decibelStringFromValue (gain, 0)), gain, gain * 1e-3f);
}
} // namespace
