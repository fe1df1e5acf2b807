#include "engine/voice/PitchBend.h"

#include <gtest/gtest.h>

namespace
{
// Samples until the bend reaches its target, advancing in steps of n.
int samplesToArrive (PitchBend& bend, float rate, int n)
{
    int samples = 0;
    while (bend.needsUpdate() && samples < (int) rate)
    {
        bend.advance (n);
        samples += n;
    }
    return samples;
}
} // namespace

TEST (PitchBend, ABendAcrossARateChangeEndsOnTime)
{
    // 20 ms from start to target, whatever the rate does half way.
    struct Case { float before, after; };
    for (const auto c : { Case { 48000.0f, 48000.0f }, Case { 44100.0f, 96000.0f }, Case { 96000.0f, 22050.0f } })
    {
        PitchBend bend;
        bend.setSampleRate (c.before);
        bend.setTarget (2.0f);
        const int half = (int) (0.01f * c.before);
        bend.advance (half);
        EXPECT_NEAR (bend.getCurrent(), 1.0, 1e-3) << c.before;

        bend.setSampleRate (c.after);
        const int rest = samplesToArrive (bend, c.after, 1);
        EXPECT_NEAR (rest / c.after, 0.01, 2.0 / c.after) << c.before << " to " << c.after;
        EXPECT_EQ (bend.getCurrent(), 2.0);
    }
}
