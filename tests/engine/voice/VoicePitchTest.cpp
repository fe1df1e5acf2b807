/*
 * Checks a voice's pitch both as the integer the oscillators receive, 65536 units per octave, and
 * as the frequency measured in the rendered sound. The cases cover the pitch limit set by the
 * sample rate, the octave shift, portamento and the vintage drift. For portamento, playInterval
 * sets the times first and then starts a one-octave glide whose glide1 and glide2 states are read
 * while it runs. The sixteen-voice cases share one buffer bank, so voices are rendered and
 * examined one after another.
 */
#include "tests/engine/dsp/SignalAnalysis.h"
#include "tests/engine/voice/VoiceRig.h"

#include <gtest/gtest.h>

namespace
{
namespace ID = ParameterIDs;

constexpr float semitonePitch = 5461.3335f;

double noteHz (double note) { return 440.0 * std::pow (2.0, (note - 69.0) / 12.0); }
double cents (double f, double reference) { return 1200.0 * std::log2 (f / reference); }
// Truncates to whole units: note 60 is 327680.01 and becomes 327680, exactly five octaves.
int32_t notePitch (int note) { return (int32_t) ((float) note * semitonePitch); }

// The fundamental of the rendered output near `expected` Hz.
double measuredFrequency (const VoiceRig& rig, double expected, size_t span = 8192)
{
    return dsp_test::measure_frequency (rig.mono(), span, rig.fs, expected);
}
} // namespace

TEST (VoicePitch, SixteenVoicesShareTheRatesPitchLimit)
{
    struct Case { float fs; int32_t limit; };
    // The limit moves with the sample rate: log2 (48000 / 44100) is 0.1223 octaves or about 8012
    // units, which is the gap between the two limits up to rounding.
    for (const auto c : { Case { 44100.0f, 812458 }, Case { 48000.0f, 820471 } })
    {
        VoiceRig rig (c.fs, 16);
        rig.set (ID::GlobalA440, 440.0f);
        rig.set (ID::VCO1FreqCoarse, 36.0f);
        for (int i = 0; i < 16; ++i)
        {
            auto& v = rig.voice (i);
            EXPECT_EQ (v.generator.getCore().get_max_pitch(), c.limit) << c.fs << " voice " << i;
            rig.noteOn (127, 100, i);
            rig.render (64, i);
            EXPECT_EQ (v.generator.getCore().osc1().get_max_pitch(), c.limit) << i;
        }
    }
}

TEST (VoicePitch, OctaveShiftMovesBothVcosByWholeOctaves)
{
    for (const int octaves : { -2, -1, 1, 2 })
    {
        VoiceRig rig;
        rig.set (ID::Portamento, 0.0f);
        rig.set (ID::OctaveShift, (float) octaves);
        rig.settle();
        rig.noteOn (60);
        rig.render (64);
        EXPECT_EQ (rig.voice().getOctaveShiftPitch(), (float) octaves * 65536.0f);
        // Two octaves down from note 60 give 327680 - 131072 = 196608.
        EXPECT_EQ (rig.voice().getVco1Pitch(), (int32_t) ((float) notePitch (60) + (float) octaves * 65536.0f)) << octaves;
        EXPECT_EQ (rig.voice().getVco2Pitch(), rig.voice().getVco1Pitch());
    }
}

class VoiceGlide : public ::testing::Test
{
protected:
    // Note 48, then 60 on the same voice once the first has settled.
    void playInterval (float glideSeconds)
    {
        rig.set (ID::PortamentoState, 1.0f);
        rig.set (ID::Portamento, glideSeconds);
        rig.plainSaw();
        rig.settle();
        rig.noteOn (48);
        rig.render (22050);
        rig.noteOn (60);
    }

    VoiceRig rig { 44100.0f };
};

TEST_F (VoiceGlide, TenthOfASecondTakes4420SamplesAndArrivesOnPitch)
{
    playInterval (0.1f);
    auto& v = rig.voice();
    // The curve 1.01 - 1.01 x 0.01^(t / 0.1 s) is only 0.9999 after 4410 samples. It reaches 1 at
    // 4410 x (1 + ln 1.01 / ln 100) = 4419.5, so the glide lasts 4420 whole samples.
    EXPECT_EQ (v.glide1.remaining, 4420);
    EXPECT_EQ (v.glide2.remaining, 4420);

    // Exponential approach: after half the time 90.9 % of the way (1.01 - 1.01 x 0.01^0.5).
    rig.render (2205, 0, 2205);
    const double halfway = ((double) v.getVco1Pitch() - notePitch (48)) / (notePitch (60) - notePitch (48));
    std::printf ("0.1 s glide at 44.1 kHz: %.4f of the way after 50 ms\n", halfway);
    EXPECT_NEAR (halfway, 0.909, 0.01);
    EXPECT_FALSE (v.glide1.hasEnded());

    // Brings the total to 5434 samples, well past the 4420, after which the pitch must equal the
    // target to the unit.
    rig.render (2205 + 1024);
    EXPECT_TRUE (v.glide1.hasEnded());
    EXPECT_EQ (v.glide1.progress(), 1.0f);
    EXPECT_EQ (v.getVco1Pitch(), notePitch (60));
    rig.clear();
    rig.render (22050);
    EXPECT_NEAR (cents (measuredFrequency (rig, noteHz (60)), noteHz (60)), 0.0, 0.5);
}

TEST_F (VoiceGlide, ZeroTimeArrivesInTheNextSubBlock)
{
    playInterval (0.0f);
    EXPECT_EQ (rig.voice().glide1.coefficient, 0.0f);
    EXPECT_EQ (rig.voice().glide1.remaining, 0);
    // The note-on only prepares the glide; the pitch changes when the next sub-block is rendered,
    // so a single sample is enough.
    rig.voice().renderBlock (1);
    EXPECT_EQ (rig.voice().getVco1Pitch(), notePitch (60));
}

TEST_F (VoiceGlide, WithTheStateOffPortamentoChangesNothingAndSwitchingOnAppliesBoth)
{
    rig.set (ID::PortamentoState, 0.0f);
    rig.set (ID::Portamento, 1.0f);
    rig.set (ID::VCO2Portamento, 0.5f);
    rig.render (256);
    EXPECT_EQ (rig.voice().glide1.time, 0.0f);
    EXPECT_FLOAT_EQ (rig.voice().glide2.time, 1.5f); // VCO2's time is its own plus Portamento's

    rig.set (ID::Portamento, 2.0f);
    rig.render (256);
    EXPECT_EQ (rig.voice().glide1.time, 0.0f);

    rig.set (ID::PortamentoState, 1.0f);
    rig.render (256);
    // The 2.0 set while the state was off was remembered and takes effect now. VCO2's time had
    // counted Portamento all along, so it is 0.5 + 2.0 whatever the state.
    EXPECT_FLOAT_EQ (rig.voice().glide1.time, 2.0f);
    EXPECT_FLOAT_EQ (rig.voice().glide2.time, 2.5f);
}

TEST_F (VoiceGlide, SwitchingTheStateOffLandsVco1AndLeavesVco2Gliding)
{
    // Has to precede playInterval, whose second note starts the glide with the times then in
    // force.
    rig.set (ID::VCO2Portamento, 0.5f);
    playInterval (1.0f);
    rig.render (4410);
    ASSERT_FALSE (rig.voice().glide1.hasEnded());
    rig.set (ID::PortamentoState, 0.0f);
    // Only 0.1 s of VCO1's 1 s glide has passed, so landing within one sub-block comes from the
    // switch. VCO2, with 1.5 s, is still on its way.
    rig.voice().renderBlock (32);
    EXPECT_EQ (rig.voice().getVco1Pitch(), notePitch (60));
    EXPECT_FALSE (rig.voice().glide2.hasEnded());
    EXPECT_FLOAT_EQ (rig.voice().glide2.time, 1.5f);
}

TEST (VoiceDrift, VintageDetunesEachVoiceByItsTableEntries)
{
    VoiceRig rig (48000.0f, 16);
    rig.plainSaw();
    rig.set (ID::Portamento, 0.0f);
    for (const float amount : { 0.0f, 1.0f })
        for (int i = 0; i < 16; ++i)
        {
            auto& v = rig.voice (i);
            v.vintage.amount.setValue (amount);
            rig.settle (4800, i);
            rig.noteOn (69, 100, i);
            rig.render (4800, i);
            rig.clear();
            rig.render (2 * 8192, i);

            // (1 + b)(tuning + detune) - b x pivot note, with tuning 0
            const auto mirrored = (size_t) (15 - i);
            const double b = VintageMod::pitchScaleTable1[(size_t) i] * 0.008 * amount;
            // At amount 0 the scale b vanishes but a hundredth of the table entry remains, so the
            // voices are slightly detuned even without vintage. At amount 1 the factor is 0.06.
            const double detune = VintageMod::pitchScaleTable1[mirrored] * (0.05 * amount + 0.01);
            const double pivot = 12.0 * std::log2 (VintageMod::pivotFrequency1[(size_t) i] / 440.0) + 69.0;
            // Note 69 is 440 Hz, so this sum is directly the drift in semitones. The term b x
            // pivot makes the stretch turn about the pivot note instead of note 0.
            const double semitones = (1.0 + b) * detune - b * pivot;
            const double expected = 440.0 * std::pow (2.0, semitones / 12.0);
            const double measured = measuredFrequency (rig, expected);
            std::printf ("voice %2d vintage %.0f: drift %+.3f cents, measured %+.3f cents\n", i, amount, 100.0 * semitones,
                         cents (measured, 440.0));
            EXPECT_NEAR (cents (measured, expected), 0.0, 0.03)
                << "voice " << i << " amount " << amount << " drift " << 100.0 * semitones << " cents";
            // The same voices play again at the next amount, so each is released and rendered to
            // the end of its note first.
            rig.noteOff (69, i);
            rig.settle (9600, i);
        }
}
