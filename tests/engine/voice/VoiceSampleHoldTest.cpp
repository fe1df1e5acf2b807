/*
 * Checks when the sample-and-hold takes a new value, at note-ons or at LFO cycle restarts, and
 * that without lag its output follows at once. The fixture feeds it VCO1's saw at full level, and
 * sampledThisSubBlock compares the held value with the first mix sample of the sub-block just
 * rendered.
 */
#include "tests/engine/voice/VoiceRig.h"

#include <gtest/gtest.h>

namespace
{
namespace ID = ParameterIDs;

// A voice whose sample-and-hold takes VCO1's saw at full level.
class VoiceSampleHold : public ::testing::Test
{
protected:
    void SetUp() override
    {
        rig.plainSaw();
        rig.set (ID::SHSource1, 1.0f); // "VCO1 Saw"
        rig.set (ID::SHLevel1, 1.0f);
        rig.set (ID::SHOutputLag, 0.0f);
        rig.set (ID::LFOFreq, 20.0f);
        rig.settle();
    }

    // One sub-block; true when the held value is this sub-block's first mix sample.
    bool sampledThisSubBlock()
    {
        // Slot 9 is overwritten by each block, so the comparison must follow its own render
        // directly.
        rig.voice().renderBlock (8);
        return rig.voice().sampleHold.getCore().getHeldValue() == (*rig.bank)[9][0];
    }

    VoiceRig rig;
};
} // namespace

TEST_F (VoiceSampleHold, KeyboardTriggerSamplesAtEachNoteOnOnly)
{
    rig.set (ID::SHTriggerSource, 0.0f);
    for (int note : { 40, 47, 52 })
    {
        rig.noteOn (note);
        EXPECT_TRUE (sampledThisSubBlock()) << note;
        int resampled = 0;
        // 600 blocks of 8 last 100 ms, two cycles of the 20 Hz LFO, so a trigger wrongly taken
        // from the LFO would show up here.
        for (int k = 0; k < 600; ++k)
            resampled += sampledThisSubBlock() ? 1 : 0;
        EXPECT_EQ (resampled, 0) << "held between notes";
    }
}

TEST_F (VoiceSampleHold, LfoTriggerSamplesAtEachCycleRestart)
{
    rig.set (ID::SHTriggerSource, 1.0f);
    rig.noteOn (40);
    rig.render (480);
    int samples = 0;
    for (int k = 0; k < 6000; ++k) // one second in sub-blocks of 8
        samples += sampledThisSubBlock() ? 1 : 0;
    // The second need not start at a cycle boundary, hence the tolerance of one.
    EXPECT_NEAR (samples, 20, 1) << "one sample per LFO cycle at 20 Hz";
}

TEST_F (VoiceSampleHold, WithoutLagTheOutputReachesTheHeldValueWithinASubBlock)
{
    rig.set (ID::SHTriggerSource, 0.0f);
    rig.noteOn (45);
    rig.voice().renderBlock (8);
    const auto& sh = rig.voice().sampleHold.getCore();
    EXPECT_NEAR (sh.getOutput(), sh.getHeldValue(), 1e-6f);
}
