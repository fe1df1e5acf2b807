/*
 * Checks how far velocity, key pressure, pad bend and macros move what they are routed to. Each
 * case sets its amounts through the rig, plays a note, renders until the ramps have arrived and
 * compares the result with a formula. Cutoffs are read from the mixer as octaves from the base
 * frequency, the LFO rate from the advance of its angle, and pitch from the oscillators or the
 * sound. The fixture leaves settling to the tests, since they still have parameters of their own
 * to set.
 */
#include "tests/engine/dsp/SignalAnalysis.h"
#include "engine/parameters/KV_MacroProcessorParameter.h"
#include "tests/engine/voice/VoiceRig.h"

#include <gtest/gtest.h>

namespace
{
namespace ID = ParameterIDs;

// An empty buffer gives 0, as the divisor is at least 1.
double rms (const std::vector<float>& x)
{
    double sum = 0.0;
    for (float v : x)
        sum += (double) v * v;
    return std::sqrt (sum / (double) std::max<size_t> (x.size(), 1));
}

class VoiceRouting : public ::testing::Test
{
protected:
    void SetUp() override
    {
        rig.plainSaw();
        rig.set (ID::Portamento, 0.0f);
        // With a 5 ms attack the AR envelope is at full level long before the 4800 samples, 100
        // ms, that the tests render before measuring.
        rig.set (ID::ARAttack, 0.005f);
    }

    // A held note, its envelope settled; returns the cutoff its filters took last.
    float cutoffOfNote (int midiVelocity)
    {
        rig.settle();
        rig.noteOn (60, midiVelocity);
        rig.render (4800);
        // Read before the release, because further rendering makes the filters take new cutoffs.
        const float cutoff = rig.voice().mixer.getCore().getLastCutoff();
        rig.voice().setAllNotesOff();
        rig.settle (9600);
        return cutoff;
    }

    float cutoffAfterPressure (float pressure)
    {
        rig.voice().setKeyPressure (pressure);
        rig.render (1024);
        return rig.voice().mixer.getCore().getLastCutoff();
    }

    // The LFO's rate in hertz from its angle's advance over a second.
    double lfoHertz()
    {
        double turned = 0.0;
        // 1500 sub-blocks of 32 are 48000 samples, one second at the rig's default rate.
        for (int k = 0; k < 1500; ++k)
        {
            const double before = rig.voice().control.getCore().getLfoPhase();
            rig.voice().renderBlock (32);
            double step = rig.voice().control.getCore().getLfoPhase() - before;
            // The angle fell back at the end of a cycle, so a full turn is added. This works as
            // long as 32 samples advance it by less than one turn; at 3 Hz it is about 0.0126
            // radians.
            if (step < 0.0)
                step += 2.0 * M_PI;
            turned += step;
        }
        return turned / (2.0 * M_PI);
    }

    VoiceRig rig;
};

double octaves (float f, float reference) { return std::log2 ((double) f / reference); }
} // namespace

TEST_F (VoiceRouting, VelocityMovesTheCutoffByThreeOctavesPerUnitOfAmount)
{
    rig.set (ID::VCFFreq, 1000.0f);
    rig.set (ID::VCFVelocity, 0.5f);
    // (v - 1) x amount x 3 octaves, v = 2 x MIDI velocity / 127
    struct Case { int midi; };
    for (const auto c : { Case { 127 }, Case { 1 }, Case { 100 } })
    {
        const double v = 2.0 * c.midi / 127.0;
        // Velocity 127 gives v = 2 and +1.5 octaves, 2828 Hz; velocity 1 gives almost -1.5. The
        // neutral point is v = 1, between MIDI 63 and 64.
        EXPECT_NEAR (octaves (cutoffOfNote (c.midi), 1000.0f), (v - 1.0) * 0.5 * 3.0, 0.01) << c.midi;
    }
}

TEST_F (VoiceRouting, VelocityScalesTheEnvelopesCutoffDepth)
{
    rig.set (ID::VCFFreq, 100.0f);
    rig.set (ID::VCFEnvModSource, 0.0f); // AR, sustaining at full level
    rig.set (ID::VCFEnvModVelocity, 0.2f);
    // (depth 0 + (v - 1) x amount x 2.5) x 7.5 octaves
    for (const int midi : { 127, 64, 20 })
    {
        const double v = 2.0 * midi / 127.0;
        // Velocity 127 opens the filter by 0.2 x 2.5 x 7.5 = 3.75 octaves. Velocity 20 closes it
        // by 2.57, just short of the lower bound of 2.64 octaves, which is 16 Hz.
        const double expected = std::clamp ((v - 1.0) * 0.2 * 2.5 * 7.5, std::log2 (16.0 / 100.0), 10.0);
        EXPECT_NEAR (octaves (cutoffOfNote (midi), 100.0f), expected, 0.02) << midi;
    }
}

TEST_F (VoiceRouting, VelocityScalesTheVcaBySquaredVelocity)
{
    rig.set (ID::VCAVelocity, 0.5f);
    std::vector<double> levels;
    for (const int midi : { 127, 64 })
    {
        rig.settle();
        rig.noteOn (48, midi);
        rig.render (4800);
        rig.clear();
        rig.render (4800);
        levels.push_back (rms (rig.left));
        rig.voice().setAllNotesOff();
        rig.settle (9600);
    }
    // (v^2 - 1) x sensitivity + 1
    const auto gain = [] (int midi) { const double v = 2.0 * midi / 127.0; return (v * v - 1.0) * 0.5 + 1.0; };
    // Comparing two levels cancels the saw's own loudness. The gains are (4 - 1) x 0.5 + 1 = 2.5
    // for 127 and about 1.008 for 64, a ratio of 2.48.
    EXPECT_NEAR (levels[0] / levels[1], gain (127) / gain (64), 0.01);
}

TEST_F (VoiceRouting, PressureRaisesTheCutoffAndAZeroAmountLetsItGo)
{
    rig.set (ID::VCFFreq, 500.0f);
    // At full pressure this amounts to 7.5 x 0.2 = 1.5 octaves, from 500 to 1414 Hz.
    rig.set (ID::VCFAftertouchAmount, 0.2f);
    rig.settle();
    rig.noteOn (60, 64);
    rig.render (4800);
    // 7.5 x amount x pressure octaves
    for (const float p : { 0.0f, 0.5f, 1.0f })
        EXPECT_NEAR (octaves (cutoffAfterPressure (p), 500.0f), 7.5 * 0.2 * p, 0.01) << p;

    // The pressure is still 1.0 from the last case, so the cutoff can only return to 500 Hz if
    // changing the amount clears what the pressure had added.
    rig.set (ID::VCFAftertouchAmount, 0.0f);
    rig.render (1024);
    EXPECT_NEAR (rig.voice().mixer.getCore().getLastCutoff(), 500.0f, 1.0f) << "the amount's setter removes the term";
    EXPECT_NEAR (cutoffAfterPressure (0.3f), 500.0f, 1.0f) << "a zero amount skips the destination";
}

TEST_F (VoiceRouting, PressureSpeedsUpTheLfo)
{
    rig.set (ID::LFOFreq, 1.0f);
    rig.set (ID::LFOAftertouchAmount, 0.5f);
    rig.render (4800);
    // "LFOFreq" + pressure x min(0.2 x 100^amount, 20): no pressure, no change
    struct Case { float pressure; double hertz; };
    // The amount 0.5 gives 0.2 x 100^0.5 = 2 Hz at full pressure, on top of the base rate of 1 Hz.
    for (const auto c : { Case { 1.0f, 3.0 }, Case { 0.5f, 2.0 }, Case { 0.0f, 1.0 } })
    {
        rig.voice().setKeyPressure (c.pressure);
        rig.render (512);
        const double hertz = lfoHertz();
        std::printf ("LFO at pressure %.1f: %.4f Hz (expected %.2f)\n", c.pressure, hertz, c.hertz);
        EXPECT_NEAR (hertz, c.hertz, 0.01) << c.pressure;
    }
    EXPECT_EQ (rig.voice().lastPressure, 0.0f);
}

TEST_F (VoiceRouting, PressureBendsVco2By36SemitonesPerUnitOfAmount)
{
    // VCO1 is silenced so that the measured frequency is VCO2's alone.
    rig.set (ID::VCO1Amp, 0.0f);
    rig.set (ID::VCO2Amp, 1.0f);
    // One 36th of the 36-semitone span is a single semitone, so note 57 at 220 Hz should sound at
    // 233.08 Hz.
    rig.set (ID::VCO2FreqAftertouchAmount, 1.0f / 36.0f);
    rig.settle();
    rig.noteOn (57);
    rig.voice().setKeyPressure (1.0f);
    rig.render (4800);
    rig.clear();
    rig.render (2 * 8192);
    const double expected = 220.0 * std::pow (2.0, 1.0 / 12.0);
    const double f = dsp_test::measure_frequency (rig.mono(), 8192, rig.fs, expected);
    EXPECT_NEAR (1200.0 * std::log2 (f / expected), 0.0, 1.0);
}

TEST_F (VoiceRouting, PressureAddsToThePadBend)
{
    rig.set (ID::BendRange, 2.0f);
    rig.set (ID::PPCBendAftertouchAmount, 0.5f);
    rig.set (ID::PPCBendAmount, 0.25f);
    rig.settle();
    rig.noteOn (60);
    rig.voice().setKeyPressure (1.0f);
    rig.render (4800);
    // (pad + pressure x amount) x range semitones, reached after the 20 ms bend glide
    EXPECT_FLOAT_EQ (rig.voice().getBend().getTarget(), 1.5f);
    EXPECT_DOUBLE_EQ (rig.voice().getBend().getCurrent(), 1.5);
    // The bend counts 5461 units per semitone, unlike the 5461.3335 of the notes, and rounds
    // halves up: 1.5 x 5461 = 8191.5 becomes 8192.
    EXPECT_EQ (rig.voice().getVco1Pitch() - (int32_t) (60.0f * 5461.3335f), (int32_t) std::floor (1.5f * 5461.0f + 0.5f));
}

TEST_F (VoiceRouting, BendGlidesInTwentyMilliseconds)
{
    rig.set (ID::BendRange, 12.0f);
    rig.settle();
    rig.noteOn (60);
    rig.render (512);
    rig.set (ID::PPCBendAmount, 1.0f);
    rig.render (480, 0, 32); // 10 ms
    // 480 samples are half of the 20 ms, so about half of the 12 semitones. The next 512 bring the
    // total to 992, past the 960 the glide needs.
    EXPECT_NEAR (rig.voice().getBend().getCurrent(), 6.0, 0.5);
    rig.render (512, 0, 32);
    EXPECT_DOUBLE_EQ (rig.voice().getBend().getCurrent(), 12.0);
}

TEST_F (VoiceRouting, VelocityAndPressureDriveTheMacrosOfThisVoice)
{
    // Macro 1 mapped onto the voice's own "Portamento" with amount 0.5: its offset is
    // (macro value + pressure x pressure amount + velocity term x velocity amount) x 0.5.
    auto& macro = *dynamic_cast<KV_MacroProcessorParameter*> (rig.tree().getParameter (ID::Macro1));
    juce::ValueTree mapping ("Mapping");
    mapping.setProperty ("id", ID::Portamento, nullptr);
    mapping.setProperty ("amount", 0, nullptr);
    macro.getMappingTree().appendChild (mapping, nullptr);
    macro.setMappingAmount (ID::Portamento, 0.5f);
    rig.set (ID::Macro1Velocity, 1.0f);
    rig.set (ID::Macro1AftertouchAmount, 0.5f);
    rig.settle();

    const auto followers = rig.registry.getParameters (ID::Portamento);
    // Exactly one follower is expected, the Portamento of this rig's only voice.
    ASSERT_EQ (followers.size(), 1u);
    const auto offset = [&] { return dynamic_cast<RampedParameter*> (followers[0])->getMacroOffset(); };

    rig.noteOn (60, 127); // velocity term 2 x 0.5 = 1
    // No block is rendered between the note and this reading, nor after the pressure below, so
    // noteOn and setKeyPressure must update the macro offsets themselves.
    EXPECT_FLOAT_EQ (offset(), 1.0f * 0.5f);
    rig.voice().setKeyPressure (0.6f);
    // (0.3 + 1.0) x 0.5 = 0.65; without the velocity part 0.15 is left.
    EXPECT_FLOAT_EQ (offset(), (0.6f * 0.5f + 1.0f) * 0.5f);
    rig.set (ID::Macro1Velocity, 0.0f);
    rig.render (256);
    EXPECT_FLOAT_EQ (offset(), 0.6f * 0.5f * 0.5f) << "a zero velocity amount drops the velocity part";
}
