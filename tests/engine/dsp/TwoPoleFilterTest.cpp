/*
 * Runs the two-pole filter and its bypass variant through the IFilter2PoleType1 interface. Audio
 * runs at four times the base rate, with one cutoff and one damping value for four audio samples.
 * The fixture sets drive, volume and mix once, and the tests check silence, gain, output bounds
 * and the handling of a zero count.
 */
#include "engine/dsp/Filter2PoleType1.h"
#include "tests/engine/dsp/SignalAnalysis.h"

#include <gtest/gtest.h>

namespace
{
constexpr double base_rate = 48000.0;

// The filter as the voice sets it up: drive -5.5 dB, volume -1.85 dB, low-pass only.
class TwoPoleFilter : public ::testing::Test
{
protected:
    void SetUp() override
    {
        filter = dsp::IFilter2PoleType1::create (dsp::IFilter2PoleType1::Type::TwoPole);
        ASSERT_NE (filter, nullptr);
        filter->reset();
        filter->setDrive (-5.5f);
        filter->setVolume (-1.85f);
        filter->setMix (1.0f, 0.0f, 0.0f);
    }

    // Runs input at four times the base rate with a steady cutoff and damping.
    std::vector<double> run (const std::vector<double>& in, double cutoff_hz, float damping)
    {
        // Input beyond a multiple of four is dropped, so the result can be shorter than the input.
        const size_t control = in.size() / 4;
        std::vector<float> x (in.begin(), in.begin() + (long) (4 * control));
        // The cutoff is passed as 2 sin(pi fc / fs) at the fourfold rate: 1000 Hz at 192000 Hz
        // gives about 0.0327.
        const std::vector<float> g (control, static_cast<float> (2.0 * std::sin (M_PI * cutoff_hz / (4.0 * base_rate))));
        const std::vector<float> r (control, damping);
        filter->process (x.data(), x.data(), g.data(), r.data(), static_cast<int32_t> (control));
        return { x.begin(), x.end() };
    }

    dsp::IFilter2PoleType1::Ptr filter;
};
} // namespace

TEST_F (TwoPoleFilter, SilenceAfterResetIsExactlySilent)
{
    std::vector<double> silence (4 * 4096, 0.0);
    for (double v : run (silence, 2000.0, 0.5f))
        ASSERT_EQ (v, 0.0);
}

TEST_F (TwoPoleFilter, LowPassesWithTheStageGain)
{
    // -7.35 dB in total, a factor of about 0.429.
    const double drive_and_volume = std::pow (10.0, (-5.5 - 1.85) / 20.0);
    auto gain_at = [&] (double f) {
        // Clears the state left by the previous tone. Drive, volume and mix must survive this,
        // since they are set in SetUp alone.
        filter->reset();
        return dsp_test::sine_gain ([&] (const auto& in) {
            std::vector<double> small (in.size());
            // Brings the sine down to an amplitude of 0.05, so that the gain is measured at a low
            // level, away from the clamps; the output is scaled back up below.
            for (size_t i = 0; i < in.size(); ++i)
                small[i] = 0.1 * in[i];
            auto out = run (small, 1000.0, 1.4f);
            for (auto& v : out)
                v /= 0.1;
            return out;
        }, 4.0 * base_rate, f);
    };
    EXPECT_NEAR (gain_at (30.0), drive_and_volume, 0.01 * drive_and_volume);
    // Two poles: about -40 dB a decade above the cutoff.
    EXPECT_LT (dsp_test::to_db (gain_at (10000.0) / drive_and_volume), -36.0);
}

TEST_F (TwoPoleFilter, LoudInputStaysWithinTheClampBounds)
{
    // The bounds scale with the volume but not with the drive. At about 0.808 they come to roughly
    // -1.47 and 1.01.
    const float level = std::pow (10.0f, -1.85f / 20.0f);
    uint32_t seed = 7;
    std::vector<double> loud (4 * 8192);
    for (auto& v : loud)
    {
        seed = seed * 1664525u + 1013904223u;
        // Noise from -100 to 100, far beyond both bounds.
        v = (static_cast<double> (seed) / 4294967296.0 - 0.5) * 200.0;
    }
    for (const float damping : { 0.0f, 2.6f })
    {
        filter->reset();
        const auto out = run (loud, 5000.0, damping);
        const auto [lo, hi] = std::minmax_element (out.begin(), out.end());
        EXPECT_GE (*lo, -1.8182 * level - 1e-6);
        EXPECT_LE (*hi, (1.77376 - 0.528) * level + 1e-6);
    }
}

TEST_F (TwoPoleFilter, CountZeroTouchesNothing)
{
    // With a count of zero no pointer may be read, so null is allowed for all four.
    filter->process (nullptr, nullptr, nullptr, nullptr, 0);
    auto bypass = dsp::IFilter2PoleType1::create (dsp::IFilter2PoleType1::Type::Bypass);
    bypass->process (nullptr, nullptr, nullptr, nullptr, 0);
}

TEST (TwoPoleBypass, CopiesExactlyFourSamplesPerControlSample)
{
    auto bypass = dsp::IFilter2PoleType1::create (dsp::IFilter2PoleType1::Type::Bypass);
    // Three control samples cover twelve outputs. The four spare ones hold -1, a value the input
    // does not contain, so writing too far would show.
    std::vector<float> in (12), out (16, -1.0f);
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = static_cast<float> (i) * 0.25f;
    bypass->reset();
    bypass->process (in.data(), out.data(), nullptr, nullptr, 3); // cutoff and damping are never read
    for (size_t i = 0; i < 12; ++i)
        EXPECT_EQ (out[i], in[i]);
    for (size_t i = 12; i < 16; ++i)
        EXPECT_EQ (out[i], -1.0f);
}
