#include "engine/parameters/ParameterIDs.h"
#include "tests/engine/dsp/SignalAnalysis.h"
#include "tests/engine/stages/VoiceStagesHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// Vintage, "VCOLfoMode" and "GlobalA440" changed on another thread while this thread
// renders: the changes only raise flags, and the rendering thread applies them.
TEST (GeneratorSettingsThreads, ChangesFromAnotherThreadReachTheRenderingThread)
{
    VoiceStagesHarness voice;
    voice.settle();
    voice.noteOn (69.0);

    std::atomic<bool> done { false };
    std::thread other ([&]
                       {
                           for (int i = 0; i < 200; ++i)
                           {
                               voice.vintage.amount.setValue ((float) (i % 10) * 0.1f);
                               voice.set (ParameterIDs::VCOLfoMode, (float) (i % 2));
                               voice.set (ParameterIDs::GlobalA440, 430.0f + (float) (i % 21));
                           }
                           voice.vintage.amount.setValue (0.0f);
                           voice.set (ParameterIDs::VCOLfoMode, 0.0f);
                           voice.set (ParameterIDs::GlobalA440, 445.0f);
                           done.store (true);
                       });
    while (! done.load())
        voice.renderSubBlock (32);
    other.join();

    // The last values hold once the next sub-blocks ran: A at 445 Hz, keyboard pitch back
    // (note 69 at 5461 pitch units per semitone, a little below the reference).
    voice.render (4800);
    voice.clear();
    voice.render (12000, true);
    const double f = dsp_test::measure_frequency (voice.slots[2], 8192, 2.0 * voice.fs, 445.0);
    EXPECT_NEAR (f, 445.0 * std::pow (2.0, 69.0 * 5461.0 / 65536.0 - 5.75), 0.05);
}

TEST (GeneratorSettings, ReferenceTuningAloneRetunesASoundingNote)
{
    VoiceStagesHarness voice;
    voice.settle();
    voice.noteOn (69.0);
    voice.render (4800);

    voice.set (ParameterIDs::GlobalA440, 445.0f);
    voice.render (4800);
    voice.clear();
    voice.render (12000, true);
    const double f = dsp_test::measure_frequency (voice.slots[2], 8192, 2.0 * voice.fs, 445.0);
    EXPECT_NEAR (f, 445.0 * std::pow (2.0, 69.0 * 5461.0 / 65536.0 - 5.75), 0.05);
}
