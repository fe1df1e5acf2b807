/*
 * Checks that host parameters, tempo, aftertouch and macro offsets reach the control stages and
 * show up in the envelopes and LFO cycles they render. The fixture builds 16 stages on one
 * processor's parameter tree and a registry of its own, so a change made through the tree is meant
 * for all of them. Changes wait in each stage's queue until it is drained, either by the fixture
 * or through the callback handed to a harness. A test therefore sets values, drains, starts a gate
 * or restarts the LFO, runs the harness and measures its recorded output.
 */
#include "ControlVoiceHarness.h"

#include "engine/parameters/KV_MacroProcessorParameter.h"
#include "engine/stages/KV_ControlStage.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

inline const ControlStage& coreOf (const KV_ControlStage& stage)
{
    return stage.getCore();
}

namespace
{
constexpr float fs = 48000.0f;

// The processor's tree, tempo service and registry, with the control stages of 16 voices.
class ControlStages : public ::testing::Test
{
protected:
    // Stages are created in voice order because sustainOffset() uses the voice number as an index
    // into the registry's list.
    ControlStages()
    {
        for (int i = 0; i < 16; ++i)
        {
            auto& stage =
                *(stages[(size_t)i] = std::make_unique<KV_ControlStage> (
                      processor.getValueTreeState(), i, fs, processor.getTimeUnit(), registry));
            stage.settingsChanged = [this] { ++settingsCalls; };
            stage.setSampleRate (fs);
        }
    }

    // Takes the value in the parameter's own units and normalises it, since the host-facing setter
    // works in 0 to 1. The id must exist: the pointer is used unchecked.
    void set (const juce::String& id, float value)
    {
        auto* p = processor.getValueTreeState().getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    // The callback keeps a raw pointer to the stage, so a harness must not be used after its stage
    // is reset.
    ControlVoiceHarness<KV_ControlStage> harness (int voice)
    {
        ControlVoiceHarness<KV_ControlStage> h{ *stages[(size_t)voice] };
        h.drainQueues = [stage = stages[(size_t)voice].get()] (int n) { stage->processParameterChangeQueue (n); };
        return h;
    }

    // Gives each stage eight calls of 32, 256 in total. It dereferences all 16 pointers, so it
    // must not run once a test has reset one.
    void drainAll()
    {
        for (int i = 0; i < 8; ++i)
            for (auto& stage : stages)
                stage->processParameterChangeQueue (32);
    }

    KV_MacroProcessorParameter& macro (const juce::String& id)
    {
        return *dynamic_cast<KV_MacroProcessorParameter*> (processor.getValueTreeState().getParameter (id));
    }

    // The entry goes in with amount 0 first, so that setMappingAmount() has an entry of that id to
    // work on. The null arguments mean no undo manager records the edit.
    void map (const juce::String& macroID, const juce::String& id, float amount)
    {
        juce::ValueTree mapping ("Mapping");
        mapping.setProperty ("id", id, nullptr);
        mapping.setProperty ("amount", 0, nullptr);
        macro (macroID).getMappingTree().appendChild (mapping, nullptr);
        macro (macroID).setMappingAmount (id, amount);
    }

    float sustainOffset (int voice)
    {
        return dynamic_cast<RampedParameter*> (registry.getParameters ("ADSRSustain")[(size_t)voice])
            ->getMacroOffset();
    }

    Morvex3AudioProcessor processor;
    // These stages' own registry: the processor's voices have theirs.
    MacroManager registry;
    // Declared after the processor and the registry, so the stages are destroyed before the
    // objects they were given.
    std::array<std::unique_ptr<KV_ControlStage>, 16> stages;
    int settingsCalls = 0;
};

TEST_F (ControlStages, HostEnvelopeTimesShapeTheRenderedEnvelopes)
{
    set ("ADSRAttack", 0.05f);
    set ("ADSRDecay", 0.1f);
    set ("ADSRSustain", 0.2f);
    set ("ARAttack", 0.02f);
    drainAll(); // the followers' short ramps land before the note
    auto voice = harness (0);
    voice.heldKeys = 1;
    stages[0]->gateOn();
    voice.run ((long)(0.5f * fs));

    const auto peak = std::max_element (voice.adsr.begin(), voice.adsr.end());
    // 0.05 s at 48 kHz puts the peak at sample 2400; the AR attack of 0.02 s below peaks at 960.
    EXPECT_NEAR (peak - voice.adsr.begin(), 0.05 * fs, 2.0);
    EXPECT_NEAR (voice.adsr.back(), 0.2f, 1e-3f);
    const auto arPeak = std::max_element (voice.ar.begin(), voice.ar.begin() + (long)(0.1f * fs));
    EXPECT_NEAR (arPeak - voice.ar.begin(), 0.02 * fs, 2.0);
}

TEST_F (ControlStages, TriggerSourcesAndAutoRepeatComeFromTheHostAndCallTheVoice)
{
    set ("LFOFreq", 2.0f);
    set ("ADSRAttack", 0.005f);
    set ("ADSRRelease", 0.005f);
    drainAll();
    const int before = settingsCalls;
    set ("ADSREnvTriggerSource", 1.0f);
    set ("ADSRAutoRepeat", 1.0f);
    set ("AREnvTriggerSource", 1.0f);
    drainAll();
    EXPECT_EQ (settingsCalls - before, 16 * 3); // every stage, three switches
    auto voice = harness (1);
    stages[1]->requestLfoRestart();
    voice.run ((long)fs);
    // One LFO cycle at 2 Hz lasts 24000 samples, so 6000 and 30000 fall mid-way through first
    // halves and 18000 mid-way through a second half. The 5 ms attack and release take 240 samples
    // and are long over at each point.
    EXPECT_GT (voice.adsr[6000], 0.99f);
    EXPECT_LT (voice.adsr[18000], 0.01f);
    EXPECT_GT (voice.adsr[30000], 0.99f);
    EXPECT_GT (voice.ar[6000], 0.99f); // the AR cycles with the LFO as well
    EXPECT_LT (voice.ar[18000], 0.01f);
}

TEST_F (ControlStages, LfoRateFollowsTheHostAndTheTempoWhenSynced)
{
    auto hertz = [this] (float seconds)
    {
        auto voice = harness (2);
        stages[2]->requestLfoRestart();
        voice.run ((long)(seconds * fs));
        const auto starts = voice.cycleStartPositions();
        // Divides whole cycles by the distance between first and last start, so a partial cycle at
        // either end doesn't count. Fewer than two starts give 0, which fails the expectation.
        return starts.size() < 2 ? 0.0 : fs * (double)(starts.size() - 1) / (double)(starts.back() - starts.front());
    };

    set ("LFOFreq", 2.0f);
    EXPECT_NEAR (hertz (2.0f), 2.0, 0.01);

    set ("LFOFreq", 1.0f);
    set ("LFOSync", 1.0f);
    EXPECT_NEAR (hertz (4.0f), 1.0, 0.005); // rate 1 at 120 bpm

    juce::AudioBuffer<float> buffer (2, 32);
    juce::MidiBuffer midi;
    processor.requestTempo (60.0f);
    processor.processBlock (buffer, midi); // the stages hear the tempo at the block start
    // At 0.5 Hz a cycle takes 96000 samples, hence the longer run: 240000 samples hold at least
    // two starts.
    EXPECT_NEAR (hertz (5.0f), 0.5, 0.005);
}

TEST_F (ControlStages, AftertouchRaisesTheLfoRate)
{
    // pressure x min(0.2 x 100^amount, 20) Hz on top of "LFOFreq" 1 Hz: a route without
    // pressure leaves the rate alone.
    struct Case { float amount, pressure; double hertz; };
    // Worked through: 0.2 x 10 x 1 + 1 = 3, 0.2 x 100 x 0.5 + 1 = 11, no pressure leaves 1, and
    // amount 0 still adds 0.2 x 1.
    for (const auto c : { Case { 0.5f, 1.0f, 3.0 }, Case { 1.0f, 0.5f, 11.0 }, Case { 1.0f, 0.0f, 1.0 },
                          Case { 0.0f, 1.0f, 1.2 } })
    {
        set ("LFOFreq", 1.0f);
        drainAll();
        stages[4]->setLfoAftertouch (c.amount, c.pressure);
        auto voice = harness (4);
        stages[4]->requestLfoRestart();
        voice.run ((long)(2.5 * fs));
        const auto starts = voice.cycleStartPositions();
        ASSERT_GE (starts.size(), 2u);
        EXPECT_NEAR (fs * (double)(starts.size() - 1) / (double)(starts.back() - starts.front()), c.hertz, 0.05)
            << c.amount << " " << c.pressure;
    }
}

TEST_F (ControlStages, MacroOffsetsReachAllSixteenVoicesThroughOneRegistry)
{
    ASSERT_EQ (registry.getParameters ("ADSRSustain").size(), 16u);
    set ("ADSRSustain", 0.0f);
    map ("macro1", "ADSRSustain", 0.5f);
    set ("macro1", 1.0f);
    drainAll();
    for (int v = 0; v < 16; ++v)
        EXPECT_FLOAT_EQ (sustainOffset (v), 0.5f) << v;

    auto voice = harness (9);
    voice.heldKeys = 1;
    stages[9]->gateOn();
    voice.run ((long)fs / 2);
    // The offset acts on the normalised position, not the level: 0 + 0.5 lands at half travel,
    // which the curve turns into 0.2.
    EXPECT_NEAR (voice.adsr.back(), 0.2f, 1e-3f); // the volume curve at half way

    macro ("macro1").removeMapping ("ADSRSustain");
    // Read without another drain, so removing the mapping has to clear the offsets at once.
    for (int v = 0; v < 16; ++v)
        EXPECT_EQ (sustainOffset (v), 0.0f) << v;
}

TEST_F (ControlStages, PressureOnOneVoiceMovesOnlyThatVoice)
{
    set ("ADSRSustain", 0.0f);
    map ("macro2", "ADSRSustain", 0.4f);
    drainAll();
    // The index counts from 0, so 1 is "macro2". The expected offset is mapping 0.4 x amount 1.0 x
    // pressure 0.5 = 0.2.
    auto& pressed = stages[5]->getMacro (1);
    pressed.setPressureAmount (1.0f);
    pressed.setPressure (0.5f);
    pressed.updateOffsets();
    for (int v = 0; v < 16; ++v)
        EXPECT_FLOAT_EQ (sustainOffset (v), v == 5 ? 0.2f : 0.0f) << v;
}

TEST_F (ControlStages, DestroyedStagesStopListeningToTheMappingTrees)
{
    // The stage goes first, so the mapping edits that follow would notify a dead listener if it
    // had stayed registered. Getting to the end without a crash is the whole check.
    stages[15].reset();
    map ("macro3", "LFOFreq", 0.3f);
    macro ("macro3").removeMapping ("LFOFreq");
    SUCCEED();
}
} // namespace
