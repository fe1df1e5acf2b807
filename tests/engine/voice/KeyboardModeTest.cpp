/*
 * Plays note events through the synth and checks which voice sounds which key in the mono, legato,
 * duo and poly modes. Tests call prepare with a mode first; each play call then sends its events
 * and returns the audio rendered from there, with keys staying held across calls until their
 * note-off. KeyboardModes adds an envelope setup and a windowed peak level, which let the
 * retrigger tests tell a new attack from a continued sustain. The last test needs no audio and
 * asks a bare synthesiser base whether it reuses its voice.
 */
#include "tests/engine/voice/SynthTestRig.h"

namespace
{
namespace ID = ParameterIDs;
constexpr int monoMode = 0, legatoMode = 1, duoMode = 2, polyMode = 3;
// One octave is 65536 in the 16.16 pitch format, so a semitone is 65536 / 12, about 5461.33.
constexpr float semitonePitch = 5461.3335f;
} // namespace

class KeyboardModes : public SynthTestRig
{
protected:
    // The VCA follows the ADSR: a quick attack to full level, then a decay to a low sustain.
    void adsrToVca()
    {
        h.set (ID::VCAModSource, 1.0f);
        h.set (ID::ADSRAttack, 0.005f);
        h.set (ID::ADSRDecay, 0.02f);
        h.set (ID::ADSRSustain, 0.2f);
        h.render (512);
    }

    // Peak level of 5 ms windows over the buffer.
    static double peakWindowLevel (const juce::AudioBuffer<float>& b)
    {
        double peak = 0.0;
        // Only whole windows count; a remainder shorter than 240 samples at the end is ignored.
        for (int start = 0; start + 240 <= b.getNumSamples(); start += 240)
            peak = std::max (peak, rms (b, start, 240));
        return peak;
    }
};

TEST_F (KeyboardModes, MonoFallsBackToTheHeldKeyOnTheSameVoiceWithItsVelocity)
{
    prepare (monoMode);
    // Velocity has to reach the VCA here, because the test recognises each key by its level as
    // well as its pitch.
    h.set (ID::VCAVelocity, 1.0f);
    h.render (512);

    const auto first = play ({ on (57, 40) }, 16384);
    const int voice = voicePlaying (57);
    ASSERT_GE (voice, 0);
    // Skips the first 8192 samples, so the onset of the note stays out of the level that the
    // fall-back is compared with.
    const double levelOfA = rms (first, 8192);

    const auto second = play ({ on (64, 120) }, 16384);
    EXPECT_EQ (voicePlaying (64), voice);
    EXPECT_GT (rms (second, 8192), 2.0 * levelOfA); // the louder key really played

    const auto fallBack = play ({ off (64) }, 32768);
    std::printf ("mono fall-back: %.4f Hz (expected %.4f), level %.4f against %.4f before\n", fundamental (fallBack),
                 midiHz (57), rms (fallBack, 16384), levelOfA);
    EXPECT_EQ (voicePlaying (57), voice);
    EXPECT_EQ (activeVoices(), 1);
    EXPECT_NEAR (fundamental (fallBack), midiHz (57), 0.05);
    EXPECT_NEAR (rms (fallBack, 16384), levelOfA, 0.05 * levelOfA);
}

TEST_F (KeyboardModes, MonoReleaseOfTheOlderKeyKeepsTheNewerSounding)
{
    prepare (monoMode);
    // Both keys go down in the same call, the newer one last, so 64 is the key that sounds when 57
    // is let go.
    play ({ on (57), on (64) }, 4800);
    const auto after = play ({ off (57) }, 32768);

    EXPECT_NEAR (fundamental (after), midiHz (64), 0.05);
    EXPECT_GT (rms (after, 16384), 0.05);
    EXPECT_EQ (h.synth().getHeldNotes().size(), 1);
    EXPECT_EQ (h.synth().getHeldNotes().newest().note, 64);
}

struct RetriggerCase
{
    int mode;
    bool retriggers;
};

class KeyboardModeRetrigger : public KeyboardModes, public ::testing::WithParamInterface<RetriggerCase>
{
};

TEST_P (KeyboardModeRetrigger, MonoRetriggersTheEnvelopeAndLegatoDoesNot)
{
    const auto c = GetParam();
    prepare (c.mode);
    adsrToVca();

    const auto firstNote = play ({ on (57) }, 9600);
    const double attack = peakWindowLevel (firstNote);
    // The last 2400 of the 9600 samples begin 150 ms after the key, when the 20 ms decay is well
    // over.
    const double sustain = rms (firstNote, 7200, 2400);
    // This keeps the two outcomes below apart: with the sustain under 0.5 of the attack, the
    // legato limit of 1.3 times the sustain stays under 0.65 of it, while a retrigger has to
    // exceed 0.8.
    ASSERT_LT (sustain, 0.5 * attack);

    const auto secondNote = play ({ on (60) }, 9600);
    const double peak = peakWindowLevel (secondNote);
    std::printf ("mode %d second key: peak %.3f, first attack %.3f, sustain %.3f\n", c.mode, peak, attack, sustain);
    if (c.retriggers)
        EXPECT_GT (peak, 0.8 * attack);
    else
        EXPECT_LT (peak, 1.3 * sustain);
    // Either way the new key sounds.
    EXPECT_NEAR (fundamental (play ({}, 32768)), midiHz (60), 0.05);
}

INSTANTIATE_TEST_SUITE_P (Modes, KeyboardModeRetrigger,
                          ::testing::Values (RetriggerCase { monoMode, true }, RetriggerCase { legatoMode, false }));

TEST_F (KeyboardModes, LegatoFallBackContinuesWithoutANewAttack)
{
    prepare (legatoMode);
    adsrToVca();
    play ({ on (57) }, 9600);
    play ({ on (60) }, 9600);
    // The sustain is measured just before the release, so the fall-back is judged against the
    // level that was actually sounding.
    const double sustain = rms (play ({}, 2400));

    const auto back = play ({ off (60) }, 9600);
    EXPECT_LT (peakWindowLevel (back), 1.3 * sustain);
    EXPECT_NEAR (fundamental (play ({}, 32768)), midiHz (57), 0.05);
}

TEST_F (KeyboardModes, DuoPlaysVco1OnTheLowestAndVco2OnTheHighestKey)
{
    prepare (duoMode);
    // The second oscillator has to be audible, since the upper key is checked by its spectral
    // line.
    h.set (ID::VCO2Amp, 1.0f);
    h.render (512);
    play ({ on (48), on (55) }, 4800);

    const int v = voicePlaying (55);
    ASSERT_GE (v, 0);
    EXPECT_EQ (activeVoices(), 1);
    const auto& voice = h.voice (v).voice;
    // Key 48 is four octaves above key 0, so the target is 4 * 65536 = 262144.
    EXPECT_FLOAT_EQ (voice.glide1.to, 48.0f * semitonePitch);
    // Seven semitones come to about 38229.33, but the expected interval is the whole number 38229,
    // without the fraction.
    EXPECT_FLOAT_EQ (voice.glide2.to - voice.glide1.to, 38229.0f);

    const auto audio = play ({}, 32768);
    std::printf ("duo 48 + 55: glide2 - glide1 = %.1f; lines %.4f Hz (%.3f) and %.4f Hz (%.3f)\n",
                 voice.glide2.to - voice.glide1.to,
                 dsp_test::measure_frequency (mono (audio), 8192, fs, midiHz (48)), lineLevel (audio, midiHz (48)),
                 dsp_test::measure_frequency (mono (audio), 8192, fs, midiHz (55)), lineLevel (audio, midiHz (55)));
    EXPECT_GT (lineLevel (audio, midiHz (48)), 0.1);
    EXPECT_GT (lineLevel (audio, midiHz (55)), 0.1);
    EXPECT_NEAR (dsp_test::measure_frequency (mono (audio), 8192, fs, midiHz (48)), midiHz (48), 0.05);
    EXPECT_NEAR (dsp_test::measure_frequency (mono (audio), 8192, fs, midiHz (55)), midiHz (55), 0.05);

    // Releasing either key leaves the other on the voice.
    const auto one = play ({ off (48) }, 32768);
    // The voice stays active after the lower key is released and must now be held by 55 alone.
    EXPECT_EQ (activeVoices(), 1);
    EXPECT_GT (lineLevel (one, midiHz (55)), 0.1);
    EXPECT_TRUE (h.voice (v).keyboardHolds (55));
}

TEST_F (KeyboardModes, LeavingPolyReleasesEveryVoiceButTheLastAllocated)
{
    prepare (polyMode);
    // Each key gets its own play call, so the voices are allocated in this order and 59 is the
    // last.
    for (int note : { 48, 52, 55, 59 })
        play ({ on (note) });
    auto* last = h.synth().getLastAllocatedVoice();
    ASSERT_EQ (last, &h.voice (voicePlaying (59)));

    h.set (ID::KeyboardMode, (float) monoMode);
    // One second gives the released voices time to fade out and become inactive.
    play ({}, 48000);

    EXPECT_EQ (activeVoices(), 1);
    EXPECT_TRUE (last->isVoiceActive());
    EXPECT_TRUE (h.synth().reusesVoice());
}

TEST (KeyboardModeChange, ReuseFollowsTheModeAndValuesAboveTheRangeKeepIt)
{
    KV_Synthesiser_Base synth;
    // Going back to mode 3 before modes 0, 1 and 2 makes each of them switch reuse on from off.
    // The final 7 follows mode 2 directly, so a result of true shows that the earlier setting was
    // kept.
    const struct { int mode; bool reuse; } cases[] { { 3, false }, { 0, true }, { 3, false }, { 1, true },
                                                    { 3, false }, { 2, true }, { 7, true } };
    for (const auto& c : cases)
    {
        synth.keyboardModeChanged ((::KeyboardMode) c.mode);
        EXPECT_EQ (synth.reusesVoice(), c.reuse) << c.mode;
    }
}
