#include "tests/engine/voice/VoiceRig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
namespace ID = ParameterIDs;
} // namespace

// The message thread edits parameters and announces a patch change while another thread
// renders the voice: the edits wait in the change queues and the patch change in two atomic
// requests, all taken over by the rendering thread at its next sub-block.
TEST (VoiceThreads, PatchChangeAndEditsFromTheMessageThreadReachTheRenderingThread)
{
    VoiceRig rig;
    rig.plainSaw();
    rig.settle();
    rig.noteOn (60);
    rig.render (1024);
    rig.noteOff (60); // the key is up: the patch change puts the voice to rest

    auto& voice = rig.voice();
    std::atomic<bool> stop { false };
    std::atomic<long> blocks { 0 };
    std::thread audio ([&]
                       {
                           while (! stop.load())
                           {
                               voice.renderBlock (256);
                               blocks.fetch_add (1);
                           }
                       });

    for (int i = 0; i < 50; ++i)
    {
        rig.set (ID::Portamento, (float) (i % 4) * 0.25f);
        rig.set (ID::VCFFreq, 500.0f + 100.0f * (float) (i % 7));
        rig.set (ID::PanSpread, (float) (i % 2));
    }
    rig.set (ID::Portamento, 1.5f);
    voice.patchChanged (nullptr);

    const long seen = blocks.load();
    while (blocks.load() < seen + 4)
        std::this_thread::yield();
    stop.store (true);
    audio.join();

    EXPECT_FALSE (voice.isActive);
    EXPECT_FALSE (voice.deactivateRequest.load());
    EXPECT_FALSE (voice.killRampsRequest.load());
    EXPECT_FLOAT_EQ (voice.glide1.time, 1.5f);
}
