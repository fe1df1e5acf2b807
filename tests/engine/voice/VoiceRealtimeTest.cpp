// Counts heap calls and mutex locks made on the test thread while a voice plays and renders,
// at the C library's entry points (tests/support/realtime).
#include "tests/engine/voice/VoiceRig.h"
#include "tests/support/realtime/ProbeSelfCheck.h"

#include <gtest/gtest.h>

namespace
{
namespace ID = ParameterIDs;

struct Counts
{
    long allocations, locks;
};

// Counting starts when the recording is constructed and is stopped before the totals are read, so
// nothing but the work falls between.
template <typename Work>
Counts countWhile (Work&& work)
{
    RealtimeProbe::Recording recording;
    work();
    recording.stop();
    return { recording.heapCalls(), recording.locks() };
}
} // namespace

TEST (VoiceRealtime, PlayingAndRenderingNeitherAllocatesNorLocks)
{
    MORVEX_SKIP_WITHOUT_REALTIME_PROBE();
    struct Case { const char* name; bool worst; };
    for (const auto c : { Case { "plain saw", false }, Case { "sync, per-sample FM and cutoff, crossfade", true } })
    {
        VoiceRig rig;
        rig.plainSaw();
        if (c.worst)
        {
            rig.set (ID::VCOSync, 1.0f);
            rig.set (ID::VCO2FmLfoShape, 0.0f);
            rig.set (ID::VCO2FmLfoDepth, 0.5f);
            rig.set (ID::SHLevel1, 0.5f);
            rig.set (ID::KeyboardTrackSwitch, 0.0f);
            rig.set (ID::KeyboardTracking, 0.5f);
            rig.set (ID::PanMode, 1.0f);
            rig.set (ID::VCFAftertouchAmount, 0.3f);
            rig.set (ID::LFOAftertouchAmount, 0.3f);
            rig.set (ID::VCFEnvModVelocity, 0.3f);
        }
        rig.settle();
        if (c.worst)
            rig.set (ID::VCFType, 2.0f); // the crossfade runs inside the counted span

        auto& v = rig.voice();
        // The parameters are set and the voice settled before this point. Inside, renderBlock is
        // called directly, because the rig's render appends to vectors and its own heap calls
        // would be counted.
        const auto counts = countWhile ([&]
        {
            v.noteOn (48, 1.5f);
            for (int block = 0; block < 20; ++block)
            {
                v.renderBlock (512);
                v.setKeyPressure ((float) block / 20.0f);
                if (block == 8)
                {
                    // A second note on the sounding voice, so the counted span covers a continued
                    // note as well as a fresh start.
                    v.retriggerMark = true;
                    v.noteOn (55, 0.5f);
                }
            }
            // Release and patch change are counted too, each followed by a block that renders
            // their effects.
            v.setAllNotesOff();
            v.renderBlock (512);
            v.patchChanged (nullptr);
            v.renderBlock (512);
        });
        EXPECT_EQ (counts.allocations, 0) << c.name;
        EXPECT_EQ (counts.locks, 0) << c.name;
        if (c.worst)
        {
            // Confirms that the demanding settings really put the generator on its per-sample
            // path; without this, zero counts would say nothing about that path.
            EXPECT_TRUE (v.generator.rendersPerSample());
        }
    }
}

