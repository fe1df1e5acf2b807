/*
 * Checks the delay line's echoes, its changes of delay time and the ways to discard its content,
 * then the duration of the switch crossfade at several sample rates. A helper drives the line
 * chunk by chunk over a buffer and returns just what the line added, so tests can read echo
 * positions and levels directly. The line keeps its state between helper calls, which lets a test
 * change the delay or drop the content midway and go on with the next stretch of the same buffer.
 */
#include "engine/dsp/DelayLine.h"
#include "engine/dsp/SwitchCrossfade.h"
#include "tests/engine/dsp/EffectSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
constexpr float rate = 48000.0f;

// Runs a line over x in place the way the delay stage does (chunked, no routing)
// and returns the delayed signal it added.
std::vector<float> runLine(DelayLine& line, std::vector<float>& x, long first, long count)
{
    // Holds one chunk; begin_block() gives the length the line accepts next, and the read and
    // finish calls must follow it in this order.
    std::vector<float> delayed(DelayLine::chunkLength);
    std::vector<float> added((size_t) count);
    long p = 0;
    while (p < count)
    {
        const long chunk = std::min(count - p, line.begin_block());
        line.read_block(delayed.data(), chunk);
        // finish_block() adds to x in place, so the dry input has to be saved first to be
        // subtracted afterwards.
        std::vector<float> dry(x.begin() + first + p, x.begin() + first + p + chunk);
        line.finish_block(x.data() + first + p, delayed.data());
        for (long i = 0; i < chunk; ++i)
            added[(size_t) (p + i)] = x[(size_t) (first + p + i)] - dry[(size_t) i];
        p += chunk;
    }
    return added;
}

class DelayLineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        line.prepare(rate, 2.0f);
        // Full wet level and no feedback make runLine return the plain delayed signal at unity
        // gain.
        line.setWetTarget(1.0f);
        line.setFeedbackTarget(0.0f);
        line.clear();
    }

    void setDelaySamples(float samples) { line.setDelayTime(samples / rate); }

    DelayLine line;
};
} // namespace

TEST_F(DelayLineTest, ImpulseEchoesAtTheDelayWithLinearInterpolation)
{
    setDelaySamples(24000.25f);
    std::vector<float> x(30000, 0.0f);
    x[1000] = 1.0f;
    const auto echo = runLine(line, x, 0, (long) x.size());

    // The delay is held in seconds as a float, so its sample position is exact to a few thousandths.
    EXPECT_NEAR(echo[25000], 0.75f, 5e-3f);
    EXPECT_NEAR(echo[25001], 0.25f, 5e-3f);
    double elsewhere = 0.0;
    for (size_t i = 0; i < echo.size(); ++i)
        if (i != 25000 && i != 25001)
            elsewhere = std::max(elsewhere, (double) std::abs(echo[i]));
    EXPECT_LT(elsewhere, 1e-6);
}

TEST_F(DelayLineTest, FeedbackRepeatsTheEchoWithFallingLevel)
{
    line.setFeedbackTarget(0.5f);
    line.clear();
    setDelaySamples(3000.0f);
    std::vector<float> x(12000, 0.0f);
    x[500] = 1.0f;
    const auto echo = runLine(line, x, 0, (long) x.size());

    // Echoes come at 500 + 3000 n, each at half the level of the one before; the fourth, at 12500,
    // would lie past the buffer.
    EXPECT_NEAR(echo[3500], 1.0f, 1e-4f);
    EXPECT_NEAR(echo[6500], 0.5f, 1e-4f);
    EXPECT_NEAR(echo[9500], 0.25f, 1e-4f);
}

// A delay change never jumps: the delay heard moves linearly over exactly 128
// samples, by a glide for small changes and a crossfade for large ones.
class DelayLineTransition : public DelayLineTest, public ::testing::WithParamInterface<float>
{
};

TEST_P(DelayLineTransition, DelayMovesLinearlyOverOneTransition)
{
    const float change = GetParam();
    std::vector<float> x(20000);
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = (float) i; // the echo of a ramp tells the delay heard at each sample

    setDelaySamples(3000.0f);
    // Lets the line settle at 3000 samples and fills its history with the ramp. Samples from 8000
    // on are still untouched, so the next run continues the same ramp.
    runLine(line, x, 0, 8000);
    setDelaySamples(3000.0f + change);
    const auto echo = runLine(line, x, 8000, 1000);

    // The input at sample 8000 + k has that same value, so subtracting the echo gives its age: an
    // echo of 5000 at k = 0 means a delay of 3000. A crossfade between two points of a ramp also
    // reads as a delay in between, so one formula covers both kinds of transition.
    const auto delayAt = [&](size_t k) { return 8000.0 + (double) k - (double) echo[k]; };
    EXPECT_NEAR(delayAt(0), 3000.0, 0.02);
    for (size_t k = 0; k <= 128; ++k)
        EXPECT_NEAR(delayAt(k), 3000.0 + change * (double) k / 128.0, 0.05) << "sample " << k;
    EXPECT_NEAR(delayAt(500), 3000.0 + change, 0.02);
}

// A small and a large change in each direction.
INSTANTIATE_TEST_SUITE_P(GlideAndCrossfade, DelayLineTransition, ::testing::Values(64.0f, -100.0f, 1000.0f, -2000.0f));

TEST_F(DelayLineTest, SecondChangeWaitsForTheRunningTransition)
{
    std::vector<float> x(20000);
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = (float) i;
    setDelaySamples(3000.0f);
    runLine(line, x, 0, 8000);

    setDelaySamples(3064.0f);
    auto echo = runLine(line, x, 8000, 10);
    setDelaySamples(3128.0f);
    const auto rest = runLine(line, x, 8010, 990);
    echo.insert(echo.end(), rest.begin(), rest.end());

    const auto delayAt = [&](size_t k) { return 8000.0 + (double) k - (double) echo[k]; };
    // The first move ends at sample 128 and the second then takes 128 more. Had the second call
    // restarted the move at sample 10, the delay at sample 64 would already be near 3057 instead
    // of 3032.
    EXPECT_NEAR(delayAt(64), 3032.0, 0.05);
    EXPECT_NEAR(delayAt(128), 3064.0, 0.05);
    EXPECT_NEAR(delayAt(192), 3096.0, 0.05);
    EXPECT_NEAR(delayAt(256), 3128.0, 0.05);
}

TEST_F(DelayLineTest, DelayLongerThanTheRingIsHeldAtTheLongestTime)
{
    // 3 s exceeds both the 2 s maximum and the 131072-sample ring: the echo must
    // come at 2 s, not as a wrapped, younger copy 12928 samples late.
    line.setDelayTime(3.0f);
    std::vector<float> x(110000, 0.0f);
    x[1000] = 1.0f;
    const auto echo = runLine(line, x, 0, (long) x.size());

    // Held at 2 s, the echo comes 2 * 48000 = 96000 samples late. Unclamped, 3 s is 144000
    // samples, which wraps to 144000 - 131072 = 12928.
    EXPECT_NEAR(echo[1000 + 96000], 1.0f, 1e-4f);
    EXPECT_LT(std::abs(echo[1000 + 12928]), 1e-6f);
    EXPECT_EQ(EffectSignals::indexOfPeak(echo.data(), echo.size()), 97000u);
}

TEST_F(DelayLineTest, ClearSilencesEveryOldSampleOfTheRing)
{
    setDelaySamples(24000.0f);
    std::vector<float> x(300000);
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = (float) std::sin(0.01 * (double) i);
    runLine(line, x, 0, 140000); // the whole ring holds signal

    line.clear();
    // With silent input from here on, anything runLine returns can come only from what the ring
    // still held.
    std::fill(x.begin() + 140000, x.end(), 0.0f);
    const auto echo = runLine(line, x, 140000, 140000);

    EXPECT_LT(EffectSignals::rms(echo.data(), echo.size()), 1e-15);
    EXPECT_LT(std::abs(echo[EffectSignals::indexOfPeak(echo.data(), echo.size())]), 1e-15f);
}

TEST_F(DelayLineTest, ForgottenContentReadsSilentAndTheNextChunkFadesIn)
{
    setDelaySamples(2000.0f);
    std::vector<float> x(20000, 1.0f);
    runLine(line, x, 0, 4096);

    line.forgetContent();
    const auto echo = runLine(line, x, 4096, 4000);

    // For one delay length the line reads positions written before forgetContent(), which held 1.0
    // and must now read as silence.
    for (size_t i = 0; i < 2000; ++i)
        ASSERT_LT(std::abs(echo[i]), 1e-6f) << "stale sample " << i;
    EXPECT_NEAR(echo[2000], 0.0f, 1e-6f);
    // The new content fades in over 128 samples from index 2000, so 64 samples later it is at half
    // level; this avoids a jump from 0 to 1.
    EXPECT_NEAR(echo[2064], 0.5f, 1e-4f);
    EXPECT_NEAR(echo[2200], 1.0f, 1e-4f);
}

struct SwitchCase
{
    double sampleRate;
    int samplesToSwitch;
};

class SwitchCrossfadeDuration : public ::testing::TestWithParam<SwitchCase>
{
};

TEST_P(SwitchCrossfadeDuration, FullSwitchTakesTheScaledTime)
{
    dsp::SwitchCrossfade fade;
    fade.set_sample_rate(GetParam().sampleRate);
    fade.set_target(1.0f);
    int samples = 0;
    // The cap ends the loop if the fade never reaches its target.
    while (fade.get_position() < 1.0 && samples < 1000)
    {
        fade.advance(1);
        ++samples;
    }
    EXPECT_NEAR(samples, GetParam().samplesToSwitch, 1);

    fade.set_target(0.0f);
    EXPECT_LT(fade.advance(1), 1.0);
    EXPECT_EQ(fade.advance(100000), 0.0);
}

// The step is 0.02 at 44.1 kHz and grows with the rate: at 48 kHz it is about 0.02177, so 1 /
// 0.02177 = 45.9 gives 46 samples.
INSTANTIATE_TEST_SUITE_P(Rates, SwitchCrossfadeDuration,
                         ::testing::Values(SwitchCase { 44100.0, 50 }, SwitchCase { 48000.0, 46 },
                                           SwitchCase { 88200.0, 25 }));

TEST(SwitchCrossfade, NewRateMidwayContinuesWithThatRatesIncrement)
{
    dsp::SwitchCrossfade fade;
    fade.set_sample_rate(44100.0);
    fade.set_target(1.0f);
    EXPECT_NEAR(fade.advance(10), 0.2, 1e-6);
    fade.set_sample_rate(88200.0);
    // 0.2 already covered plus 10 * 0.04; the fresh fade below covers just the 0.4.
    EXPECT_NEAR(fade.advance(10), 0.6, 1e-6);

    dsp::SwitchCrossfade fresh;
    fresh.set_sample_rate(88200.0);
    fresh.set_target(1.0f);
    EXPECT_NEAR(fresh.advance(10), 0.4, 1e-6);
}
