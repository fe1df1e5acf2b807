#include "engine/dsp/Arctan.h"
#include "engine/dsp/DistortionCore.h"
#include "tests/engine/dsp/EffectSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
constexpr float rate = 48000.0f;

// Runs one or two channels through the core in blocks at a settled drive and tone.
std::vector<std::vector<float>> distortChannels(std::vector<std::vector<float>> x, float gain, float tone,
                                                int blockLength = 32)
{
    const juce::ScopedNoDenormals noDenormals; // as on the audio thread
    DistortionCore core;
    core.prepare(rate);
    core.setDrive(gain);
    core.setTone(tone);
    core.advanceDrive(48000); // drive fully settled
    for (size_t p = 0; p < x[0].size(); p += (size_t) blockLength)
    {
        float* ch[] = { x[0].data() + p, x.back().data() + p };
        const int n = (int) std::min<size_t>((size_t) blockLength, x[0].size() - p);
        core.process(ch, (int) x.size(), n, core.advanceDrive(n), false);
    }
    return x;
}

std::vector<float> distort(std::vector<float> x, float gain, float tone)
{
    return distortChannels({ std::move(x) }, gain, tone)[0];
}

double levelAt(const std::vector<float>& y, double frequency)
{
    return EffectSignals::amplitudeAt(y.data() + 8192, 16384, frequency, rate);
}
} // namespace

TEST(KV_Arctan, SmallSignalSlopeAndSaturation)
{
    KV_Arctan shaper;
    // A constant input takes the midpoint branch: (2/pi) atan(1.8 x), times the output gain 1.8.
    for (int i = 0; i < 4; ++i)
        shaper.process(0.5f);
    EXPECT_NEAR(shaper.process(0.5f), 0.6366197723675814 * std::atan(0.9) * 1.8, 1e-6);

    KV_Arctan loud;
    float peak = 0.0f;
    for (int i = 0; i < 4800; ++i)
        peak = std::max(peak, std::abs(loud.process(100.0f * (float) std::sin(0.05 * i))));
    EXPECT_LT(peak, 1.8f);
    EXPECT_GT(peak, 1.7f);
}

TEST(KV_Arctan, CurveAndAntiderivativeMatchTheirClosedForms)
{
    // The lanes' own atan and log: within a few units in the last place of the library's,
    // on both sides of every reduction boundary and far out.
    const KV_Arctan shaper;
    for (const double x : { 0.0, 1e-300, -1e-12, 0.05, 0.0731, 0.0732, 0.2301, 0.2302, 0.4262, 0.4263, -0.5555,
                            0.5556, 0.7, 1.0, -2.5, 13.7, 400.0, -1e6, 3e38 })
    {
        const double curve = 0.6366197723675814 * std::atan(1.8 * x);
        const double area = 0.6366197723675814 * (x * std::atan(1.8 * x) - 0.277776 * std::log(1.0 + 3.24 * x * x));
        EXPECT_NEAR(shaper.func(x), curve, 4e-16 * std::max(1.0, std::abs(curve))) << x;
        EXPECT_NEAR(shaper.func_AD1(x), area, 4e-16 * std::max(1.0, std::abs(area))) << x;
    }
}

TEST(KV_Arctan, BlocksOfAnyLengthMatchSampleBySample)
{
    // Where the processor has AVX2, blocks run four lanes to a register and single samples two:
    // both must give the same bits.
    std::vector<float> input(37);
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = 3.0f * (float) std::sin(0.4 * (double) i);
    input[21] = input[20]; // a step below the threshold takes the midpoint branch
    KV_Arctan single;
    std::vector<float> expected;
    for (const float x : input)
        expected.push_back(single.process(x));
    for (const int length : { 1, 2, 5, 36 })
    {
        KV_Arctan blocked;
        auto output = input;
        for (int start = 0; start < (int) output.size(); start += length)
            blocked.process_block(output.data() + start, std::min(length, (int) output.size() - start));
        EXPECT_EQ(output, expected) << length;
    }
}

TEST(DistortionCore, DriveRangeIsTwelvePointEightInSmallSignalGain)
{
    // Tiny input keeps the shaper linear, so the level ratio is the drive ratio 5.12 / 0.4.
    const auto in = EffectSignals::sine(400.0, rate, 32768, 1e-4f);
    const double low = levelAt(distort(in, 0.0f, 0.0f), 400.0);
    const double high = levelAt(distort(in, 1.0f, 0.0f), 400.0);
    EXPECT_NEAR(high / low, 12.8, 0.05);
}

TEST(DistortionCore, DriveGlidesAtOnePerFiveMilliseconds)
{
    DistortionCore core;
    core.prepare(rate);
    core.setDrive(1.0f);
    EXPECT_NEAR(core.advanceDrive(24).end, 0.1f, 1e-6f);
    const auto span = core.advanceDrive(64);
    EXPECT_NEAR(span.start, 0.1f, 1e-6f);
    EXPECT_FLOAT_EQ(span.end, 0.2f);
    EXPECT_FLOAT_EQ(core.advanceDrive(64).end, 0.2f);

    // A new rate mid-glide keeps the glide's duration in seconds.
    core.setDrive(0.0f);
    EXPECT_NEAR(core.advanceDrive(24).end, 0.1f, 1e-6f);
    core.prepare(2.0f * rate);
    EXPECT_NEAR(core.advanceDrive(24).end, 0.05f, 1e-6f);
}

TEST(DistortionCore, ToneOpensTheHighEnd)
{
    const auto in = EffectSignals::sine(3000.0, rate, 32768, 0.01f);
    const double dark = levelAt(distort(in, 0.0f, 0.0f), 3000.0);
    const double bright = levelAt(distort(in, 0.0f, 1.0f), 3000.0);
    EXPECT_GT(EffectSignals::decibels(bright / dark), 6.0);
}

TEST(DistortionCore, HardDriveKeepsAliasesFarBelowTheHarmonics)
{
    // A 7 kHz tone's 5th and 7th harmonics (35 and 49 kHz) would fold to 13 and 1 kHz.
    const auto out = distort(EffectSignals::sine(7000.0, rate, 32768, 0.5f), 1.0f, 1.0f);
    const double fundamental = levelAt(out, 7000.0);
    for (const double alias : { 13000.0, 1000.0 })
        EXPECT_LT(EffectSignals::decibels(levelAt(out, alias) / fundamental), -50.0) << alias;
    EXPECT_TRUE(EffectSignals::allNormalOrZero(out.data(), out.size()));
}

TEST(DistortionCore, BlockLengthAndChannelCountLeaveEveryBitUnchanged)
{
    // The filters run staggered over a block; where a block starts or ends must not show.
    auto left = EffectSignals::sine(700.0, rate, 2000, 0.6f);
    auto right = EffectSignals::sine(2300.0, rate, 2000, 0.9f);
    left[1000] = 1.0f; // a click, so the filters' states carry something sharp over the edges
    const auto expectedLeft = distortChannels({ left }, 0.8f, 0.6f, 1)[0];
    const auto expectedRight = distortChannels({ right }, 0.8f, 0.6f, 1)[0];
    for (const int blockLength : { 2, 5, 64 })
    {
        EXPECT_EQ(distortChannels({ left }, 0.8f, 0.6f, blockLength)[0], expectedLeft) << blockLength;
        const auto stereo = distortChannels({ left, right }, 0.8f, 0.6f, blockLength);
        EXPECT_EQ(stereo[0], expectedLeft) << blockLength;
        EXPECT_EQ(stereo[1], expectedRight) << blockLength;
    }
}

TEST(DistortionCore, SwitchingOnRampsTheDriveFromZeroAndFadesIn)
{
    const auto in = EffectSignals::sine(500.0, rate, 64, 0.3f);
    DistortionCore on, reference;
    for (auto* core : { &on, &reference })
    {
        core->prepare(rate);
        core->setDrive(1.0f);
        core->advanceDrive(4800);
    }
    std::vector<float> a(in.begin(), in.begin() + 64), b = a;
    float* ca[] = { a.data() };
    float* cb[] = { b.data() };
    const auto span = on.advanceDrive(64);
    reference.advanceDrive(64);
    on.process(ca, 1, 64, span, true);
    reference.process(cb, 1, 64, { 0.0f, span.end }, false);

    EXPECT_EQ(a[0], 0.0f);
    for (int i = 0; i < 32; ++i)
        EXPECT_FLOAT_EQ(a[(size_t) i], b[(size_t) i] * (float) i / 32.0f) << i;
    for (int i = 32; i < 64; ++i)
        EXPECT_FLOAT_EQ(a[(size_t) i], b[(size_t) i]) << i;
}

TEST(DistortionCore, SilenceAfterLoudInputDecaysWithoutDenormals)
{
    auto x = EffectSignals::sine(200.0, rate, 48000, 0.9f);
    std::fill(x.begin() + 4800, x.end(), 0.0f);
    const auto out = distort(x, 1.0f, 0.5f);
    EXPECT_TRUE(EffectSignals::allNormalOrZero(out.data(), out.size()));
    EXPECT_LT(EffectSignals::rms(out.data() + 40000, 8000), 1e-6);
}

TEST(KV_OversamplingFilter, PassesTheAudioBandAndStopsItsImages)
{
    struct Case
    {
        double frequency;
        double minDb, maxDb;
    };
    const double oversampledRate = 4.0 * rate;
    for (const Case c : { Case { 1000.0, -0.5, 0.5 }, Case { 10000.0, -1.0, 4.0 }, Case { 44000.0, -200.0, -40.0 },
                          Case { 90000.0, -200.0, -80.0 } })
    {
        KV_OversamplingFilter filter;
        filter.prepare((float) oversampledRate);
        auto x = EffectSignals::sine(c.frequency, oversampledRate, 65536, 1.0f);
        filter.process(x.data(), (int) x.size());
        const double db = EffectSignals::decibels(
            EffectSignals::amplitudeAt(x.data() + 16384, 32768, c.frequency, oversampledRate));
        EXPECT_GT(db, c.minDb) << c.frequency;
        EXPECT_LT(db, c.maxDb) << c.frequency;
    }
}

TEST(KV_OversamplingFilter, BlocksOfAnyLengthMatchOneSampleAtATime)
{
    // Blocks shorter than the cascade's four sections leave every section partly idle.
    auto input = EffectSignals::sine(9000.0, 192000.0, 300, 1.0f);
    input[150] = 2.0f;
    auto run = [&](int length, bool paired)
    {
        KV_OversamplingFilter first, second;
        first.prepare(192000.0f);
        second.prepare(192000.0f);
        auto a = input;
        std::vector<float> b(input.rbegin(), input.rend());
        for (int start = 0; start < (int) a.size(); start += length)
        {
            const int n = std::min(length, (int) a.size() - start);
            if (paired)
                KV_OversamplingFilter::processPair(first, a.data() + start, second, b.data() + start, n);
            else
                first.process(a.data() + start, n);
        }
        return a;
    };
    const auto expected = run(1, false);
    for (const int length : { 2, 3, 4, 7, 300 })
    {
        EXPECT_EQ(run(length, false), expected) << length;
        EXPECT_EQ(run(length, true), expected) << length;
    }
}
