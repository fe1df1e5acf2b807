/*
 * Feeds buffers of ones through OutputAmpCore, so an output sample equals the gain applied to it.
 * The tests check how a new gain fades in over the next block, that the block after it holds the
 * target, and that a core without a set gain stays silent.
 */
#include "engine/dsp/OutputAmpCore.h"

#include <gtest/gtest.h>

namespace
{
juce::AudioBuffer<float> ones(int length)
{
    juce::AudioBuffer<float> b(2, length);
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill(b.getWritePointer(c), 1.0f, length);
    return b;
}
} // namespace

TEST(OutputAmpCore, FirstBlockRisesFromSilenceThenHoldsTrimTimesLevel)
{
    OutputAmpCore amp;
    amp.setGain(1.0f);
    auto first = ones(512);
    amp.process(first, 512);
    for (int c = 0; c < 2; ++c)
    {
        EXPECT_EQ(first.getSample(c, 0), 0.0f);
        // The ramp rises by 1/512 of the target per sample: sample 256 sits at half, and sample
        // 511 is still one step short.
        EXPECT_NEAR(first.getSample(c, 256), 0.63095734f * 0.5f, 1e-6f);
        EXPECT_NEAR(first.getSample(c, 511), 0.63095734f * 511.0f / 512.0f, 1e-6f);
    }

    auto steady = ones(512);
    amp.process(steady, 512);
    for (int i : { 0, 100, 511 })
        EXPECT_FLOAT_EQ(steady.getSample(1, i), 0.63095734f);
}

TEST(OutputAmpCore, ChangeRampsAcrossOneBlockThenStaysConstant)
{
    OutputAmpCore amp;
    amp.setGain(1.0f);
    // Uses up the initial rise from silence, so the ramp below starts at full gain.
    auto warm = ones(64);
    amp.process(warm, 64);

    amp.setGain(0.5f);
    auto ramp = ones(100);
    amp.process(ramp, 100);
    for (int i = 0; i < 100; ++i)
        EXPECT_NEAR(ramp.getSample(0, i), 0.63095734f * (1.0f - 0.5f * (float) i / 100.0f), 1e-6f) << i;

    auto after = ones(100);
    amp.process(after, 100);
    EXPECT_FLOAT_EQ(after.getSample(0, 0), 0.63095734f * 0.5f);
    EXPECT_FLOAT_EQ(after.getSample(0, 99), 0.63095734f * 0.5f);
}

TEST(OutputAmpCore, ZeroLevelSilencesTheBlock)
{
    OutputAmpCore amp;
    auto b = ones(32);
    amp.process(b, 32); // gain 0 from the start: nothing to ramp
    EXPECT_EQ(b.getMagnitude(0, 32), 0.0f);
}
