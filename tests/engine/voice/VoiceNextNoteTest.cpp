#include "tests/engine/voice/SynthTestRig.h"
#include "tests/engine/voice/VoiceRig.h"

#include <gtest/gtest.h>

#include <algorithm>

// The first note after a patch change that moved the high-pass while the voice rested must
// start at its steady level, whatever the filter model.
namespace
{
namespace ID = ParameterIDs;

double peakOf (const std::vector<float>& x, size_t from, size_t to)
{
    double peak = 0.0;
    for (size_t i = from; i < std::min (to, x.size()); ++i)
        peak = std::max (peak, (double) std::abs (x[i]));
    return peak;
}

// A voice that played a note with one high-pass cutoff, rested, and met another.
struct NextNoteScene
{
    // Plays and releases a note; with no VCA gain the voice then falls silent and rests.
    void playAndRelease (int model, float hpfBefore, float vcfBefore, float vcaGain = 0.0f)
    {
        rig.plainSaw();
        rig.set (ID::VCAGain, vcaGain);
        rig.set (ID::Portamento, 0.0f);
        rig.set (ID::VCFType, (float) model);
        rig.set (ID::VCFFreq, vcfBefore);
        rig.set (ID::VCFResonance, 0.6f);
        rig.set (ID::ARAttack, 0.001f);
        rig.set (ID::ARRelease, 0.05f);
        rig.set (ID::HPFCutoff, hpfBefore);
        rig.settle();
        rig.noteOn (45);
        rig.render (9600);
        rig.noteOff (45);
        rig.render (9600);
    }

    // New cutoffs while the voice rests, from a patch or turned by hand (their ramps run at rest).
    void changeAtRest (float hpfAfter, float vcfAfter, bool byPatch)
    {
        rig.set (ID::HPFCutoff, hpfAfter);
        rig.set (ID::VCFFreq, vcfAfter);
        if (byPatch)
            rig.voice().patchChanged (nullptr);
        rig.render (4800);
        rig.clear();
    }

    // Peak of the first 20 ms of the next note over the peak of its steady state.
    double nextNoteRatio (int note)
    {
        rig.noteOn (note);
        rig.render ((long) (0.6 * rig.fs));
        const auto first = (size_t) (0.02 * rig.fs);
        const double onset = peakOf (rig.left, 0, first);
        const double steady = peakOf (rig.left, (size_t) (0.4 * rig.fs), rig.left.size());
        EXPECT_GT (steady, 0.05);
        return onset / steady;
    }

    VoiceRig rig;
};
} // namespace

TEST (VoiceNextNote, CutoffsMovedAtRestStartAtTheSteadyLevel)
{
    const char* names[] { "4075", "4035", "4023" };
    struct Case { float hpfBefore, hpfAfter, vcfBefore, vcfAfter; bool byPatch; };
    const Case cases[] { { 80, 16, 3000, 3000, true },  { 16, 80, 3000, 3000, true },   { 400, 16, 3000, 3000, true },
                         { 16, 400, 3000, 3000, true }, { 40, 16, 3000, 3000, true },   { 200, 30, 3000, 3000, true },
                         { 80, 80, 3000, 3000, true },  { 80, 16, 300, 8000, true },    { 16, 16, 8000, 300, true },
                         { 80, 16, 3000, 3000, false }, { 400, 16, 3000, 3000, false } };
    for (int model = 0; model < 3; ++model)
        for (const auto c : cases)
            for (const int note : { 45, 57 })
            {
                NextNoteScene scene;
                scene.playAndRelease (model, c.hpfBefore, c.vcfBefore);
                ASSERT_FALSE (scene.rig.voice().isActive) << "the released voice never rested";
                scene.changeAtRest (c.hpfAfter, c.vcfAfter, c.byPatch);
                const double ratio = scene.nextNoteRatio (note);
                const char* how = c.byPatch ? "patch" : "by hand";
                std::printf ("%s HPF %g -> %g Hz, VCF %g -> %g Hz (%s), note %d: first 20 ms peak %.3f x steady\n",
                             names[model], c.hpfBefore, c.hpfAfter, c.vcfBefore, c.vcfAfter, how, note, ratio);
                EXPECT_LT (ratio, 1.5) << names[model] << " HPF " << c.hpfBefore << " -> " << c.hpfAfter << " VCF "
                                       << c.vcfBefore << " -> " << c.vcfAfter << " " << how << " note " << note;
            }
}

TEST (VoiceNextNote, VoicesThatDidNotRunTheirFiltersStartAtTheSteadyLevel)
{
    for (int model = 0; model < 3; ++model)
    {
        {
            // A glide keeps the released, silent voice active.
            NextNoteScene scene;
            auto& rig = scene.rig;
            scene.playAndRelease (model, 400.0f, 3000.0f);
            rig.set (ID::Portamento, 4.0f);
            rig.noteOn (45);
            rig.render (4800);
            rig.noteOn (69); // the same voice glides up
            rig.render (4800);
            rig.noteOff (69);
            rig.render (9600);
            ASSERT_TRUE (rig.voice().isActive);
            scene.changeAtRest (16.0f, 3000.0f, false);
            rig.set (ID::Portamento, 0.0f);
            const double ratio = scene.nextNoteRatio (45);
            std::printf ("model %d, HPF 400 -> 16 Hz on a silent active voice: first 20 ms peak %.3f x steady\n", model, ratio);
            EXPECT_LT (ratio, 1.5) << "silent active voice, model " << model;
        }
        {
            // A drone with VCA gain sounds on after its release until a patch puts it to rest.
            NextNoteScene scene;
            scene.playAndRelease (model, 400.0f, 3000.0f, 0.5f);
            ASSERT_TRUE (scene.rig.voice().isActive);
            scene.changeAtRest (16.0f, 3000.0f, true);
            ASSERT_FALSE (scene.rig.voice().isActive);
            const double ratio = scene.nextNoteRatio (45);
            std::printf ("model %d, HPF 400 -> 16 Hz on a drone put to rest: first 20 ms peak %.3f x steady\n", model, ratio);
            EXPECT_LT (ratio, 1.5) << "drone put to rest, model " << model;
        }
    }
}

// The same through the synthesiser: a Poly chord, released to rest, a patch that moves the
// high-pass, and the chord again.
using VoiceNextChord = SynthTestRig;

TEST_F (VoiceNextChord, ChordAfterAPatchThatMovedTheHighPassStartsAtTheSteadyLevel)
{
    struct Case { int model; float before, after; };
    for (const auto c : { Case { 0, 80, 16 }, Case { 1, 80, 16 }, Case { 2, 80, 16 }, Case { 1, 16, 80 }, Case { 1, 400, 16 } })
    {
        prepare (3);
        h.set (ID::VCFType, (float) c.model);
        h.set (ID::VCFFreq, 3000.0f);
        h.set (ID::VCFResonance, 0.6f);
        h.set (ID::ARRelease, 0.05f);
        h.set (ID::HPFCutoff, c.before);
        h.render (4800);
        play ({ on (45), on (52), on (57) }, 9600);
        play ({ off (45), off (52), off (57) }, 9600);
        ASSERT_EQ (activeVoices(), 0);

        h.set (ID::HPFCutoff, c.after);
        for (int i = 0; i < SynthRenderHarness::voiceCount; ++i)
            h.voice (i).voice.patchChanged (nullptr);
        h.render (512);

        const auto audio = play ({ on (45), on (52), on (57) }, (int) (0.6 * fs));
        const double onset = audio.getMagnitude (0, (int) (0.02 * fs));
        const double steady = audio.getMagnitude (0, (int) (0.4 * fs), (int) (0.2 * fs));
        std::printf ("chord, model %d, HPF %g -> %g Hz: first 20 ms peak %.3f x steady (%.3f)\n", c.model, c.before,
                     c.after, onset / steady, steady);
        ASSERT_GT (steady, 0.05);
        EXPECT_LT (onset / steady, 1.5) << "model " << c.model << " HPF " << c.before << " -> " << c.after;
        play ({ off (45), off (52), off (57) }, 9600);
    }
}
