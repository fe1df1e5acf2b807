#include "engine/parameters/ParameterIDs.h"
#include "tests/engine/dsp/SignalAnalysis.h"
#include "tests/engine/voice/VoiceRig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
namespace ID = ParameterIDs;

// Note 69 on voice 0 at a 445 Hz reference, with the voice's small fixed detune.
double expectedA()
{
    return 445.0 * std::pow (2.0, VintageMod::pitchScaleTable1[15] * 0.01 / 12.0);
}

void renderHeldNote (VoiceRig& rig)
{
    rig.render (4800);
    rig.clear();
    rig.render (2 * 8192);
}
} // namespace

// Vintage, "VCOLfoMode", "GlobalA440" and the voice's bend and octave settings changed on
// another thread while this thread renders: the changes only leave values for the rendering
// thread, which applies them at its next sub-block.
TEST (GeneratorSettingsThreads, ChangesFromAnotherThreadReachTheRenderingThread)
{
    VoiceRig rig;
    rig.plainSaw();
    rig.settle();
    rig.noteOn (69);

    std::atomic<bool> done { false };
    std::thread other ([&]
                       {
                           for (int i = 0; i < 200; ++i)
                           {
                               rig.voice().vintage.amount.setValue ((float) (i % 10) * 0.1f);
                               rig.set (ID::VCOLfoMode, (float) (i % 2));
                               rig.set (ID::GlobalA440, 430.0f + (float) (i % 21));
                               rig.set (ID::PPCBendAmount, (float) (i % 5) * 0.2f - 0.4f);
                               rig.set (ID::OctaveShift, (float) (i % 3) - 1.0f);
                           }
                           rig.voice().vintage.amount.setValue (0.0f);
                           rig.set (ID::VCOLfoMode, 0.0f);
                           rig.set (ID::GlobalA440, 445.0f);
                           rig.set (ID::PPCBendAmount, 0.0f);
                           rig.set (ID::OctaveShift, 0.0f);
                           done.store (true);
                       });
    while (! done.load())
        rig.voice().renderBlock (32);
    other.join();

    // The last values hold once the next sub-blocks ran.
    renderHeldNote (rig);
    const double f = dsp_test::measure_frequency (rig.mono(), 8192, rig.fs, 445.0);
    EXPECT_NEAR (f, expectedA(), 0.05);
}

TEST (GeneratorSettings, ReferenceTuningAloneRetunesASoundingNote)
{
    VoiceRig rig;
    rig.plainSaw();
    rig.settle();
    rig.noteOn (69);
    rig.render (4800);

    rig.set (ID::GlobalA440, 445.0f);
    renderHeldNote (rig);
    const double f = dsp_test::measure_frequency (rig.mono(), 8192, rig.fs, 445.0);
    EXPECT_NEAR (f, expectedA(), 0.05);
}
