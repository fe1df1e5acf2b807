/*
 * Checks how poly mode hands notes to voices: pitch, stealing, reuse of a voice, freeing after
 * release and a change of polyphony. Notes go in as MIDI, and voicePlaying and activeVoices then
 * read the allocation from the voices themselves. Polyphony limits voices by index, so with a
 * setting of n the voices from n upwards must stay inactive. The long-block test builds its own
 * harness because it needs a larger block than the rig uses.
 */
#include "tests/engine/voice/SynthTestRig.h"

namespace
{
constexpr int poly = 3;
} // namespace

using SynthPoly = SynthTestRig;

TEST_F (SynthPoly, NoteSoundsAtItsPitchOnOneVoice)
{
    prepare (poly);
    const auto audio = play ({ on (60, 100) }, 32768);

    const double f = fundamental (audio);
    std::printf ("poly note 60: %.4f Hz (expected %.4f), rms %.3f\n", f, midiHz (60), rms (audio));
    EXPECT_NEAR (f, midiHz (60), 0.05);
    EXPECT_GT (rms (audio), 0.05);
    EXPECT_TRUE (allFiniteAndNormal (audio));
    EXPECT_EQ (activeVoices(), 1);
    EXPECT_GE (voicePlaying (60), 0);
}

TEST_F (SynthPoly, FifthKeyOverFourVoicesStealsTheOlderInnerNote)
{
    prepare (poly, 4);
    for (int note : { 40, 50, 60, 70 })
        play ({ on (note) });
    const int voiceOf50 = voicePlaying (50);
    ASSERT_GE (voiceOf50, 0);
    ASSERT_LT (voiceOf50, 4);

    // All four voices are busy. The outer keys 40 and 70 are kept, and of the inner 50 and 60 the
    // older is 50, so 80 takes its voice.
    play ({ on (80) });

    std::printf ("polyphony 4, keys 40 50 60 70: key 80 took voice %d (50 was on voice %d)\n", voicePlaying (80),
                 voiceOf50);
    EXPECT_EQ (voicePlaying (80), voiceOf50);
    EXPECT_EQ (voicePlaying (50), -1);
    for (int kept : { 40, 60, 70 })
    {
        EXPECT_GE (voicePlaying (kept), 0) << kept;
        EXPECT_LT (voicePlaying (kept), 4) << kept;
    }
    for (int i = 4; i < SynthRenderHarness::voiceCount; ++i)
        EXPECT_FALSE (h.voice (i).isVoiceActive()) << i;
}

TEST_F (SynthPoly, FullPolyphonySoundsSixteenVoicesAndAPlayedNoteReusesItsVoice)
{
    prepare (poly, 16);
    for (int k = 0; k < 16; ++k)
        play ({ on (36 + 3 * k) });
    std::printf ("polyphony 16, 16 keys: %d voices sounding\n", activeVoices());
    EXPECT_EQ (activeVoices(), 16);
    for (int k = 0; k < 16; ++k)
        EXPECT_GE (voicePlaying (36 + 3 * k), 0) << k;

    // Every voice busy: the same note again goes to the voice that already plays it.
    const int voiceOf60 = voicePlaying (60);
    // 60 is one of the sixteen keys, as 36 + 3 * 8.
    play ({ on (60, 90) });
    EXPECT_EQ (voicePlaying (60), voiceOf60);
    EXPECT_EQ (activeVoices(), 16);

    const auto audio = play ({}, 4096);
    EXPECT_TRUE (allFiniteAndNormal (audio));
}

TEST_F (SynthPoly, ReleasedNotesFallSilentAndFreeTheirVoices)
{
    prepare (poly);
    play ({ on (60), on (64), on (67) }, 4800);
    EXPECT_EQ (activeVoices(), 3);
    play ({ off (60), off (64), off (67) }, 48000);

    const auto tail = play ({}, 4800);
    EXPECT_LT (rms (tail), 1e-5);
    EXPECT_EQ (activeVoices(), 0);
    EXPECT_TRUE (h.synth().getHeldNotes().isEmpty());
}

TEST_F (SynthPoly, LoweringThePolyphonySilencesTheVoicesBeyondIt)
{
    prepare (poly, 8);
    for (int k = 0; k < 8; ++k)
        play ({ on (48 + k) });
    ASSERT_EQ (activeVoices(), 8);

    h.set (ParameterIDs::Polyphony, 2.0f);
    // Voices 2 to 7 must be inactive after this one block, although no note-off was sent.
    play ({});

    EXPECT_EQ (h.synth().getPolyphony(), 2);
    for (int i = 2; i < SynthRenderHarness::voiceCount; ++i)
        EXPECT_FALSE (h.voice (i).isVoiceActive()) << i;
    // New notes stay within the two voices.
    play ({ on (90) });
    const int v = voicePlaying (90);
    EXPECT_GE (v, 0);
    EXPECT_LT (v, 2);
}

TEST (SynthLongBlocks, ABlockLongerThanTheWorkBuffersPlaysOnWithoutAGap)
{
    // Blocks of 12000 samples exceed the 8192 of the work buffers, so each has to be rendered in
    // more than one piece.
    SynthRenderHarness h (48000.0, 12000);
    h.set (ParameterIDs::KeyboardMode, 3.0f);
    h.set (ParameterIDs::VCO1Amp, 1.0f);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 57, (juce::uint8) 100), 0);
    const auto audio = h.render (midi, 36000);

    // Every 8 ms window past the attack carries the tone, across the 8192-sample seams too.
    for (int start = 4800; start + 384 <= 36000; start += 384)
        EXPECT_GT (audio.getRMSLevel (0, start, 384), 0.05f) << start;
    std::vector<double> x (32768);
    // The stretch from 3000 to 35768 runs across the seams, so a phase jump at one would shift the
    // measured 220 Hz even where the level holds.
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = audio.getSample (0, 3000 + (int) i);
    EXPECT_NEAR (dsp_test::measure_frequency (x, 16384, 48000.0, 220.0), 220.0, 0.05);
}

TEST_F (SynthPoly, VoicesSilencedByASmallerPolyphonyKeepNoKeyDown)
{
    // The chord is taken by twelve voices, then the polyphony drops in the same block.
    prepare (poly, 12);
    // No block is rendered between this setting and the chord, so both meet in the same one.
    h.set (ParameterIDs::Polyphony, 8.0f);
    juce::MidiBuffer chord, release;
    for (int k = 0; k < 16; ++k)
    {
        chord.addEvent (on (36 + 3 * k), 0);
        release.addEvent (off (36 + 3 * k), 0);
    }
    h.render (chord, 64);
    ASSERT_EQ (h.synth().getPolyphony(), 8);
    // Note-offs go out for all sixteen keys, including those whose voices the smaller polyphony
    // silenced; a key-down flag left on such a voice would show below.
    h.render (release, 64);
    h.render (19200);

    for (int i = 0; i < SynthRenderHarness::voiceCount; ++i)
        EXPECT_FALSE (h.voice (i).isKeyDown()) << "voice " << i;
}
