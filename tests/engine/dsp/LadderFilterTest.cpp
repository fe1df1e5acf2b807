/*
 * Runs dsp::MoogFilter sample by sample at 192 kHz and checks its behaviour as an oscillator, its
 * bounds, its frequency response and its silence. Each test gets its filters from make_ladder,
 * which picks one of the two cutoff setters. Pitch is measured from zero crossings here, while
 * sine gains come from the dsp_test helpers.
 */
#include "engine/dsp/MoogFilter.h"
#include "tests/engine/dsp/SignalAnalysis.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace
{
constexpr float rate = 192000.0f; // four times a 48 kHz voice

enum class Rule { Modulated, Steady };

dsp::MoogFilter make_ladder (float cutoff, float resonance, Rule rule)
{
    dsp::MoogFilter ladder;
    ladder.set_sample_rate (rate);
    ladder.set_resonance (resonance);
    if (rule == Rule::Modulated)
        ladder.set_cutoff_modulated (cutoff);
    else
        ladder.set_cutoff_steady (cutoff);
    // Cleared after the settings, so each test starts from empty filter state.
    ladder.clear_buffers();
    return ladder;
}

// Frequency from upward zero crossings, interpolated between samples.
double zero_crossing_frequency (const std::vector<double>& y, double sample_rate)
{
    // Each crossing is placed by linear interpolation: from -1 to 3 it lies 0.25 of a sample after
    // the first. The first value is strictly negative and the second is not, so the divisor is
    // never 0.
    std::vector<double> times;
    for (size_t i = 1; i < y.size(); ++i)
        if (y[i - 1] < 0 && y[i] >= 0)
            times.push_back (static_cast<double> (i - 1) + y[i - 1] / (y[i - 1] - y[i]));
    if (times.size() < 2)
        return 0.0;
    // n crossings enclose n - 1 periods, so this averages over the whole span. Crossings at 10, 20
    // and 30 give 2 / 20 of the rate, 19200 Hz at 192 kHz.
    return static_cast<double> (times.size() - 1) / (times.back() - times.front()) * sample_rate;
}
} // namespace

TEST (LadderFilter, SelfOscillatesNearCutoffAtFullResonance)
{
    for (const auto rule : { Rule::Modulated, Rule::Steady })
        for (const float cutoff : { 60.0f, 250.0f, 1000.0f, 4000.0f, 12000.0f })
        {
            auto ladder = make_ladder (cutoff, 1.0f, rule);
            std::vector<double> tail (static_cast<size_t> (rate / 2));
            // A single sample of 0.1 starts the oscillation, since a cleared ladder fed with zeros
            // stays at zero. One second then passes before the half second in tail is measured.
            for (int i = 0; i < static_cast<int> (rate); ++i)
                ladder.process_sample (i == 0 ? 0.1f : 0.0f);
            for (auto& y : tail)
                y = ladder.process_sample (0.0f);

            const double f = zero_crossing_frequency (tail, rate);
            const double peak = *std::max_element (tail.begin(), tail.end());
            std::printf ("ladder %s cutoff %5.0f Hz: oscillates at %.1f Hz (%+.1f %%), peak %.2f\n",
                         rule == Rule::Modulated ? "modulated" : "steady", cutoff, f, 100.0 * (f / cutoff - 1.0), peak);
            EXPECT_NEAR (f / cutoff, 1.0, 0.10) << cutoff;
            EXPECT_GT (peak, 0.3) << "the oscillation sustains";
        }
}

TEST (LadderFilter, StaysBoundedAtFullInput)
{
    for (const float cutoff : { 30.0f, 500.0f, 5000.0f, 40000.0f })
        for (const float resonance : { 0.0f, 0.7f, 1.0f })
        {
            auto ladder = make_ladder (cutoff, resonance, Rule::Modulated);
            uint32_t seed = 1;
            float worst = 0.0f;
            for (int i = 0; i < 96000; ++i)
            {
                // The unsigned product wraps modulo 2^32, and the fixed seed makes every run
                // identical. Only the top bit sets the sign, because the low bits of such a
                // generator repeat after short periods.
                seed = seed * 1664525u + 1013904223u;
                // Flips every 480 samples, a 200 Hz square at this rate.
                const float square = (i / 480) % 2 ? 1.0f : -1.0f;
                const float noise = (seed >> 31) ? 1.0f : -1.0f;
                const float y = ladder.process_sample (i < 48000 ? square : noise);
                // Needed besides the bound: std::max (worst, NaN) returns worst, so a NaN would
                // slip past the check after the loop.
                ASSERT_TRUE (std::isfinite (y));
                worst = std::max (worst, std::abs (y));
            }
            EXPECT_LT (worst, 2.0f) << "cutoff " << cutoff << " resonance " << resonance;
        }
}

TEST (LadderFilter, WithoutResonanceIsAFourPoleLowPass)
{
    // Small signals: no stage saturates, each bilinear pole gives -3 dB at the cutoff.
    constexpr float cutoff = 2000.0f;
    auto ladder = make_ladder (cutoff, 0.0f, Rule::Steady);
    // Scales the input down by 100 and the output back up, which leaves the gain unchanged while
    // the stages stay nearly linear. The ladder is captured by reference, so its state carries
    // over between measurements.
    auto run = [&] (const std::vector<double>& in) {
        std::vector<double> out (in.size());
        for (size_t i = 0; i < in.size(); ++i)
            out[i] = ladder.process_sample (0.01f * static_cast<float> (in[i])) / 0.01;
        return out;
    };
    EXPECT_NEAR (dsp_test::to_db (dsp_test::sine_gain (run, rate, 20.0)), 0.0, 0.01);
    // Four poles at -3.01 dB each. Three octaves up, at 8 times the cutoff, four poles of 6 dB per
    // octave give about -72 dB, hence the limit of -70.
    EXPECT_NEAR (dsp_test::to_db (dsp_test::sine_gain (run, rate, cutoff)), -12.04, 0.05);
    EXPECT_LT (dsp_test::to_db (dsp_test::sine_gain (run, rate, 8.0 * cutoff)), -70.0);
}

// Even at full resonance the feedback has nothing to amplify, so the outputs must equal 0 exactly.
TEST (LadderFilter, SilenceInGivesExactSilenceOut)
{
    auto ladder = make_ladder (1000.0f, 1.0f, Rule::Modulated);
    for (int i = 0; i < 10000; ++i)
        ASSERT_EQ (ladder.process_sample (0.0f), 0.0f);
}
