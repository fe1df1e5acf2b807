/*
 * Measures the half-band resamplers with coefficients that PolyphaseIir2Designer computes for a
 * given transition width. Test signals are made and analysed as doubles, while the resamplers
 * themselves work on floats. The filters keep state between calls, so tests that send several
 * tones through one filter clear its buffers before each. Frequencies are given as fractions of a
 * sample rate, mostly the lower one.
 */
#include "engine/dsp/Downsampler2x.h"
#include "engine/dsp/PolyphaseIir2Designer.h"
#include "engine/dsp/Upsampler2x.h"
#include "tests/engine/dsp/SignalAnalysis.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace
{
std::vector<double> design (double transition)
{
    std::vector<double> coefs;
    dsp::PolyphaseIir2Designer::compute_coefs (coefs, transition);
    return coefs;
}

// The count passed on is the number of input samples; the output holds twice as many.
template <int NC>
std::vector<double> upsample (dsp::Upsampler2x<NC>& up, const std::vector<double>& in)
{
    std::vector<float> x (in.begin(), in.end()), y (2 * in.size());
    up.process_block (y.data(), x.data(), static_cast<int64_t> (x.size()));
    return { y.begin(), y.end() };
}

// Here the count is the number of output samples, each made from two inputs, so an odd last input
// is left out.
template <int NC>
std::vector<double> downsample (dsp::Downsampler2x<NC>& down, const std::vector<double>& in)
{
    std::vector<float> x (in.begin(), in.end()), y (in.size() / 2);
    down.process_block (y.data(), x.data(), static_cast<int64_t> (y.size()));
    return { y.begin(), y.end() };
}
} // namespace

TEST (PolyphaseIir2Designer, ReproducesBothDesigns)
{
    struct Case { double transition; std::vector<float> expected; };
    const Case cases[] = {
        { 0.01, { 0.07711508f, 0.26596853f, 0.48207062f, 0.66510415f, 0.79682047f, 0.88410151f, 0.94125143f, 0.98200541f } },
        { 0.2, { 0.08143002f, 0.31565984f, 0.7097708f } },
    };
    for (const auto& c : cases)
    {
        std::vector<double> coefs { 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 10.0 }; // resized, not appended to
        dsp::PolyphaseIir2Designer::compute_coefs (coefs, c.transition);
        // Stops the test on a wrong size, since the loop below would otherwise index past the end
        // of the expected values.
        ASSERT_EQ (coefs.size(), c.expected.size()) << c.transition;
        for (size_t i = 0; i < coefs.size(); ++i)
            EXPECT_FLOAT_EQ (static_cast<float> (coefs[i]), c.expected[i]) << c.transition << " #" << i;
    }
}

TEST (HalfBandResampler, RoundTripPassesSinesUpToPointFour)
{
    // As the voice uses them: the short design up, the long one down.
    dsp::Upsampler2x<3> up;
    dsp::Downsampler2x<8> down;
    up.set_coefs (design (0.2));
    down.set_coefs (design (0.01));
    double worst = 0.0;
    for (const double f : { 0.01, 0.1, 0.2, 0.3, 0.35, 0.4 })
    {
        up.clear_buffers();
        down.clear_buffers();
        // A sample rate of 1.0 makes f a fraction of the base rate. Going up and then down gives
        // back the input length, which sine_gain requires.
        const double gain = dsp_test::sine_gain ([&] (const auto& in) { return downsample (down, upsample (up, in)); }, 1.0, f);
        worst = std::max (worst, std::abs (dsp_test::to_db (gain)));
        EXPECT_NEAR (dsp_test::to_db (gain), 0.0, 0.1) << f;
    }
    std::printf ("half-band round trip: worst deviation up to 0.4 fs %.4f dB\n", worst);
}

TEST (HalfBandResampler, UpsamplerImagesLieAtTheStopBandLevel)
{
    dsp::Upsampler2x<3> up;
    up.set_coefs (design (0.2));
    double worst = -1000.0;
    for (const double f : { 0.02, 0.1, 0.2, 0.25, 0.3 }) // of the lower rate
    {
        up.clear_buffers();
        // The first 16384 input samples let the filter settle and the other 32768 are measured,
        // which makes 65536 samples at the output rate.
        std::vector<double> in (16384 + 32768);
        for (size_t i = 0; i < in.size(); ++i)
            in[i] = 0.5 * std::sin (2.0 * M_PI * f * static_cast<double> (i));
        const auto out = upsample (up, in);
        const double* tail = out.data() + 2 * 16384;
        // Rates are in units of the lower one, so the output runs at 2.0. Doubling the rate
        // mirrors a tone at f to 1 - f: for 0.1 the image lies at 0.9.
        const double tone = std::abs (dsp_test::tone_phasor (tail, 65536, 2.0, f));
        const double image = std::abs (dsp_test::tone_phasor (tail, 65536, 2.0, 1.0 - f));
        const double db = dsp_test::to_db (image / tone);
        worst = std::max (worst, db);
        EXPECT_LT (db, -68.0) << f;
    }
    std::printf ("half-band upsampler: worst image up to 0.3 fs %.1f dB\n", worst);
}

TEST (HalfBandResampler, DecimatorRejectsTheUpperHalfBand)
{
    dsp::Downsampler2x<8> down;
    down.set_coefs (design (0.01));
    double worst = -1000.0;
    for (const double f : { 0.256, 0.3, 0.4, 0.49 }) // of the higher rate
    {
        down.clear_buffers();
        // Takes just the length from its argument and makes its own tone at the higher rate,
        // because f lies above what the lower rate can carry. The amplitude of 0.5 matches the one
        // sine_gain divides by. A tone at 0.3 of the higher rate is 0.6 of the lower one and folds
        // to 0.4.
        const double gain = dsp_test::sine_gain ([&] (const auto& in) {
            std::vector<double> up (2 * in.size());
            for (size_t i = 0; i < up.size(); ++i)
                up[i] = 0.5 * std::sin (2.0 * M_PI * f * static_cast<double> (i));
            return downsample (down, up);
        }, 1.0, 1.0 - 2.0 * f); // where the tone folds to at the lower rate
        worst = std::max (worst, dsp_test::to_db (gain));
        EXPECT_LT (dsp_test::to_db (gain), -68.0) << f;
    }
    std::printf ("half-band decimator: worst stop-band leak %.1f dB\n", worst);
}

TEST (HalfBandResampler, DecimatorSettlesToUnityAtDcAndClearsToSilence)
{
    dsp::Downsampler2x<8> down;
    // Goes through the overload of set_coefs that takes a float pointer; the array must hold the
    // eight coefficients of the template argument.
    std::vector<float> floats (8);
    const auto coefs = design (0.01);
    for (size_t i = 0; i < 8; ++i)
        floats[i] = static_cast<float> (coefs[i]);
    down.set_coefs (floats.data());

    const std::vector<double> ones (8192, 1.0);
    const auto settled = downsample (down, ones);
    EXPECT_NEAR (settled.back(), 1.0, 1e-5);

    // The filter still holds the state of the constant input, so exact zeros from silent input
    // show that the clear removed it.
    down.clear_buffers();
    for (double v : downsample (down, std::vector<double> (1024, 0.0)))
        ASSERT_EQ (v, 0.0);
    EXPECT_TRUE (down.check_denormal());
}

TEST (HalfBandResampler, DecimatorBlocksEqualOneSampleAtATime)
{
    // Block lengths 1, 2, 5, ... split one noise signal: the state runs on from block to block.
    std::vector<float> in (2 * 3000);
    // The generator wraps modulo 2^32. Its top 24 bits fit a float exactly, and the scaling maps
    // them to -0.5 up to just below 0.5.
    uint32_t state = 1;
    for (auto& x : in)
        x = (float) ((state = state * 1664525u + 1013904223u) >> 8) / 16777216.0f - 0.5f;

    dsp::Downsampler2x<8> blocks, single;
    for (auto* d : { &blocks, &single })
        d->set_coefs (design (0.01));
    std::vector<float> byBlock (in.size() / 2), bySample (in.size() / 2);
    // The lengths go 1, 3, 7, 15 and so on; after 2036 output samples the next one, 2047, is cut
    // to the 964 that remain. done must advance by the cut length before length grows again.
    for (size_t done = 0, length = 1; done < byBlock.size(); done += length, length = length * 2 + 1)
    {
        length = std::min (length, byBlock.size() - done);
        blocks.process_block (byBlock.data() + done, in.data() + 2 * done, (int64_t) length);
    }
    for (size_t i = 0; i < bySample.size(); ++i)
        bySample[i] = single.process_sample (in.data() + 2 * i);
    EXPECT_EQ (byBlock, bySample);
}
