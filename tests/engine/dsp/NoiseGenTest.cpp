/*
 * Checks a noise generator's raw sequence bit for bit, the response of its two colour filters, and
 * the filter state across colour changes. The response comes from transfer, fed with a raw and a
 * coloured render from separate fresh generators, and is compared with the analytic curve of
 * shelf_gain. This relies on fresh generators starting the same sequence, so that raw sample i is
 * the filter input for coloured sample i.
 */
#include "engine/dsp/NoiseGen.h"
#include "tests/engine/dsp/SignalAnalysis.h"

#include <gtest/gtest.h>

#include <bit>
#include <complex>
#include <cstdio>

namespace
{
constexpr float rate = 96000.0f;

// Transfer function estimate from input and output blocks: averaged cross
// spectrum over averaged input power, Hann windowed.
std::vector<std::complex<double>> transfer (const std::vector<float>& in, const std::vector<float>& out, size_t segment)
{
    // Neither sum is normalised, because both cover the same windowed segments and the scale
    // cancels in the division. An input shorter than one segment would leave 0 / 0 in each bin,
    // and out must be at least as long as in.
    std::vector<std::complex<double>> cross (segment / 2 + 1), power (segment / 2 + 1);
    for (size_t start = 0; start + segment <= in.size(); start += segment / 2)
    {
        std::vector<std::complex<double>> x (segment), y (segment);
        for (size_t i = 0; i < segment; ++i)
        {
            const double w = 0.5 - 0.5 * std::cos (2.0 * M_PI * static_cast<double> (i) / static_cast<double> (segment));
            x[i] = w * in[start + i];
            y[i] = w * out[start + i];
        }
        dsp_test::fft (x);
        dsp_test::fft (y);
        for (size_t k = 0; k < cross.size(); ++k)
        {
            cross[k] += std::conj (x[k]) * y[k];
            power[k] += std::norm (x[k]);
        }
    }
    for (size_t k = 0; k < cross.size(); ++k)
        cross[k] /= power[k];
    return cross;
}

struct Colour
{
    int type;
    const char* name;
    double dc_gain;
    double pole1_hz, pole2_hz, zero_hz; // the zero's frequency on the pre-warped scale
};

// |H| at f of the shelf built from its corners, on the bilinear transform's frequency scale.
double shelf_gain (const Colour& c, double f)
{
    // The same tan warps f and the corners, so at f = pole1_hz the ratio s / w is exactly j and
    // that pole contributes 1 / sqrt (2).
    auto w = [] (double hz) { return std::tan (M_PI * hz / rate); };
    const std::complex<double> s { 0.0, w (f) };
    return c.dc_gain * std::abs ((1.0 + s / w (c.zero_hz)) / ((1.0 + s / w (c.pole1_hz)) * (1.0 + s / w (c.pole2_hz))));
}
} // namespace

TEST (NoiseGen, FirstSamplesFollowTheGeneratorSequence)
{
    dsp::NoiseGen noise; // filters pass through until the first rate arrives
    uint32_t state = 1;
    for (int i = 0; i < 1000; ++i)
    {
        // Keeps the sign and the top seven mantissa bits and forces the exponent, so state 1 gives
        // 0.5 and the largest magnitude is 0.99609375.
        const float expected = std::bit_cast<float> ((state & 0x807F0000u) | 0x3F000000u);
        if (i == 0)
        {
            EXPECT_EQ (expected, 0.5f);
        }
        if (i == 1)
        {
            EXPECT_EQ (state, 2124690u);
        }
        ASSERT_EQ (noise.process_sample(), expected) << i;
        state = state * 1234567u + 890123u;
    }
}

TEST (NoiseGen, RawSamplesNeverComeNearZero)
{
    dsp::NoiseGen noise;
    std::vector<float> block (65536);
    noise.process_block (block.data(), static_cast<int64_t> (block.size()));
    for (float v : block)
    {
        ASSERT_GE (std::abs (v), 0.5f);
        ASSERT_LT (std::abs (v), 1.0f);
    }
}

TEST (NoiseGen, ColoursHaveTheirShelfGainsAndCorners)
{
    // Pink falls from 1 towards 430 / 1290 = 1/3 before its zero levels it; white rises from 1/6
    // towards 200 / 66.7 / 6 = 0.5. The second pole then rolls both off.
    const Colour colours[] = {
        { 0, "pink", 1.0, 430.0, 4000.0, 3.0 * 430.0 },
        { 1, "white", 1.0 / 6.0, 200.0, 6000.0, 200.0 / 3.0 },
    };
    const size_t n = 1 << 20;
    std::vector<float> raw (n);
    dsp::NoiseGen source;
    source.process_block (raw.data(), static_cast<int64_t> (n));

    for (const auto& c : colours)
    {
        dsp::NoiseGen noise;
        noise.set_sample_freq (rate);
        noise.set_noise_type (c.type);
        std::vector<float> coloured (n);
        noise.process_block (coloured.data(), static_cast<int64_t> (n));

        constexpr size_t segment = 16384;
        const auto h = transfer (raw, coloured, segment);
        double worst = 0.0;
        for (const double f : { 20.0, 66.7, 200.0, 430.0, 1290.0, 2300.0, 4000.0, 6000.0, 15000.0 })
        {
            // Bins lie 96000 / 16384 = 5.86 Hz apart, so 20 Hz falls on bin 3 at 17.58 Hz. The
            // shelf is evaluated there too, or the rounding would count as filter error.
            const auto bin = static_cast<size_t> (std::lround (f / rate * segment));
            const double bin_f = static_cast<double> (bin) * rate / segment;
            const double error = dsp_test::to_db (std::abs (h[bin])) - dsp_test::to_db (shelf_gain (c, bin_f));
            worst = std::max (worst, std::abs (error));
            EXPECT_NEAR (error, 0.0, 0.1) << c.name << " at " << bin_f << " Hz";
        }
        std::printf ("%s noise: worst deviation from its shelf %.3f dB; gain 20 Hz %.2f dB, 2.3 kHz %.2f dB\n", c.name, worst,
                     dsp_test::to_db (std::abs (h[(size_t) std::lround (20.0 / rate * segment)])),
                     dsp_test::to_db (std::abs (h[(size_t) std::lround (2300.0 / rate * segment)])));
    }
}

TEST (NoiseGen, SwitchingColourKeepsEachFiltersHistory)
{
    // Pink, white, pink: the second pink stretch continues from the pink
    // history of the first, unlike a generator whose histories were cleared.
    auto render = [] (bool clear_before_last) {
        dsp::NoiseGen noise;
        noise.set_sample_freq (rate);
        std::vector<float> out (300);
        noise.set_noise_type (0);
        noise.process_block (out.data(), 100);
        noise.set_noise_type (1);
        noise.process_block (out.data() + 100, 100);
        if (clear_before_last)
            noise.clear_buffers();
        noise.set_noise_type (0);
        noise.process_block (out.data() + 200, 100);
        return out;
    };
    const auto kept = render (false);
    const auto cleared = render (true);
    for (size_t i = 0; i < 200; ++i)
        ASSERT_EQ (kept[i], cleared[i]);
    // The common noise cancels in the subtraction. The 430 Hz pole has a time constant of about
    // 96000 / (2 pi 430) = 35.5 samples, so 99 samples leave some 6 percent, under the tenth
    // allowed below.
    EXPECT_GT (std::abs (kept[200] - cleared[200]), 1e-3f);
    // The difference is the pink filter's free decay from its kept history.
    EXPECT_LT (std::abs (kept[299] - cleared[299]), 0.1f * std::abs (kept[200] - cleared[200]));
}
