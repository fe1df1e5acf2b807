/*
 * Drives the low-frequency oscillator by ticks of chosen lengths and checks its value after each.
 * Periodic shapes are tested for period, range and key phases; sample-and-hold and smoothing for
 * their timing; the noise shapes by their statistics, since their values are random. The chaotic
 * shape is compared block by block with a plain sine run beside it. Helpers render values or noise
 * steps and reduce them to a period, a level or a cutoff.
 */
#include "engine/dsp/LfoModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <numeric>
#include <vector>

namespace
{
constexpr float fs = 48000.0f;

std::vector<float> renderModule (dsp::LfoModule& lfo, long samples, long block)
{
    // The value before the first tick is not recorded, and the length is rounded up to whole
    // blocks: 5180 samples in blocks of 16 give 324 entries, or 5184 samples.
    std::vector<float> out;
    for (long done = 0; done < samples; done += block)
    {
        lfo.tick (block);
        out.push_back (lfo.get_value());
    }
    return out;
}

/** Mean distance, in entries, between upward crossings of a level. */
double meanCrossingInterval (const std::vector<float>& v, float level, int& crossings)
{
    std::vector<size_t> at;
    // An entry equal to the level counts as above it, so a wave that touches the level exactly is
    // counted once per rise.
    for (size_t i = 1; i < v.size(); ++i)
        if (v[i - 1] < level && v[i] >= level)
            at.push_back (i);
    crossings = (int) at.size();
    if (at.size() < 2)
        return 0.0;
    // The mean of all intervals depends only on the first and last crossing: 20 crossings spanning
    // 9120 entries give 9120 / 19 = 480.
    return (double) (at.back() - at.front()) / (double) (at.size() - 1);
}

struct ShapeCase
{
    int type;
    float min;
    float max;
};

class LfoModulePeriodicShape : public testing::TestWithParam<ShapeCase> {};

TEST_P (LfoModulePeriodicShape, HasItsPeriodAndRange)
{
    const auto c = GetParam();
    dsp::LfoModule lfo;
    lfo.set_sample_freq (fs);
    lfo.set_type (c.type);
    lfo.set_period (0.01f); // 480 samples
    lfo.set_phase (0.0);

    const auto v = renderModule (lfo, 480 * 20, 1);
    const auto [lo, hi] = std::minmax_element (v.begin(), v.end());
    // The extremes may fall between two samples, so the range must be reached only to 0.01, but it
    // may be exceeded by no more than rounding.
    EXPECT_NEAR (*lo, c.min, 0.01f);
    EXPECT_NEAR (*hi, c.max, 0.01f);
    EXPECT_GE (*lo, c.min - 1e-6f);
    EXPECT_LE (*hi, c.max + 1e-6f);

    int crossings = 0;
    const double period = meanCrossingInterval (v, 0.5f * (c.min + c.max), crossings);
    EXPECT_NEAR (period, 480.0, 0.5);
    // Twenty periods are rendered, but a wave that starts above the middle level has no rise in
    // view at the start, so 19 is enough.
    EXPECT_GE (crossings, 19);

    // Halving the sample rate halves the samples per period.
    lfo.set_sample_freq (fs / 2);
    const auto slow = renderModule (lfo, 240 * 20, 1);
    EXPECT_NEAR (meanCrossingInterval (slow, 0.5f * (c.min + c.max), crossings), 240.0, 0.5);
}

INSTANTIATE_TEST_SUITE_P (Types, LfoModulePeriodicShape, testing::Values (
    ShapeCase { dsp::LfoModule::sine, -1.0f, 1.0f },
    ShapeCase { dsp::LfoModule::triangle, -1.0f, 1.0f },
    ShapeCase { dsp::LfoModule::square, -1.0f, 1.0f },
    ShapeCase { dsp::LfoModule::saw, -1.0f, 1.0f },
    ShapeCase { dsp::LfoModule::halfCos, -1.0f, 1.0f },
    ShapeCase { dsp::LfoModule::nPhase, 0.0f, 1.0f })); // the positive half-cycle once per period

TEST (LfoModule, ValuesAtKeyPhases)
{
    struct Case { int type; double phase; float value; };
    // No tick is needed: set_phase alone must update the value. The square is still 1 at 0.4999
    // and already -1 at exactly 0.5.
    for (auto c : { Case { dsp::LfoModule::square, 0.5, -1.0f }, Case { dsp::LfoModule::square, 0.4999, 1.0f },
                    Case { dsp::LfoModule::triangle, 0.0, 1.0f }, Case { dsp::LfoModule::triangle, 0.5, -1.0f },
                    Case { dsp::LfoModule::sine, 0.25, 1.0f }, Case { dsp::LfoModule::sine, 0.75, -1.0f },
                    Case { dsp::LfoModule::saw, 0.0, -1.0f }, Case { dsp::LfoModule::halfCos, 0.0, -1.0f },
                    Case { dsp::LfoModule::halfCos, 0.5, 0.0f } })
    {
        dsp::LfoModule lfo;
        lfo.set_type (c.type);
        lfo.set_phase (c.phase);
        EXPECT_NEAR (lfo.get_value(), c.value, 1e-6f) << c.type << " at " << c.phase;
    }
}

TEST (LfoModule, ChangingTheTypeKeepsThePhase)
{
    dsp::LfoModule lfo;
    lfo.set_type (dsp::LfoModule::saw);
    lfo.set_phase (0.3);
    lfo.set_type (dsp::LfoModule::saw);
    // The saw is 2p - 1, so phase 0.3 gives -0.4. The falling half of the triangle is 1 - 4p,
    // which gives -0.2 at the same phase below.
    EXPECT_NEAR (lfo.get_value(), -0.4f, 1e-6f);
    lfo.set_type (dsp::LfoModule::triangle);
    EXPECT_EQ (lfo.get_type(), dsp::LfoModule::triangle);
    EXPECT_NEAR (lfo.get_phase(), 0.3, 1e-12);
    EXPECT_NEAR (lfo.get_value(), -0.2f, 1e-6f);
}

TEST (LfoModule, ATickOfNoSamplesChangesNothing)
{
    dsp::LfoModule lfo;
    lfo.set_period (0.01f);
    // Hold and smoothing are both on, so an empty tick that moved either of them would change the
    // value as well as the phase.
    lfo.set_sample_hold_time (0.25f);
    lfo.set_smoothing_time (0.1f);
    lfo.tick (1000);
    const double phase = lfo.get_phase();
    const float value = lfo.get_value();
    lfo.tick (0);
    EXPECT_EQ (lfo.get_phase(), phase);
    EXPECT_EQ (lfo.get_value(), value);
}

TEST (LfoModule, SampleAndHoldOfOnePeriodTakesOneValuePerPeriodAtTheRestartPhase)
{
    dsp::LfoModule lfo;
    // The period is 0.015625 * 32768 = 512 samples and a tick of 16 advances the phase by 1/32.
    // Such steps add without rounding, so wraps land exactly on tick ends.
    lfo.set_sample_freq (32768.0f);
    lfo.set_period (0.015625f); // 512 samples: exact binary phases
    lfo.set_sample_hold_time (1.0f);
    lfo.set_phase (0.125); // the sampling phase follows the oscillator's
    const auto v = renderModule (lfo, 512 * 10, 16);
    int changes = 0;
    for (size_t i = 1; i < v.size(); ++i)
        changes += v[i] != v[i - 1] ? 1 : 0;
    EXPECT_EQ (changes, 1); // the value at 0.125, then at every wrap the sine at phase 0
    EXPECT_EQ (v.back(), 0.0f);

    // The period is now about 517.7 samples, so each wrap lies at another distance from the tick's
    // end and the value taken differs. How the render is cut can add or lose one change.
    lfo.set_period (0.0158f); // wraps now fall inside blocks: one new value per period
    const auto w = renderModule (lfo, 518 * 10, 16);
    changes = 0;
    for (size_t i = 1; i < w.size(); ++i)
        changes += w[i] != w[i - 1] ? 1 : 0;
    EXPECT_NEAR (changes, 10, 1);
}

TEST (LfoModule, SmoothingClosesAllButTwoPercentOfAStepInItsTime)
{
    dsp::LfoModule lfo;
    lfo.set_sample_freq (fs);
    lfo.set_type (dsp::LfoModule::square);
    lfo.set_period (1.0f);
    lfo.set_phase (0.0);
    lfo.set_smoothing_time (0.1f);
    // The square flips at half its period of 48000 samples, so this stops one sample before the
    // flip.
    lfo.tick (23999);
    const float before = lfo.get_value();
    EXPECT_FLOAT_EQ (before, 1.0f);
    lfo.tick (1); // the square flips to -1 here
    // The flip's own tick was the first of the 4800 samples in 0.1 s. Then 685 ticks of 7 make
    // 4795 and the last tick adds 4. The odd tick length also shows that smoothing goes by
    // samples, not by ticks.
    for (int i = 0; i < 4799 / 7; ++i)
        lfo.tick (7);
    lfo.tick (4799 % 7);
    // All but about 2 % of the step is closed (2^-5.75 with the coefficient's fast power).
    const float remaining = (lfo.get_value() + 1.0f) / (before + 1.0f);
    std::printf ("smoothing: %.4f of the step left after the smoothing time\n", remaining);
    EXPECT_NEAR (remaining, 0.02f, 0.004f);
}

TEST (LfoModule, WhiteNoiseMovesEveryTickWhileFilteredNoiseMovesPer256Samples)
{
    dsp::LfoModule white, brown, red;
    white.set_type (dsp::LfoModule::noiseWhite);
    brown.set_type (dsp::LfoModule::noiseBrown);
    red.set_type (dsp::LfoModule::noiseRed);
    for (auto* l : { &white, &brown, &red })
        l->set_period (0.01f);

    float lastWhite = white.get_value();
    int whiteChanges = 0, brownChanges = 0, redChanges = 0;
    float lastBrown = brown.get_value(), lastRed = red.get_value();
    for (int i = 0; i < 64; ++i) // 64 ticks of 32 samples: 8 noise steps
    {
        for (auto* l : { &white, &brown, &red })
            l->tick (32);
        whiteChanges += white.get_value() != lastWhite ? 1 : 0;
        brownChanges += brown.get_value() != lastBrown ? 1 : 0;
        redChanges += red.get_value() != lastRed ? 1 : 0;
        lastWhite = white.get_value();
        lastBrown = brown.get_value();
        lastRed = red.get_value();
        EXPECT_GE (white.get_value(), -1.0f);
        EXPECT_LT (white.get_value(), 1.0f);
    }
    // White noise must change on each of the 64 ticks. The filtered shapes change once per 256
    // samples, that is once in 8 ticks, and hold in between.
    EXPECT_EQ (whiteChanges, 64);
    EXPECT_EQ (brownChanges, 8);
    EXPECT_EQ (redChanges, 8);
}

/** Steps of a filtered noise shape, one per 256 samples. */
std::vector<double> noiseSteps (int type, float sampleRate, float period, int steps)
{
    dsp::LfoModule lfo;
    lfo.set_type (type);
    lfo.set_sample_freq (sampleRate);
    lfo.set_period (period);
    std::vector<double> y;
    for (int i = 0; i < steps; ++i)
    {
        // One tick per noise step, so the entries are successive filter outputs; shorter ticks
        // would repeat values and spoil the correlation.
        lfo.tick (256);
        y.push_back (lfo.get_value());
    }
    return y;
}

double rms (const std::vector<double>& y)
{
    return std::sqrt (std::inner_product (y.begin(), y.end(), y.begin(), 0.0) / (double) y.size());
}

double lagOneCorrelation (const std::vector<double>& y)
{
    // For white noise through a one-pole low-pass this ratio estimates the pole. The mean is not
    // removed, so the noise must be centred on zero.
    double num = 0.0, den = 0.0;
    for (size_t i = 1; i < y.size(); ++i)
    {
        num += y[i] * y[i - 1];
        den += y[i] * y[i];
    }
    return num / den;
}

/** Half-power cutoff, in Hz, of the one-pole low-pass whose pole the lag-one correlation shows. */
double onePoleCutoff (double pole, double noiseRate)
{
    // The filter's power at angle w is c^2 / (1 + p^2 - 2p cos w); setting it to one half and
    // solving for cos w gives the next line. A pole of 0.964 at 44100 / 256 = 172.27 steps per
    // second comes out at about 1 Hz. The pole must not be 0.
    const double c = 1.0 - pole;
    const double cosw = (1.0 + pole * pole - 2.0 * c * c) / (2.0 * pole);
    // A pole below about 0.17 never falls to half power, and the formula leaves the range of a
    // cosine: 0.1 gives -3.05. Clamping turns that into half the noise rate instead of a NaN.
    return std::acos (std::clamp (cosw, -1.0, 1.0)) * noiseRate / (2.0 * 3.141592653589793);
}

// The expected cutoff is 1 / period until the limit. At 44100 Hz a period of 0.001 s would ask for
// 1000 Hz but gets 0.4375 * 172.27 = 75.37 Hz.
struct CutoffCase
{
    float sampleRate;
    float period;
    double cutoff;
};

class LfoModuleBrownNoise : public testing::TestWithParam<CutoffCase> {};

TEST_P (LfoModuleBrownNoise, CutoffFollowsThePeriodUpToItsLimit)
{
    const auto c = GetParam();
    // The estimate is itself random, and at 1 Hz neighbouring steps are strongly correlated, so a
    // long run is needed to stay within 6 %.
    const auto y = noiseSteps (dsp::LfoModule::noiseBrown, c.sampleRate, c.period, 800000);
    const double measured = onePoleCutoff (lagOneCorrelation (y), c.sampleRate / 256.0);
    EXPECT_NEAR (measured, c.cutoff, c.cutoff * 0.06) << "period " << c.period;
    RecordProperty ("cutoffHz", std::to_string (measured));
    std::printf ("brown noise, period %g s at %g Hz: cutoff %.3f Hz (expected %.3f)\n", c.period, c.sampleRate,
                 measured, c.cutoff);
}

INSTANTIATE_TEST_SUITE_P (Periods, LfoModuleBrownNoise, testing::Values (
    CutoffCase { 44100.0f, 1.0f, 1.0 }, CutoffCase { 44100.0f, 0.1f, 10.0 }, CutoffCase { 48000.0f, 0.05f, 20.0 },
    CutoffCase { 44100.0f, 0.001f, 75.37 })); // limited to 0.4375 of the noise rate

TEST (LfoModule, FilteredNoiseLevelDoesNotDependOnTheCutoffAndRedIsTheSecondPole)
{
    const auto brownSlow = noiseSteps (dsp::LfoModule::noiseBrown, 44100.0f, 1.0f, 200000);
    const auto brownFast = noiseSteps (dsp::LfoModule::noiseBrown, 44100.0f, 0.1f, 200000);
    const auto redSlow = noiseSteps (dsp::LfoModule::noiseRed, 44100.0f, 1.0f, 200000);
    const auto redFast = noiseSteps (dsp::LfoModule::noiseRed, 44100.0f, 0.1f, 200000);
    std::printf ("noise rms at 1 Hz / 10 Hz cutoff: brown %.3f / %.3f, red %.3f / %.3f\n", rms (brownSlow),
                 rms (brownFast), rms (redSlow), rms (redFast));

    // A tenfold cutoff may change the level by only a few percent; without compensation in the
    // filter, a wider band would be louder.
    EXPECT_NEAR (rms (brownFast) / rms (brownSlow), 1.0, 0.08);
    EXPECT_NEAR (rms (redFast) / rms (redSlow), 1.0, 0.12);
    EXPECT_GT (rms (brownSlow), 0.3);
    EXPECT_LT (rms (brownSlow), 1.0);

    // Two equal one-poles in series correlate as 2p / (1 + p^2), p being one pole's correlation.
    for (auto [brown, red] : { std::pair { &brownSlow, &redSlow }, std::pair { &brownFast, &redFast } })
    {
        // At 10 Hz p is about 0.70, so the red noise should show 1.4 / 1.49 = 0.94. That is far
        // enough from 0.70 to tell two poles from one.
        const double p = lagOneCorrelation (*brown);
        EXPECT_NEAR (lagOneCorrelation (*red), 2.0 * p / (1.0 + p * p), 0.01);
    }
}

TEST (LfoModule, ChaoticSineWaitsTwoThirdsOfAPeriodBetweenSmoothExcursions)
{
    dsp::LfoModule chaos, sine;
    chaos.set_type (dsp::LfoModule::chaosin);
    for (auto* l : { &chaos, &sine })
    {
        l->set_sample_freq (44100.0f);
        l->set_period (1.0f);
        l->set_phase (0.0);
    }

    constexpr long block = 64;
    const long blocks = 44100L * 400 / block;
    std::vector<long> isBent;
    float last = chaos.get_value();
    float largestStep = 0.0f;
    for (long b = 0; b < blocks; ++b)
    {
        chaos.tick (block);
        sine.tick (block);
        ASSERT_NEAR (chaos.get_phase(), sine.get_phase(), 1e-9); // the phase runs as a sine's
        const float v = chaos.get_value();
        ASSERT_TRUE (std::isfinite (v));
        ASSERT_LE (std::abs (v), 1.0f);
        largestStep = std::max (largestStep, std::abs (v - last));
        last = v;
        // While it waits, the chaotic shape equals the plain sine, so any larger difference marks
        // a block inside an excursion.
        isBent.push_back (std::abs (v - sine.get_value()) > 1e-6f ? 1 : 0);
    }

    // Runs of blocks in which the output leaves the plain sine. An excursion can cross the
    // sine for a moment, so gaps shorter than half the wait are counted as one excursion:
    // a wait that came too early would then show as an excursion longer than 4 periods.
    std::vector<std::pair<bool, long>> runs; // (bent, blocks)
    for (long i = 0; i < blocks; ++i)
    {
        const bool shortGap = ! isBent[(size_t) i] && ! runs.empty() && runs.back().first;
        long end = i;
        while (end < blocks && isBent[(size_t) end] == isBent[(size_t) i])
            ++end;
        // A gap counts as part of an excursion only right after one and below 14700 samples: 229
        // blocks (14656) are absorbed, 230 blocks (14720) count as a wait.
        const bool bentish = isBent[(size_t) i] || (shortGap && (end - i) * block < 14700);
        // After an absorbed gap the next bent blocks have the same kind as the last run, so they
        // extend it. Neighbouring runs therefore always differ in kind.
        if (! runs.empty() && runs.back().first == bentish)
            runs.back().second += end - i;
        else
            runs.emplace_back (bentish, end - i);
        // The loop's own increment then moves on to the first block of the next run.
        i = end - 1;
    }
    // Its length is not the real one, and a shortened wait would fail the minimum below.
    runs.pop_back(); // cut off by the end of the render

    std::vector<long> quiet, bent;
    for (auto [isExcursion, length] : runs)
        (isExcursion ? bent : quiet).push_back (length);

    // A wait and the longest allowed excursion take 4 2/3 periods, so 400 s hold at least about 85
    // pairs. Since runs alternate, this also ensures that quiet is not empty when it is read
    // below.
    ASSERT_GT (bent.size(), 50u);
    // The module starts waiting: the first excursion begins in the block that reaches 29400.
    EXPECT_GE (quiet.front() * block, 29400 - block);
    for (auto r : quiet)
        EXPECT_GE (r * block, 29400 - block);
    for (auto r : bent)
        EXPECT_LE (r * block, 4 * 44100 + block);
    // Excursions must vary in length, some shorter than one period and some longer than two; a
    // regular wave would fail one of the two checks.
    EXPECT_LT (*std::min_element (bent.begin(), bent.end()) * block, 44100);
    EXPECT_GT (*std::max_element (bent.begin(), bent.end()) * block, 2 * 44100);
    // Continuous: no step larger than a fast excursion makes in one block.
    EXPECT_LT (largestStep, 0.2f);
    std::printf ("chaotic sine: %zu excursions in 400 s, %.2f to %.2f periods, largest block step %.4f\n",
                 bent.size(), (double) *std::min_element (bent.begin(), bent.end()) * block / 44100.0,
                 (double) *std::max_element (bent.begin(), bent.end()) * block / 44100.0, largestStep);
}

TEST (LfoModule, EveryTypeStaysFiniteAndInRange)
{
    for (int t = 0; t < dsp::LfoModule::numTypes; ++t)
    {
        dsp::LfoModule lfo;
        lfo.set_type (t);
        lfo.set_period (0.05f);
        lfo.set_sample_hold_time (0.3f);
        lfo.set_smoothing_time (0.2f);
        for (int i = 0; i < 20000; ++i)
        {
            // Tick lengths cycle through 1 to 97, so wraps, hold points and noise steps fall at
            // changing places inside a tick.
            lfo.tick (1 + i % 97);
            const float v = lfo.get_value();
            ASSERT_TRUE (std::isfinite (v)) << t;
            // Filtered noise is scaled to a level, not bounded.
            if (t != dsp::LfoModule::noiseBrown && t != dsp::LfoModule::noiseRed)
            {
                ASSERT_LE (std::abs (v), 1.0f) << t;
            }
        }
    }
}
} // namespace
