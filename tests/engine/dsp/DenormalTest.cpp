/*
 * Drives several filters with a loud square wave and then a long silence, and checks that their
 * output never turns into NaN or a subnormal number. Each filter is wrapped in a function that
 * takes and returns one sample, so a single helper can run them all, and its state carries over
 * from the burst into the silence.
 */
#include "engine/dsp/Biquad.h"
#include "engine/dsp/Downsampler2x.h"
#include "engine/dsp/Filter2PoleType1.h"
#include "engine/dsp/MoogFilter.h"
#include "engine/dsp/PolyphaseIir2Designer.h"
#include "engine/dsp/Upsampler2x.h"
#include "tests/engine/dsp/SignalAnalysis.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <functional>

// Long silence after a loud burst, with flush-to-zero on as the processor
// sets it per block: no filter may produce NaN or subnormal values.
namespace
{
constexpr int burst = 4096;
// 768000 samples: 4 s at 192 kHz, 16 s at the biquad's 48 kHz.
constexpr int silence = 4 * 192000;

float burst_sample (int i) { return (i % 64) < 32 ? 30.0f : -30.0f; }

void expect_clean_decay (const char* name, const std::function<float (float)>& process)
{
    // Flush-to-zero holds until this function returns, so it covers both the burst and the decay.
    const juce::ScopedNoDenormals no_denormals;
    for (int i = 0; i < burst; ++i)
        process (burst_sample (i));
    int subnormals = 0, nans = 0;
    float last = 0.0f;
    for (int i = 0; i < silence; ++i)
    {
        last = process (0.0f);
        subnormals += dsp_test::is_subnormal (last) ? 1 : 0;
        nans += std::isnan (last) ? 1 : 0;
    }
    EXPECT_EQ (nans, 0) << name;
    EXPECT_EQ (subnormals, 0) << name;
    // An infinity is neither NaN nor subnormal, so the counters above would miss one.
    EXPECT_TRUE (std::isfinite (last)) << name;
}

std::vector<double> design (double transition)
{
    std::vector<double> coefs;
    dsp::PolyphaseIir2Designer::compute_coefs (coefs, transition);
    return coefs;
}
} // namespace

TEST (DspDenormals, NoneInLongSilenceAfterLoudInput)
{
    dsp::MoogFilter ladder;
    ladder.set_sample_rate (192000.0f);
    // High resonance with a cutoff far below the sample rate makes the ladder ring out slowly,
    // through ever smaller values.
    ladder.set_resonance (0.9f);
    ladder.set_cutoff_steady (300.0f);
    ladder.clear_buffers();
    expect_clean_decay ("ladder", [&] (float x) { return ladder.process_sample (x); });

    dsp::Biquad hp;
    hp.set_design (dsp::BiquadPrototype::highpass (0.70710677), 20.0, 48000.0);
    // x is the lambda's own copy, so filtering it in place as a block of one is fine.
    expect_clean_decay ("biquad", [&] (float x) { hp.process_block (&x, 1); return x; });

    auto two_pole = dsp::IFilter2PoleType1::create (dsp::IFilter2PoleType1::Type::TwoPole);
    two_pole->reset();
    two_pole->setDrive (-5.5f);
    two_pole->setVolume (-1.85f);
    two_pole->setMix (1.0f, 0.0f, 0.0f);
    // The coefficient for 100 Hz at 192 kHz, about 0.00327.
    const float g = 2.0f * std::sin (static_cast<float> (M_PI) * 100.0f / 192000.0f), r = 0.2f;
    // Fills a block of four with the same sample, filters it in place and hands the last output to
    // the checks.
    expect_clean_decay ("two-pole", [&] (float x) {
        float block[4] = { x, x, x, x };
        two_pole->process (block, block, &g, &r, 1);
        return block[3];
    });

    dsp::Upsampler2x<3> up;
    up.set_coefs (design (0.2));
    dsp::Downsampler2x<8> down;
    down.set_coefs (design (0.01));
    // One sample becomes two and the pair becomes one again, so the chain still fits the one-in,
    // one-out helper.
    expect_clean_decay ("resamplers", [&] (float x) {
        float pair[2];
        up.process_block (pair, &x, 1);
        return down.process_sample (pair);
    });
    EXPECT_TRUE (down.check_denormal());
}
