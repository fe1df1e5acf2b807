/*
 * Checks the switch crossfade, its two-slot selector and the gain-ramped sample mixing. A
 * crossfade moves its position towards a target by a fixed step per sample, scaled by the sample
 * rate, and stops exactly there; the selector uses that position to move between the slot holding
 * the old selection and the one holding the new. The mixing tests pin the gain of every sample and
 * that nothing past the requested length is written.
 */
#include "engine/dsp/BasicMixing.h"
#include "engine/dsp/SwitchCrossfade.h"

#include <gtest/gtest.h>

#include <vector>

TEST (SwitchCrossfade, FullSwitchTakesFiftySamplesAt44k)
{
    dsp::SwitchCrossfade fade;
    fade.set_sample_rate (44100.0);
    fade.set_target (1.0f);
    for (int i = 0; i < 50; ++i)
    {
        const double before = fade.get_position();
        EXPECT_NEAR (fade.advance (1) - before, 0.02, 1e-8);
    }
    EXPECT_NEAR (fade.get_position(), 1.0, 1e-6);
    // Fifty float steps may end a hair off 1.0; one more step makes the clamp land on the target,
    // so exact comparison works from here.
    fade.advance (1);
    EXPECT_EQ (fade.get_position(), 1.0) << "stops at the target";
    EXPECT_FALSE (fade.is_fading());

    fade.set_target (0.0f);
    EXPECT_NEAR (fade.advance (25), 0.5, 1e-6);
    EXPECT_EQ (fade.advance (1000), 0.0);
}

TEST (SwitchCrossfade, RateChangeScalesARunningFade)
{
    dsp::SwitchCrossfade fade;
    fade.set_sample_rate (44100.0);
    fade.set_target (1.0f);
    fade.advance (10); // 0.2 of the way
    fade.set_sample_rate (88200.0);
    // The position reached is kept and only the step changes: 0.02 * 88200 / 44100 = 0.04 per
    // sample.
    EXPECT_NEAR (fade.advance (10), 0.2 + 10 * 0.04, 1e-6);
}

TEST (SwitchCrossfadeMulti, NewSelectionFadesIntoTheIdleSlot)
{
    dsp::SwitchCrossfadeMulti sw (0);
    sw.set_sample_rate (44100.0);
    sw.select (0);
    EXPECT_FALSE (sw.fade().is_fading()) << "the current selection starts no fade";

    sw.select (2);
    // The new selection goes into the slot not in use, while slot 0 keeps the old one so that it
    // can fade out. Position 1.0 means slot 1 is fully heard, 0.0 means slot 0.
    EXPECT_EQ (sw.current_slot(), 1);
    EXPECT_EQ (sw.current(), 2);
    EXPECT_EQ (sw.get_slot (0), 0);
    EXPECT_TRUE (sw.fade().is_fading());
    sw.fade().advance (51);
    EXPECT_EQ (sw.fade().get_position(), 1.0);

    sw.select (1);
    EXPECT_EQ (sw.current_slot(), 0);
    EXPECT_EQ (sw.get_slot (0), 1);
    EXPECT_EQ (sw.get_slot (1), 2);
    sw.fade().snap_to_target();
    EXPECT_EQ (sw.fade().get_position(), 0.0);
}

TEST (BasicMixing, RampsLinearlyWithoutReachingTheEndGain)
{
    const std::vector<float> src (4, 2.0f);
    std::vector<float> dst (4, 100.0f);
    dsp::BasicMixing::copy_1_1_vlrauto (dst.data(), src.data(), 4, 0.0f, 1.0f);
    // The gains are 0, 0.25, 0.5 and 0.75. The end gain is left for the first sample of a
    // following block, so chained ramps don't repeat a value.
    EXPECT_EQ (dst, (std::vector<float> { 0.0f, 0.5f, 1.0f, 1.5f }));

    dsp::BasicMixing::mix_1_1_vlrauto (dst.data(), src.data(), 4, 1.0f, 1.0f);
    EXPECT_EQ (dst, (std::vector<float> { 2.0f, 2.5f, 3.0f, 3.5f }));

    const std::vector<short> samples { 16384, -16384 };
    std::vector<float> out (2);
    // Shorts are not normalised by the call; the gain has to do it, here 16384 / 16384 = 1.
    dsp::BasicMixing::copy_1_1_vlrauto (out.data(), samples.data(), 2, 1.0f / 16384.0f, 1.0f / 16384.0f);
    EXPECT_EQ (out, (std::vector<float> { 1.0f, -1.0f }));

    dsp::BasicMixing::fill (out.data(), 2, 0.25f);
    EXPECT_EQ (out, (std::vector<float> { 0.25f, 0.25f }));
}

TEST (BasicMixing, EveryLengthGivesEachSampleItsOwnRampedGainExactly)
{
    // Four samples go at a time and the rest one by one; every sample must still come out
    // as src x (g0 + i (g1 - g0) / n) in float arithmetic, down to the last bit.
    std::vector<short> samples;
    std::vector<float> floats;
    for (int i = 0; i < 67; ++i)
    {
        samples.push_back ((short) (i % 3 == 0 ? -32768 : i % 3 == 1 ? 32767 : 977 * i - 30000));
        floats.push_back ((float) samples.back() * 0.37f);
    }
    // Lengths below 4 use just the one-by-one path, multiples of 4 just the groups, and the others
    // both.
    for (const int n : { 1, 2, 3, 4, 5, 7, 8, 9, 31, 64, 67 })
    {
        const float g0 = 0.3f, g1 = -1.7f;
        const float step = (g1 - g0) / (float) n;
        std::vector<float> copied (67, 5.0f), mixed (67, 5.0f), mixedFloats (67, 5.0f);
        dsp::BasicMixing::copy_1_1_vlrauto (copied.data(), samples.data(), n, g0, g1);
        dsp::BasicMixing::mix_1_1_vlrauto (mixed.data(), samples.data(), n, g0, g1);
        dsp::BasicMixing::mix_1_1_vlrauto (mixedFloats.data(), floats.data(), n, g0, g1);
        for (int i = 0; i < 67; ++i)
        {
            // Multiplied out from the index, not accumulated, since a running sum would round
            // differently. For n = 4 the gains are about 0.3, -0.2, -0.7 and -1.2.
            const float gain = g0 + (float) i * step;
            // Samples from n on must keep the 5.0 they were filled with, which catches a group of
            // four written past the end.
            EXPECT_EQ (copied[(size_t) i], i < n ? (float) samples[(size_t) i] * gain : 5.0f) << n << " " << i;
            EXPECT_EQ (mixed[(size_t) i], i < n ? 5.0f + (float) samples[(size_t) i] * gain : 5.0f) << n << " " << i;
            EXPECT_EQ (mixedFloats[(size_t) i], i < n ? 5.0f + floats[(size_t) i] * gain : 5.0f) << n << " " << i;
        }
    }
}
