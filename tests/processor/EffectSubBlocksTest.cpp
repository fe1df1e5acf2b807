#include "engine/parameters/ParameterIDs.h"
#include "tests/support/EffectTestLayout.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// The distortion runs a sub-block only when its level (root mean square) is above 1e-5,
// so a short burst just above that level is distorted when it fills a short sub-block
// of its own and passes untouched inside a longer one: which samples change shows where
// the sub-blocks fall.
constexpr float burstLevel = 2e-5f;
constexpr int blockLength = 100;

// Output of one 100-sample block holding a 4-sample burst on the left from burstStart,
// after settling. (The level is summed over the channels.)
juce::AudioBuffer<float> playBurst(int subBlockSetting, bool distortionOn, int burstStart)
{
    auto rig = std::make_unique<EffectTestRig>(48000.0f);
    rig->chain.setSubBlockSetting(subBlockSetting);
    rig->host.set(ParameterIDs::DelayState, 0.0f);
    rig->host.set(ParameterIDs::ReverbState, 0.0f);
    rig->host.set(ParameterIDs::DistortionState, distortionOn ? 1.0f : 0.0f);
    rig->host.set(ParameterIDs::DistortionGain, 0.5f);

    juce::AudioBuffer<float> block(2, blockLength);
    for (int i = 0; i < 200; ++i)
    {
        block.clear();
        rig->chain.process(block, blockLength);
    }
    block.clear();
    for (int i = burstStart; i < burstStart + 4; ++i)
        block.setSample(0, i, burstLevel);
    rig->chain.process(block, blockLength);
    return block;
}

bool distorted(int subBlockSetting, int burstStart)
{
    const auto on = playBurst(subBlockSetting, true, burstStart);
    const auto off = playBurst(subBlockSetting, false, burstStart);
    for (int i = 0; i < blockLength; ++i)
        if (on.getSample(0, i) != off.getSample(0, i))
            return true;
    return false;
}

TEST(EffectSubBlocks, AHundredSampleBlockRunsAsThirtyTwoThirtyTwoThirtyTwoAndFour)
{
    struct Case
    {
        int setting;
        int burstStart;
        bool expected;
    };
    const Case cases[] {
        { 2, 96, true },  // the last sub-block holds 4 samples: the burst alone
        { 2, 28, false }, // inside a sub-block of 32
        { 2, 60, false },
        { 2, 92, false },
        { 3, 96, false }, // 64 then 36
        { 0, 96, true },  // 8-sample sub-blocks: 96..99 alone
        { 0, 92, true },
    };
    for (const auto& c : cases)
        EXPECT_EQ(distorted(c.setting, c.burstStart), c.expected)
            << "setting " << c.setting << ", burst at " << c.burstStart;
}
} // namespace
