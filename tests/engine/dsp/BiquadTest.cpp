/*
 * Checks a biquad filter's frequency response and its handling of stored state. The response tests
 * send sines through fresh copies of a designed filter and compare the measured gain, in decibels,
 * with the analog transfer function at the frequency the bilinear transform maps the sine to. The
 * other tests work on the filter's memory, which must carry over exactly between blocks, scale the
 * decay in proportion and vanish when cleared.
 */
#include "engine/dsp/Biquad.h"
#include "tests/engine/dsp/SignalAnalysis.h"

#include <gtest/gtest.h>

#include <complex>

namespace
{
constexpr double rate = 48000.0;

// Runs the sections in series over a float copy of the input. They are taken by value, so the
// caller's filters keep their state and each measurement starts from the same one.
std::vector<double> run (std::vector<dsp::Biquad> sections, const std::vector<double>& in)
{
    std::vector<float> x (in.begin(), in.end());
    for (auto& s : sections)
        s.process_block (x.data(), static_cast<int64_t> (x.size()));
    return { x.begin(), x.end() };
}

// Analog frequency, normalised to the cutoff, that the bilinear transform maps f to.
std::complex<double> warped_s (double f, double cutoff, double sample_rate = rate)
{
    // Purely imaginary, and exactly j at f == cutoff because the two tangents cancel there.
    return { 0.0, std::tan (M_PI * f / sample_rate) / std::tan (M_PI * cutoff / sample_rate) };
}
} // namespace

TEST (Biquad, HighPassMatchesItsDesign)
{
    constexpr double cutoff = 150.0, q = 0.70710677;
    dsp::Biquad hp;
    hp.set_design (dsp::BiquadPrototype::highpass (q), cutoff, rate);
    for (const double f : { 40.0, 150.0, 2000.0 })
    {
        const auto s = warped_s (f, cutoff);
        const double expected = std::abs (s * s / (s * s + s / q + 1.0));
        const double measured = dsp_test::sine_gain ([&] (const auto& in) { return run ({ hp }, in); }, rate, f);
        EXPECT_NEAR (dsp_test::to_db (measured), dsp_test::to_db (expected), 0.02) << f << " Hz";
    }
    // At the cutoff s = j, so s * s + 1 cancels and the gain is |-1 / (j / q)| = q = 0.7071, which
    // is -3.01 dB.
    EXPECT_NEAR (dsp_test::to_db (dsp_test::sine_gain ([&] (const auto& in) { return run ({ hp }, in); }, rate, cutoff)), -3.01, 0.02);
}

TEST (Biquad, FourPoleLowPassPairMatchesItsDesign)
{
    // Above r = 0.988 the first section's poles leave the stable half-plane: the
    // pair self-oscillates and only the stage's clip and limiter bound it.
    constexpr double cutoff = 1000.0;
    for (const double r : { 0.0, 0.5, 0.95 })
    {
        std::vector<dsp::Biquad> pair (2);
        const auto prototypes = dsp::BiquadPrototype::lowpass_4075 (r);
        pair[0].set_design (prototypes[0], cutoff, rate);
        pair[1].set_design (prototypes[1], cutoff, rate);
        for (const double f : { 100.0, 1000.0, 3000.0 })
        {
            const auto s = warped_s (f, cutoff);
            // At 1000 Hz s = j and (1 + j)^4 = -4: r = 0 gives 1/4 or -12 dB, while r = 0.95 gives
            // 1 / |-4 + 3.8475|, about 6.6 or +16 dB. The sections share this response, so both
            // must run in series.
            const double expected = 1.0 / std::abs (std::pow (s + 1.0, 4) + 4.05 * r);
            const double measured = dsp_test::sine_gain ([&] (const auto& in) { return run (pair, in); }, rate, f);
            EXPECT_NEAR (dsp_test::to_db (measured), dsp_test::to_db (expected), 0.02) << "r " << r << ", " << f << " Hz";
        }
    }
}

TEST (Biquad, FirstOrderDesignPlacesItsCorner)
{
    // 1 / (1 + (10/9) s) at 10 kHz: a low-pass with its corner at 9 kHz.
    dsp::Biquad lp;
    lp.set_first_order_design (1.0, 0.0, 1.0, 10.0 / 9.0, 10000.0, 2.0 * rate);
    const auto s = warped_s (9000.0, 10000.0, 2.0 * rate);
    // Warping puts s at about 0.894j rather than 0.9j, so the expected level is near -2.98 dB, not
    // exactly -3.01.
    const double expected = 1.0 / std::abs (1.0 + 10.0 / 9.0 * s);
    const double measured = dsp_test::sine_gain ([&] (const auto& in) { return run ({ lp }, in); }, 2.0 * rate, 9000.0);
    EXPECT_NEAR (dsp_test::to_db (measured), dsp_test::to_db (expected), 0.02);
}

TEST (Biquad, BlocksOfAnyLengthContinueSeamlessly)
{
    dsp::Biquad whole, pieces;
    whole.set_design (dsp::BiquadPrototype::highpass (0.9), 500.0, rate);
    pieces = whole;
    std::vector<float> a (1000), b;
    for (size_t i = 0; i < a.size(); ++i)
        a[i] = std::sin (0.05f * static_cast<float> (i)) + ((i % 17) == 0 ? 1.0f : 0.0f);
    b = a;
    whole.process_block (a.data(), static_cast<int64_t> (a.size()));
    size_t pos = 0;
    // These lengths, an empty block among them, add up to 84; the remaining 916 samples follow as
    // one block. The comparison is exact, so any state lost or rounded differently at an edge
    // shows.
    for (const int64_t len : { 1, 3, 0, 2, 7, 1, 1, 64, 5 })
    {
        pieces.process_block (b.data() + pos, len);
        pos += static_cast<size_t> (len);
    }
    pieces.process_block (b.data() + pos, static_cast<int64_t> (b.size() - pos));
    for (size_t i = 0; i < a.size(); ++i)
        ASSERT_EQ (a[i], b[i]) << i;
}

TEST (Biquad, ScaledOutputHistoryScalesTheDecay)
{
    dsp::Biquad lp;
    lp.set_design (dsp::BiquadPrototype::lowpass_4075 (0.0)[0], 200.0, rate);
    std::vector<float> x (40, 0.0f);
    x[0] = 1.0f;
    lp.process_block (x.data(), 40); // input history is silent from here on
    auto scaled = lp;
    // With the input history at zero, the tail depends linearly on the output history alone, so
    // halving that history must halve every later sample.
    scaled.scale_output_history (0.5f);
    std::vector<float> a (100, 0.0f), b (100, 0.0f);
    lp.process_block (a.data(), 100);
    scaled.process_block (b.data(), 100);
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_NEAR (b[i], 0.5f * a[i], 1e-6f * std::abs (a[i]) + 1e-12f);
}

TEST (Biquad, ClearedFilterOutputsSilenceForSilence)
{
    dsp::Biquad hp;
    hp.set_design (dsp::BiquadPrototype::highpass (0.70710677), 1000.0, rate);
    std::vector<float> x (64, 0.7f);
    hp.process_block (x.data(), 64);
    hp.clear_buffers();
    // Without the clear, the 0.7 input still held in the history would ring on into this silence.
    std::fill (x.begin(), x.end(), 0.0f);
    hp.process_block (x.data(), 64);
    for (float v : x)
        ASSERT_EQ (v, 0.0f);
}
