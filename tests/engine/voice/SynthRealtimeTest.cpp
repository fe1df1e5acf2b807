// What the synthesiser does on the audio thread besides rendering: every heap call and every
// mutex locked on the rendering thread is seen at the C library's entry points
// (tests/support/realtime), so framework containers and locks are seen as well.
#include "tests/engine/voice/SynthTestRig.h"
#include "tests/support/realtime/ProbeSelfCheck.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace
{
namespace ID = ParameterIDs;
constexpr int polyMode = 3, monoMode = 0;

// A second of dense playing in 512-sample blocks: chords, pressure and the pitch wheel every
// 8 samples, built before any block renders.
std::vector<juce::MidiBuffer> densePlaying (int blocks)
{
    std::vector<juce::MidiBuffer> midi ((size_t) blocks);
    for (int b = 0; b < blocks; ++b)
    {
        auto& m = midi[(size_t) b];
        m.ensureSize (8192);
        for (int pos = 0; pos < 512; pos += 8)
            m.addEvent (juce::MidiMessage::pitchWheel (1, 8192 + ((b * 512 + pos) % 4096) - 2048), pos);
        m.addEvent (juce::MidiMessage::channelPressureChange (1, (b * 7) % 128), 100);
        if (b % 8 == 0)
            for (int k = 0; k < 6; ++k)
                m.addEvent (juce::MidiMessage::noteOn (1, 40 + 5 * k + b % 3, (juce::uint8) 100), 3 + k);
        if (b % 8 == 5)
            for (int k = 0; k < 6; ++k)
                m.addEvent (juce::MidiMessage::noteOff (1, 40 + 5 * k + b % 3), 200 + k);
    }
    return midi;
}
} // namespace

class SynthRealtime : public SynthTestRig, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        MORVEX_SKIP_WITHOUT_REALTIME_PROBE();
        prepare (GetParam());
        h.set (ID::PPCLfoDepth, 0.3f);
        h.set (ID::PPCLfoDepthATAmount, 0.5f);
        h.set (ID::PPCBendAftertouchAmount, 0.5f);
        h.render (512);
    }

    // Renders the blocks with the recording on; returns the heap calls made and the mutexes locked.
    std::pair<long, std::vector<const void*>> renderRecorded (const std::vector<juce::MidiBuffer>& midi)
    {
        juce::AudioBuffer<float> out (2, 512);
        RealtimeProbe::Recording recording;
        for (const auto& block : midi)
            h.renderBlock (out, block);
        recording.stop();
        return { recording.heapCalls(), mutexesOf (recording) };
    }

    static std::vector<const void*> mutexesOf (const RealtimeProbe::Recording& recording)
    {
        std::vector<const void*> mutexes;
        for (size_t i = 0; i < recording.numMutexes(); ++i)
            mutexes.push_back (recording.mutex (i));
        return mutexes;
    }
};

TEST_P (SynthRealtime, DenseMidiRenderingNeverAllocates)
{
    const auto midi = densePlaying (94);
    const auto [calls, mutexes] = renderRecorded (midi);
    std::printf ("mode %d, 94 dense blocks: %ld heap calls, %zu mutexes used\n", GetParam(), calls, mutexes.size());
    EXPECT_EQ (calls, 0);
    EXPECT_GT (activeVoices(), 0);
}

TEST_P (SynthRealtime, DenseMidiTakesOnlyTheSynthesiserLockAndParameterNotificationLocks)
{
    // What one wheel message may lock: the synthesiser's lock and the bend parameter's listeners.
    RealtimeProbe::Recording wheel;
    h.synth().handlePitchWheel (1, 8000);
    wheel.stop();
    const auto allowed = mutexesOf (wheel);
    ASSERT_GT (allowed.size(), 0u);

    for (const auto* m : renderRecorded (densePlaying (94)).second)
        EXPECT_NE (std::find (allowed.begin(), allowed.end(), m), allowed.end())
            << "an unexpected lock was taken while rendering";
}

INSTANTIATE_TEST_SUITE_P (Modes, SynthRealtime, ::testing::Values (polyMode, monoMode));
