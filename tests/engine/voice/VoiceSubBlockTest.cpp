#include "tests/engine/voice/VoiceRig.h"

#include <gtest/gtest.h>

namespace
{
namespace ID = ParameterIDs;

// A silent voice plants 5e-20 at the start of every sub-block, so the output of a voice at
// rest (centre pan) shows where its sub-blocks began.
std::vector<long> subBlockStarts (const std::vector<float>& left)
{
    std::vector<long> starts;
    for (size_t i = 0; i < left.size(); ++i)
        if (left[i] == 5e-20f)
            starts.push_back ((long) i);
    return starts;
}
} // namespace

TEST (VoiceSubBlocks, FarFromItsHalfCycleTheLfoLeavesFullSubBlocks)
{
    VoiceRig rig;
    rig.set (ID::LFOFreq, 1.0f);
    rig.render (512);
    rig.clear();
    rig.render (512);
    const auto starts = subBlockStarts (rig.left);
    ASSERT_EQ (starts.size(), 16u);
    for (size_t k = 0; k < starts.size(); ++k)
        EXPECT_EQ (starts[k], (long) (32 * k));
}

TEST (VoiceSubBlocks, AnEarlyHalfCycleKeepsTheRestOfTheBlockShort)
{
    VoiceRig rig;
    rig.set (ID::LFOFreq, 1.0f);
    rig.render (4800, 0, 32); // the new rate has arrived
    const double phase = rig.voice().control.getCore().getLfoPhase();
    const double boundary = phase <= M_PI ? M_PI : 2.0 * M_PI;
    const auto distance = (long) std::floor ((boundary - phase) * rig.fs / (2.0 * M_PI));
    rig.render (distance - 5, 0, 32); // a block ends 5 samples before the half cycle
    rig.clear();
    rig.render (512);

    const auto starts = subBlockStarts (rig.left);
    ASSERT_GE (starts.size(), 2u);
    const long first = starts[1] - starts[0];
    EXPECT_GE (first, 4);
    EXPECT_LE (first, 6);
    for (size_t k = 1; k < starts.size(); ++k)
        EXPECT_LE (starts[k] - starts[k - 1], first) << k;
    EXPECT_GE ((long) starts.size(), 512 / first);

    // The next block starts again from the full size.
    rig.clear();
    rig.render (512);
    EXPECT_EQ (subBlockStarts (rig.left).size(), 16u);
}

TEST (VoiceSubBlocks, TheProcessorsSizeLimitsEverySubBlock)
{
    for (const int size : { 8, 16, 64, 128 })
    {
        VoiceRig rig;
        rig.voice().subBlockSize.store (size);
        rig.render (512);
        rig.clear();
        rig.render (512);
        EXPECT_EQ (subBlockStarts (rig.left).size(), (size_t) (512 / size)) << size;
    }
}
