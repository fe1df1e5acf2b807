/*
 * Feeds MIDI through the whole synthesiser and checks what each kind of message does: notes on and
 * off the active channel, all-notes-off, the sustain pedal, pitch wheel, channel pressure and
 * learned controllers. A test calls prepare first, then sends messages with play, and reads the
 * outcome from the voices, the held notes, the parameters or the audio. The synthesiser keeps its
 * state from one play to the next, so the order of the calls is part of what is tested.
 */
#include "tests/engine/voice/SynthTestRig.h"

namespace
{
namespace ID = ParameterIDs;
constexpr int monoMode = 0, polyMode = 3;

// A global stage that counts the notes it is told.
class CountingStage : public XModdedProcessor
{
public:
    CountingStage (juce::AudioProcessorValueTreeState& tree, vaxo::TimeUnit& timeUnit, MacroManager& registry)
        : XModdedProcessor (tree, 48000.0f, timeUnit, registry, nullptr)
    {
    }
    void noteOn (int note, float velocity) override
    {
        ++noteOns;
        lastNote = note;
        lastVelocity = velocity;
    }
    void noteOff() override { ++noteOffs; }

    // lastNote and lastVelocity start at -1, which no real note sends, so a stage that heard
    // nothing cannot pass for one that heard note 0.
    int noteOns = 0, noteOffs = 0, lastNote = -1;
    float lastVelocity = -1.0f;
};
} // namespace

using SynthMidiChannel = SynthTestRig;

TEST_F (SynthMidiChannel, OnlyTheActiveChannelPlays)
{
    prepare (polyMode);
    h.setActiveMidiChannel (3);
    // A channel change releases the voices at the next block, so an empty one goes by before the
    // first note.
    play ({});

    const auto ignored = play ({ on (60, 100, 2) }, 4800);
    EXPECT_EQ (activeVoices(), 0);
    EXPECT_LT (rms (ignored), 1e-9);
    EXPECT_TRUE (h.synth().getHeldNotes().isEmpty());

    const auto played = play ({ on (60, 100, 3) }, 4800);
    EXPECT_EQ (activeVoices(), 1);
    // The level is taken from sample 2400 on, which leaves the first 50 ms and the attack out of
    // it.
    EXPECT_GT (rms (played, 2400), 0.05);
}

TEST_F (SynthMidiChannel, ChangingTheChannelReleasesEveryVoiceAtTheNextBlock)
{
    prepare (polyMode);
    h.setActiveMidiChannel (3);
    play ({});
    play ({ on (60, 100, 3), on (64, 100, 3) }, 4800);
    ASSERT_EQ (activeVoices(), 2);

    h.setActiveMidiChannel (5);
    // No note-off is sent, so only the channel change can free the two voices; one second gives
    // their release time to end.
    play ({}, 48000);
    EXPECT_EQ (activeVoices(), 0);
    EXPECT_LT (rms (play ({}, 4800)), 1e-5);
    for (int i = 0; i < SynthRenderHarness::voiceCount; ++i)
        EXPECT_FALSE (h.voice (i).isKeyDown()) << i;
}

TEST_F (SynthMidiChannel, MonoAfterAChannelChangeWithKeysHeldLeavesNoStuckNote)
{
    prepare (monoMode);
    h.setActiveMidiChannel (3);
    play ({});
    play ({ on (57, 100, 3), on (60, 100, 3) }, 4800);

    h.setActiveMidiChannel (5);
    play ({}, 4800);
    // In mono mode a key left in this list could sound again once 64 is released below, so the
    // change has to empty it.
    EXPECT_TRUE (h.synth().getHeldNotes().isEmpty());

    play ({ on (64, 100, 5) }, 4800);
    play ({ off (64, 5) }, 48000);
    // The keys of channel 3 never send their note-offs; nothing of them may come back.
    EXPECT_EQ (activeVoices(), 0);
    EXPECT_LT (rms (play ({}, 4800)), 1e-5);
}

using SynthControllers = SynthTestRig;

TEST_F (SynthControllers, AllNotesOffAndAllSoundOffReleaseAChordOnTheActiveChannelOnly)
{
    // The chord's release is heard, and within it everything falls silent, pedal or not.
    struct Case { int controller; bool pedal; };
    for (const auto c : { Case { 123, false }, Case { 120, false }, Case { 123, true }, Case { 120, true } })
    {
        SCOPED_TRACE (testing::Message() << "controller " << c.controller << ", pedal " << c.pedal);
        prepare (polyMode);
        h.set (ID::ARRelease, 0.05f);
        h.setActiveMidiChannel (3);
        play ({ cc (64, c.pedal ? 127 : 0, 3) });
        play ({ on (48, 100, 3), on (52, 100, 3), on (55, 100, 3), on (60, 100, 3) }, 4800);
        ASSERT_EQ (activeVoices(), 4);

        // The same controller on channel 2 comes first and must leave all four voices sounding,
        // because channel 3 is the active one.
        play ({ cc (c.controller, 0, 2) }, 4800);
        EXPECT_EQ (activeVoices(), 4);
        EXPECT_GT (rms (play ({}, 4800)), 0.05);

        const auto release = play ({ cc (c.controller, 0, 3) }, 480);
        // The first 48 samples, 1 ms, must still carry the chord, so voices cut dead by the
        // message would fail here. Silence is asked for only after a further 24000 samples.
        EXPECT_GT (rms (release, 0, 48), 0.05);
        play ({}, 24000);
        EXPECT_EQ (activeVoices(), 0);
        EXPECT_LT (rms (play ({}, 4800)), 1e-5);
        EXPECT_TRUE (h.synth().getHeldNotes().isEmpty());
        for (int i = 0; i < SynthRenderHarness::voiceCount; ++i)
            EXPECT_FALSE (h.voice (i).isKeyDown()) << i;
        // Only controller 120 raises this request; 123 releases the voices in the same way without
        // it. The third case expects false right after a 120, so a request must not outlast the
        // call that took it.
        EXPECT_EQ (h.synth().takeSoundOffRequest(), c.controller == 120);
        // Lifts the pedal, since the next case runs on the same synthesiser.
        play ({ cc (64, 0, 3) });
    }
}

TEST_F (SynthControllers, SustainPedalHoldsReleasedKeysUntilLifted)
{
    prepare (polyMode);
    // 64 is the lowest value that counts as pedal down, and 63, sent further below, the highest
    // that counts as up. The pedal acts by moving the Hold parameter, which is why that is checked
    // too.
    play ({ cc (64, 64) });
    EXPECT_EQ (parameter (ID::Hold), 1.0f);

    play ({ on (60), on (67) }, 4800);
    play ({ off (60), off (67) }, 48000);
    EXPECT_EQ (activeVoices(), 2);
    EXPECT_GT (rms (play ({}, 4800)), 0.05);
    EXPECT_TRUE (h.synth().getHeldNotes().isEmpty());

    play ({ cc (64, 63) });
    EXPECT_EQ (parameter (ID::Hold), 0.0f);
    play ({}, 48000);
    EXPECT_EQ (activeVoices(), 0);
    EXPECT_LT (rms (play ({}, 4800)), 1e-5);
}

TEST_F (SynthControllers, HeldPolyKeyPlayedAgainRestartsItsOwnVoice)
{
    prepare (polyMode);
    play ({ cc (64, 127), on (60) }, 4800);
    const int voice = voicePlaying (60);
    play ({ off (60) }, 4800);
    play ({ on (60) }, 4800);

    EXPECT_EQ (voicePlaying (60), voice);
    EXPECT_EQ (activeVoices(), 1);
    EXPECT_TRUE (h.voice (voice).isKeyDown());
    // Key 60 is down again, yet this list is empty: in poly mode the key state has to be read from
    // the voice's isKeyDown, not from the held notes.
    EXPECT_TRUE (h.synth().getHeldNotes().isEmpty());
}

TEST_F (SynthControllers, MonoWithHoldReleasesTheHeldKeyBeforeTheNextOne)
{
    prepare (monoMode);
    CountingStage stage (h.tree(), h.timeUnit(), h.macroManager());
    h.synth().addXModdedProcessor (&stage);
    play ({ cc (64, 127) });

    // A released under Hold keeps sounding and leaves the held keys.
    play ({ on (57), off (57) }, 4800);
    EXPECT_EQ (activeVoices(), 1);
    EXPECT_TRUE (h.synth().getHeldNotes().isEmpty());
    // The stages are not told of the release while Hold keeps the note sounding.
    EXPECT_EQ (stage.noteOffs, 0);
    EXPECT_NEAR (fundamental (play ({}, 32768)), midiHz (57), 0.05);

    // B with C still down: C is released for the stages first, then B plays alone.
    play ({ on (60) }, 4800);
    play ({ on (64) }, 4800);
    // The three note-ons are 57, 60 and 64. The one note-off belongs to 60, which was still down
    // when 64 arrived; 57 had already left the held keys, so 60 caused none.
    EXPECT_EQ (stage.noteOns, 3);
    EXPECT_EQ (stage.noteOffs, 1);
    EXPECT_EQ (h.synth().getHeldNotes().size(), 1);
    EXPECT_EQ (h.synth().getHeldNotes().newest().note, 64);
    EXPECT_NEAR (fundamental (play ({}, 32768)), midiHz (64), 0.05);
}

TEST_F (SynthControllers, RegisteredStagesHearEveryNoteOnceWithMidiVelocity)
{
    prepare (polyMode);
    CountingStage stage (h.tree(), h.timeUnit(), h.macroManager());
    h.synth().addXModdedProcessor (&stage);
    // Adding the same stage a second time must have no effect, or every count below would double.
    h.synth().addXModdedProcessor (&stage);

    play ({ on (60, 127) });
    EXPECT_EQ (stage.noteOns, 1);
    EXPECT_EQ (stage.lastNote, 60);
    EXPECT_FLOAT_EQ (stage.lastVelocity, 1.0f);
    play ({ on (64, 0) }); // a note-on without velocity is a note-off
    play ({ off (60) });
    EXPECT_EQ (stage.noteOns, 1);
    // One note-off comes from the zero-velocity 64, which was never on, and one from 60; the
    // stages hear both.
    EXPECT_EQ (stage.noteOffs, 2);
    // Messages of another channel reach no stage.
    h.setActiveMidiChannel (2);
    play ({ on (62, 90, 1), off (62, 1) });
    EXPECT_EQ (stage.noteOns, 1);
    EXPECT_EQ (stage.noteOffs, 2);
}

TEST_F (SynthControllers, PitchWheelBendsByTheBendRange)
{
    prepare (polyMode);
    h.set (ID::BendRange, 7.0f);
    play ({ on (57) }, 4800);

    struct Case { int wheel; double semitones; };
    // Note 57 is 220 Hz, so seven semitones up is 329.63 Hz and seven down 146.83 Hz. The
    // parameter holds wheel / 16383, which makes the centre 0.50003 rather than 0.5; on a linear
    // bend that is about 0.0004 semitones, far inside the 0.05 Hz allowed.
    for (const auto c : { Case { 16383, 7.0 }, Case { 0, -7.0 }, Case { 8192, 0.0 } })
    {
        // The bend glides to its target, so 4800 samples pass before the pitch is measured.
        play ({ juce::MidiMessage::pitchWheel (1, c.wheel) }, 4800);
        EXPECT_NEAR (parameter (ID::PPCBendAmount), (float) c.wheel / 16383.0f, 1e-4f);
        const double f = fundamental (play ({}, 32768));
        std::printf ("pitch wheel %5d, bend range 7: %.4f Hz (expected %.4f)\n", c.wheel, f, midiHz (57.0 + c.semitones));
        EXPECT_NEAR (f, midiHz (57.0 + c.semitones), 0.05) << c.wheel;
    }
}

TEST_F (SynthControllers, ChannelPressureReachesTheBendAndTheVibrato)
{
    prepare (polyMode);
    h.set (ID::PPCBendAftertouchAmount, 1.0f);
    h.set (ID::PPCLfoDepthATAmount, 0.5f);
    play ({ on (57) }, 4800);

    play ({ juce::MidiMessage::channelPressureChange (1, 127) }, 4800);
    EXPECT_FLOAT_EQ (h.voice (voicePlaying (57)).voice.lastPressure, 1.0f);

    // The vibrato swings half an octave each way at full pressure.
    int deepest = 0;
    for (int block = 0; block < 400; ++block)
    {
        play ({}, 512);
        deepest = std::max (deepest, std::abs (h.synth().getVibratoPitch()));
    }
    std::printf ("full pressure, 0.5 octave amount: deepest vibrato offset %d (expected 32768)\n", deepest);
    // The offset counts 65536 to the octave. It is read once per block, 400 times over about 4.3
    // s, and can miss the exact crest, hence the tolerance of 600.
    EXPECT_NEAR (deepest, 32768, 600);

    play ({ juce::MidiMessage::channelPressureChange (1, 0) }, 512);
    for (int block = 0; block < 50; ++block)
    {
        play ({}, 512);
        // Fifty blocks in a row must read exactly 0, as a single zero could just be the vibrato
        // crossing its centre.
        EXPECT_EQ (h.synth().getVibratoPitch(), 0);
    }
    EXPECT_FLOAT_EQ (h.voice (voicePlaying (57)).voice.lastPressure, 0.0f);
}

TEST_F (SynthControllers, LearnedControllersMoveTheirParametersUnlessLearning)
{
    prepare (polyMode);
    MidiCCManager manager (h.tree(), {});
    ManagerControllers controllers (manager);
    h.synth().setLearnedControllers (&controllers);
    for (const auto& [id, number] : { std::pair { ID::VCFResonance, 20 }, std::pair { ID::VCOSync, 21 },
                                      std::pair { ID::PPCLfoDepth, 1 } })
    {
        juce::ValueTree mapping ("MAPPING");
        mapping.setProperty ("id", id, nullptr);
        mapping.setProperty ("cc", number, nullptr);
        manager.mappingTree.appendChild (mapping, nullptr);
    }

    // VCOSync acts as a switch, on at 64 and off at 63, while the resonance follows the controller
    // from end to end. The mod wheel at 127 reaches only getModWheelScale().
    play ({ cc (20, 127), cc (21, 64), cc (1, 127) });
    EXPECT_FLOAT_EQ (parameter (ID::VCFResonance), 1.0f);
    EXPECT_FLOAT_EQ (parameter (ID::VCOSync), 1.0f);
    EXPECT_FLOAT_EQ (parameter (ID::PPCLfoDepth), manager.getModWheelScale());

    play ({ cc (20, 0), cc (21, 63), cc (1, 0) });
    EXPECT_FLOAT_EQ (parameter (ID::VCFResonance), 0.0f);
    EXPECT_FLOAT_EQ (parameter (ID::VCOSync), 0.0f);
    EXPECT_FLOAT_EQ (parameter (ID::PPCLfoDepth), 0.0f);

    // While learning no mapping acts, but the sustain pedal still drives Hold.
    manager.mappingTree.setProperty ("learn", true, nullptr);
    play ({ cc (20, 127), cc (64, 127) });
    EXPECT_FLOAT_EQ (parameter (ID::VCFResonance), 0.0f);
    EXPECT_FLOAT_EQ (parameter (ID::Hold), 1.0f);
    manager.mappingTree.setProperty ("learn", false, nullptr);
    // The synthesiser belongs to the fixture and outlives the local controllers, so its pointer to
    // them is taken back first.
    h.synth().setLearnedControllers (nullptr);
}
