/*
 * Renders whole voices and judges the sound itself: its pitch, level and stereo balance through
 * each filter model, the crossfade when the model changes, and what a voice with a closed VCA
 * writes. The rig's collected left and right output is cleared once the start of a note has
 * passed, so measurements see the steady part. The last case reads the shared buffer bank directly
 * instead.
 */
#include "tests/engine/dsp/SignalAnalysis.h"
#include "tests/engine/voice/VoiceRig.h"

#include <gtest/gtest.h>

namespace
{
namespace ID = ParameterIDs;

double noteHz (double note) { return 440.0 * std::pow (2.0, (note - 69.0) / 12.0); }

double rms (const std::vector<float>& x)
{
    double sum = 0.0;
    for (float v : x)
        sum += (double) v * v;
    return std::sqrt (sum / (double) std::max<size_t> (x.size(), 1));
}

// Subnormal floats are rejected along with infinities and NaN, since they can slow processing
// greatly. An empty buffer passes, so something must have been rendered first.
bool allFiniteAndNormal (const std::vector<float>& x)
{
    return std::all_of (x.begin(), x.end(), [] (float v) { return std::isfinite (v) && ! dsp_test::is_subnormal (v); });
}
} // namespace

TEST (VoiceSignalChain, EachFilterModelSoundsAtTheNotesPitch)
{
    const char* names[] { "4075", "4035", "4023" };
    for (int model = 0; model < 3; ++model)
        for (const int note : { 36, 57, 69, 84 })
        {
            // A new rig for each combination keeps one model's filter state and notes out of the
            // next.
            VoiceRig rig;
            rig.plainSaw();
            rig.set (ID::Portamento, 0.0f);
            rig.set (ID::VCFType, (float) model);
            rig.set (ID::VCFFreq, 4000.0f);
            // A small spread keeps both channels audible: note 84 is two octaves above 60 and pans
            // to 0.5, note 36 to -0.5.
            rig.set (ID::PanSpread, 0.25f);
            rig.settle();
            rig.noteOn (note);
            rig.render (4800);
            rig.clear();
            rig.render (2 * 8192 + 512);

            EXPECT_TRUE (allFiniteAndNormal (rig.left) && allFiniteAndNormal (rig.right)) << names[model] << " " << note;
            EXPECT_GT (rms (rig.left), 0.05) << names[model] << " " << note;
            EXPECT_GT (rms (rig.right), 0.05) << names[model] << " " << note;
            EXPECT_EQ (rms (rig.right) > rms (rig.left), note > 60) << "key-tracked pan, note " << note;
            const double f = dsp_test::measure_frequency (rig.mono(), 8192, rig.fs, noteHz (note));
            const double error = 1200.0 * std::log2 (f / noteHz (note));
            std::printf ("%s note %d: %+.3f cents, rms L %.3f R %.3f\n", names[model], note, error, rms (rig.left), rms (rig.right));
            EXPECT_NEAR (error, 0.0, 1.0) << names[model] << " note " << note;
        }
}

TEST (VoiceSignalChain, FilterTypeChangeCrossfadesWithoutAJump)
{
    VoiceRig rig;
    rig.plainSaw();
    rig.set (ID::VCFFreq, 2000.0f);
    rig.settle();
    rig.noteOn (45);
    rig.render (9600);
    rig.clear();

    rig.set (ID::VCFType, 1.0f);
    // The new type takes effect in the next sub-block, and the fade must still be running at its
    // end. The 9600 samples after it, 200 ms, are enough to finish it.
    rig.voice().renderBlock (32);
    EXPECT_TRUE (rig.voice().mixer.getCore().isCrossfading());
    rig.render (9600);
    EXPECT_FALSE (rig.voice().mixer.getCore().isCrossfading());

    // The largest step between samples stays that of a saw's reset, never a discontinuity on top.
    double largest = 0.0;
    for (size_t i = 1; i < rig.left.size(); ++i)
        largest = std::max (largest, (double) std::abs (rig.left[i] - rig.left[i - 1]));
    EXPECT_LT (largest, 2.5);
    EXPECT_TRUE (allFiniteAndNormal (rig.left));
}

TEST (VoiceSignalChain, InaudibleVoiceRendersTinyValuesWhileItsControlsRun)
{
    VoiceRig rig;
    rig.set (ID::VCO1Amp, 1.0f);
    // With neither envelope depth nor fixed gain the VCA stays shut, although VCO1 is up and the
    // note is on.
    rig.set (ID::VCAEnvDepth, 0.0f);
    rig.set (ID::VCAGain, 0.0f);
    rig.set (ID::LFOFreq, 5.0f);
    rig.set (ID::LFORetrigger, 1.0f); // the note's first sub-block is a whole one
    rig.settle();
    rig.noteOn (60);
    const double phaseBefore = rig.voice().control.getCore().getLfoPhase();
    rig.voice().renderBlock (32);

    const auto& mono = (*rig.bank)[14];
    // The silent block is zero except for two tiny values of opposite sign, at 0 and 16. Both are
    // far above the smallest normal float, about 1.2e-38, so neither is subnormal.
    EXPECT_EQ (mono[0], 5e-20f);
    EXPECT_EQ (mono[16], -1e-20f);
    for (size_t i = 1; i < 32; ++i)
    {
        if (i != 16)
        {
            EXPECT_EQ (mono[i], 0.0f) << i;
        }
    }
    // Silence must not stop the envelopes or the LFO: if they paused, a voice becoming audible
    // later would resume from outdated levels and angles.
    EXPECT_TRUE (rig.voice().control.getCore().isArActive());
    EXPECT_GT ((*rig.bank)[12][31], 0.1f) << "the AR attack runs";
    EXPECT_NE (rig.voice().control.getCore().getLfoPhase(), phaseBefore);
}
