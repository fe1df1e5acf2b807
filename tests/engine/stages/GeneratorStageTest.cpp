#include "engine/parameters/ParameterIDs.h"
#include "tests/engine/dsp/SignalAnalysis.h"
#include "tests/engine/voice/VoiceRig.h"

#include <gtest/gtest.h>

namespace
{
namespace ID = ParameterIDs;
using dsp_test::measure_frequency;
using dsp_test::tone_phasor;

constexpr int saw1 = 2, pulse1 = 3, pulse2 = 5, subSaw = 6;
constexpr double span = 8192; // oscillator samples per measured span

double noteHz (double note) { return 440.0 * std::pow (2.0, (note - 69.0) / 12.0); }

// A voice whose generator slots are kept: the LFO restarts at each note and its half cycle
// lies seconds away, so no captured sub-block is cut.
struct GeneratorRig : VoiceRig
{
    GeneratorRig (int voiceIndex = 0) : VoiceRig (48000.0f, voiceIndex + 1), index (voiceIndex)
    {
        set (ID::LFORetrigger, 1.0f);
        set (ID::Portamento, 0.0f);
    }

    // Settles, plays a note and keeps the generator's slots of samples voice samples.
    void play (double note, long samples = 12000)
    {
        settle (4800, index);
        noteOn ((int) note, 64, index);
        render (4800, index); // attack and parameter ramps
        clear();
        renderCapturing (samples, index);
    }

    MorvexVoice& v() { return voice (index); }

    const int index;
};

// Renders a held note and returns the generator's slots at 2 fs after the envelope settled.
class Generator : public ::testing::Test
{
protected:
    void play (double note, long samples = 12000) { voice.play (note, samples); }

    double frequencyOf (int slot, double expected) const
    {
        return measure_frequency (voice.slots[(size_t) slot], (size_t) span, 2.0 * voice.fs, expected);
    }

    GeneratorRig voice;
};

double semitonesBetween (double f, double reference) { return 12.0 * std::log2 (f / reference); }

// Width of the narrower part of a pulse cycle: the share of samples below the middle of its
// two levels, over whole cycles of the note.
double narrowerPart (const std::vector<double>& x, double note, double sampleRate)
{
    const double period = sampleRate / noteHz (note);
    const auto n = (size_t) (std::floor ((double) x.size() / period) * period);
    const auto [lo, hi] = std::minmax_element (x.begin(), x.begin() + (long) n);
    const double mid = 0.5 * (*lo + *hi);
    const double low = (double) std::count_if (x.begin(), x.begin() + (long) n, [mid] (double s) { return s < mid; }) / (double) n;
    return std::min (low, 1.0 - low);
}
} // namespace

TEST_F (Generator, KeyboardPitchSetsVco1AndVco2)
{
    voice.set (ID::VCO2FreqCoarse, 7.0f);
    play (57.0);
    EXPECT_NEAR (semitonesBetween (frequencyOf (saw1, noteHz (57)), noteHz (57)), 0.0, 0.02);
    EXPECT_NEAR (semitonesBetween (frequencyOf (pulse2, noteHz (64)), noteHz (57)), 7.0, 0.02);
}

TEST_F (Generator, SubOscillatorSitsOctavesBelowKeyboardIgnoringVco1)
{
    struct Case { float coarse; double octaves; };
    for (const auto c : { Case { -12.0f, 1.0 }, Case { -24.0f, 2.0 } })
    {
        GeneratorRig v;
        v.set (ID::SubOscFreqCoarse, c.coarse);
        v.set (ID::SubOscAmp, 1.0f);                 // heard, so rendered
        v.set (ID::VCO1FreqCoarse, 5.0f);            // tuning
        v.set (ID::VCO1FreqFine, 0.5f);
        v.set (ID::VCO1FmLfoDepth, 0.7f);            // FM
        v.set (ID::VCO1FmEnvDepth, 0.3f);
        v.set (ID::VCOLfoMode, 1.0f);                // LFO mode
        v.play (64.0);
        const double expected = noteHz (64) / std::pow (2.0, c.octaves);
        const double f = measure_frequency (v.slots[subSaw], (size_t) span, 2.0 * v.fs, expected);
        EXPECT_NEAR (semitonesBetween (f, noteHz (64)), -12.0 * c.octaves, 0.02) << "coarse " << c.coarse;
    }
}

TEST_F (Generator, LfoModeRunsVco1AtItsTuningAlone)
{
    voice.set (ID::VCOLfoMode, 1.0f);
    voice.set (ID::VCO1FreqCoarse, 36.0f); // three octaves above MIDI note 0
    const double expected = noteHz (36.0);
    for (double note : { 48.0, 72.0 })
    {
        play (note, 60000);
        const double f = measure_frequency (voice.slots[saw1], 32768, 2.0 * voice.fs, expected);
        EXPECT_NEAR (semitonesBetween (f, expected), 0.0, 0.05) << "note " << note;
    }
}

TEST_F (Generator, EnvelopeFmRaisesEachVcoByItsScale)
{
    // Depth 12/90 of the 90-semitone envelope scale: one octave at sustain 1.
    for (int vco = 0; vco < 2; ++vco)
    {
        GeneratorRig v;
        v.set (vco == 0 ? ID::VCO1FmEnvDepth : ID::VCO2FmEnvDepth, 12.0f / 90.0f);
        v.play (48.0);
        const int slot = vco == 0 ? saw1 : pulse2;
        const double f = measure_frequency (v.slots[(size_t) slot], (size_t) span, 2.0 * v.fs, noteHz (60));
        EXPECT_NEAR (semitonesBetween (f, noteHz (48)), 12.0, 0.1) << "VCO" << vco + 1;
    }
}

TEST_F (Generator, HardSyncLocksVco2ToVco1Period)
{
    // VCO2 a fifth and a bit above VCO1: only with sync does VCO1's fundamental appear in it.
    auto fundamentalShare = [] (bool sync)
    {
        GeneratorRig v;
        v.set (ID::VCO2FreqCoarse, 7.3f);
        v.set (ID::VCOSync, sync ? 1.0f : 0.0f);
        v.play (45.0);
        const auto& x = v.slots[pulse2];
        const double atMaster = std::abs (tone_phasor (x.data(), x.size(), 2.0 * v.fs, noteHz (45)));
        const double atSlave = std::abs (tone_phasor (x.data(), x.size(), 2.0 * v.fs, noteHz (52.3)));
        return dsp_test::to_db (atMaster / atSlave);
    };
    const double free = fundamentalShare (false);
    const double synced = fundamentalShare (true);
    std::printf ("VCO1 fundamental in VCO2, re VCO2's own: free %.1f dB, synced %.1f dB\n", free, synced);
    EXPECT_LT (free, -40.0);
    EXPECT_GT (synced, -12.0);
}

TEST_F (Generator, PulseWidthParameterEndsGiveTheirWidths)
{
    struct Case { float parameter; double width; };
    for (const auto c : { Case { 0.0f, 0.499 }, Case { 0.2f, 0.3 }, Case { 0.45f, 0.05 } })
    {
        GeneratorRig v;
        v.set (ID::VCO1PulseWidth, c.parameter);
        v.play (36.0);
        EXPECT_NEAR (narrowerPart (v.slots[pulse1], 36.0, 2.0 * v.fs), c.width, 0.01) << "parameter " << c.parameter;
    }
}

TEST_F (Generator, PwmFromEnvelopeNarrowsThePulseAndIsClamped)
{
    // Scale -0.8 per unit depth from the ADSR: depth 0.25 at sustain 1 takes 0.499 to 0.3,
    // depth 1 would go below 0.01 and stops there.
    struct Case { float depth; double width; };
    for (const auto c : { Case { 0.25f, 0.299 }, Case { 1.0f, 0.01 } })
    {
        GeneratorRig v;
        v.set (ID::VCO1PulseWidth, 0.001f);
        v.set (ID::VCO1PulseWidthModDepth, c.depth);
        v.play (36.0);
        EXPECT_NEAR (narrowerPart (v.slots[pulse1], 36.0, 2.0 * v.fs), c.width, 0.01) << "depth " << c.depth;
    }
}

TEST_F (Generator, PerSampleFormWithZeroMixEqualsBlockForm)
{
    for (bool sync : { false, true })
    {
        GeneratorRig perSample, block;
        for (auto* v : { &perSample, &block })
        {
            v->set (ID::VCO2FreqCoarse, 5.0f);
            v->set (ID::VCOSync, sync ? 1.0f : 0.0f);
            v->set (ID::VCO2FmLfoShape, 0.0f); // the sample-and-hold mix
        }
        perSample.set (ID::VCO2FmLfoDepth, 0.8f); // levels stay 0, so the mix is 0
        for (auto* v : { &perSample, &block })
            v->play (50.0, 6000);
        ASSERT_TRUE (perSample.v().generator.rendersPerSample());
        ASSERT_FALSE (block.v().generator.rendersPerSample());
        for (int s : { 2, 3, 5, 6, 7, 8 })
            EXPECT_EQ (perSample.slots[(size_t) s], block.slots[(size_t) s]) << "slot " << s << (sync ? " with sync" : "");
    }
}

TEST_F (Generator, SampleHoldMixModulatesVco2SampleBySample)
{
    // The mix of VCO1's saw at level 1 sweeps VCO2 by up to 19 semitones within each VCO1 cycle.
    GeneratorRig modulated, plain;
    for (auto* v : { &modulated, &plain })
    {
        v->set (ID::VCO2FreqCoarse, 7.3f);
        v->set (ID::VCO2FmLfoShape, 0.0f);
        v->set (ID::SHSource1, 1.0f);
        v->set (ID::SHLevel1, 1.0f);
    }
    modulated.set (ID::VCO2FmLfoDepth, 0.5f);
    for (auto* v : { &modulated, &plain })
        v->play (40.0);
    // Without FM VCO2 holds its pitch: no energy at VCO1's frequency. With FM, VCO2 is swept
    // once per VCO1 cycle, so its spectrum gains lines spaced by VCO1's frequency.
    const auto& m = modulated.slots[pulse2];
    const auto& p = plain.slots[pulse2];
    const double fs2 = 2.0 * modulated.fs;
    const double sidebandModulated = std::abs (tone_phasor (m.data(), m.size(), fs2, noteHz (40)));
    const double sidebandPlain = std::abs (tone_phasor (p.data(), p.size(), fs2, noteHz (40)));
    EXPECT_GT (dsp_test::to_db (sidebandModulated / std::max (sidebandPlain, 1e-9)), 20.0);
}

TEST_F (Generator, VintageDetunesByTheVoicesDrift)
{
    // Voice 4 at amount 1: VCO1 moves by C1 - B1 * A1 semitones against amount 0.
    auto vco1At = [] (float amount)
    {
        GeneratorRig v (4);
        v.v().vintage.amount.setValue (amount);
        v.play (60.0, 40000);
        return measure_frequency (v.slots[saw1], 8192, 2.0 * v.fs, noteHz (60));
    };
    const double b = -0.365428 * 0.008;
    const double pivot = 12.0 * std::log2 (50.0 / 440.0) + 69.0;
    const double expected = 0.330965 * 0.06 - b * pivot - 0.330965 * 0.01;
    EXPECT_NEAR (semitonesBetween (vco1At (1.0f), vco1At (0.0f)), expected, 0.005);
}

TEST_F (Generator, ReferenceTuningMovesPitchAtTheNextPitchUpdate)
{
    voice.set (ID::GlobalA440, 430.0f);
    play (69.0, 40000);
    // The note was written after the change, so both VCOs follow the new reference.
    const double f = measure_frequency (voice.slots[saw1], 32768, 2.0 * voice.fs, 430.0);
    EXPECT_NEAR (f, 430.0, 0.1);
}
