/*
 * Checks the timing, curves and section changes of two envelope generators. AdsrRC is set through
 * setters and rendered in blocks by RcRender, which logs samples and sections for the tests to
 * index afterwards. AdsrLin is set through its public fields and advanced by one step() per
 * sample, mostly at 1 kHz so that milliseconds equal samples. The tests steer both with note_on
 * and note_off and compare the sections and values with counts worked out from the times.
 */
#include "engine/dsp/AdsrLin.h"
#include "engine/dsp/AdsrRC.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// Rejects NaN, infinities and nonzero values too small for a normal float; exact zero passes.
bool isCleanNumber (float v) { return std::isfinite (v) && (v == 0.0f || std::abs (v) >= 1.17549435e-38f); }

/** Renders an AdsrRC in blocks and keeps every sample with its section. */
struct RcRender
{
    explicit RcRender (float fs) { env.set_sample_freq (fs); }

    // Starts a note with the attack and decay in seconds and the sustain level given.
    void noteOn (float attackSeconds, float decaySeconds, float sustainLevel)
    {
        env.set_attack_time (attackSeconds);
        env.set_decay_time (decaySeconds);
        env.set_sustain_level (sustainLevel);
        env.note_on();
    }

    // Appends to the earlier output, so successive calls form one continuous record. The section
    // is logged once per block, after its last sample, so sections and samples_ share an index
    // only if every call so far used a block of 1.
    void render (long samples, long block = 64)
    {
        std::vector<float> out ((size_t) block);
        for (long done = 0; done < samples; done += block)
        {
            // The last block may be shorter: 882 samples in blocks of 64 make 13 full blocks and
            // one of 50.
            const long n = std::min (block, samples - done);
            env.process_block (out.data(), n);
            for (long i = 0; i < n; ++i)
            {
                EXPECT_TRUE (isCleanNumber (out[(size_t) i]));
                samples_.push_back (out[(size_t) i]);
            }
            sections.push_back (env.get_section());
        }
    }

    long firstIndexAtOrAbove (float level) const
    {
        for (size_t i = 0; i < samples_.size(); ++i)
            if (samples_[i] >= level)
                return (long) i;
        return -1;
    }

    dsp::AdsrRC env;
    std::vector<float> samples_;
    std::vector<uint32_t> sections;
};

struct AttackCase
{
    float fs;
    float seconds;
};

class AdsrRCAttack : public testing::TestWithParam<AttackCase> {};

// The distance to the target 1.5 shrinks from 1.5 to 0.5 over the attack, a factor of 1/3, which
// makes the factor at half time 1 / sqrt 3.
TEST_P (AdsrRCAttack, ReachesOneAfterTheAttackTimeThenDecays)
{
    const auto c = GetParam();
    RcRender r (c.fs);
    r.env.set_attack_time (c.seconds);
    r.env.note_on();
    // Rounded up because the level is reached on a whole sample: 0.005 s at 44100 Hz is 220.5
    // samples, so 221.
    const long expected = (long) std::ceil (c.seconds * c.fs);
    r.render (expected + 1000, 1); // one sample per block exposes the section at each sample

    // The curve aims at 1.5 and is cut on reaching 1: the peak lands on the planned sample.
    long peak = 0;
    for (size_t i = 1; i < r.samples_.size(); ++i)
        if (r.samples_[i] > r.samples_[(size_t) peak])
            peak = (long) i;
    EXPECT_NEAR ((double) peak, (double) expected, 1.0);
    EXPECT_NEAR (r.samples_[(size_t) peak], 1.0f, 2e-3f);
    // The entry at an index is the section after that sample. Looking at expected - 2 and expected
    // + 1 leaves room for the one-sample tolerance of the peak.
    EXPECT_EQ (r.sections[(size_t) expected - 2], (uint32_t) dsp::AdsrRC::attack);
    EXPECT_EQ (r.sections[(size_t) expected + 1], (uint32_t) dsp::AdsrRC::decay);
    // Exponential towards 1.5: at half the time 1.5 - 1.5 / sqrt 3 (0.634), not 0.5.
    EXPECT_NEAR (r.samples_[(size_t) expected / 2], 0.634f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P (Cases, AdsrRCAttack, testing::Values (
    AttackCase { 44100.0f, 0.005f }, AttackCase { 48000.0f, 0.1f }, AttackCase { 96000.0f, 0.02f }));

TEST (AdsrRC, DecaysToTheSustainLevelAndHoldsItUntilNoteOff)
{
    RcRender r (48000.0f);
    r.noteOn (0.001f, 0.05f, 0.6f);
    r.render (48000);
    EXPECT_EQ (r.env.get_section(), (uint32_t) dsp::AdsrRC::sustain);
    EXPECT_NEAR (r.env.get_value(), 0.6f, 0.01f);
    // The decay closes 99 % of the way within its time.
    const float atDecayEnd = r.samples_[(size_t) (48 + 2400)];
    // 48 attack samples and 2400 decay samples have passed. The decay covers 0.4, from 1 to 0.6,
    // so 1 % of it is 0.004 and the bound of 0.0044 leaves a little room.
    EXPECT_NEAR (atDecayEnd, 0.6f, 0.4f * 0.011f);
    // Exact equality is meant: a held sustain must not creep, not even by a rounding step.
    EXPECT_EQ (r.samples_.back(), r.samples_[r.samples_.size() - 1000]);
}

TEST (AdsrRC, ReleaseEndsInExactZerosAndIdle)
{
    RcRender r (44100.0f);
    r.env.set_release_time (0.02f);
    r.env.note_on();
    r.render (4410);
    r.env.note_off();
    EXPECT_EQ (r.env.get_section(), (uint32_t) dsp::AdsrRC::release);
    const float from = r.env.get_value();
    // 882 samples are exactly the release time of 0.02 s at 44100 Hz.
    r.render (882);
    // Within 1 % of the start distance after the release time.
    EXPECT_LT (r.samples_.back(), from * 0.011f);
    // The release goes on past its nominal time, so this gives it another 0.1 s to reach idle. The
    // last 1000 samples must then be true zeros, not merely small values.
    r.render (4410);
    EXPECT_EQ (r.env.get_section(), (uint32_t) dsp::AdsrRC::idle);
    EXPECT_EQ (r.env.get_value(), 0.0f);
    for (size_t i = r.samples_.size() - 1000; i < r.samples_.size(); ++i)
        ASSERT_EQ (r.samples_[i], 0.0f);
}

TEST (AdsrRC, NoteOffWhileIdleOrReleasingChangesNothing)
{
    RcRender r (44100.0f);
    r.env.note_off();
    EXPECT_EQ (r.env.get_section(), (uint32_t) dsp::AdsrRC::idle);

    r.env.note_on();
    r.render (4410);
    r.env.note_off();
    r.render (100);
    const float before = r.env.get_value();
    // A second note_off must not restart the release from the present level; section and value
    // stay as they were.
    r.env.note_off();
    EXPECT_EQ (r.env.get_section(), (uint32_t) dsp::AdsrRC::release);
    EXPECT_EQ (r.env.get_value(), before);
    r.render (2);
    EXPECT_LT (r.samples_.back(), before); // still falling along the same curve
}

TEST (AdsrRC, RetriggerAboveNinetyFivePercentSkipsTheAttack)
{
    RcRender r (48000.0f);
    r.noteOn (0.001f, 1.0f, 0.5f);
    // 48 samples finish the attack and 200 more are a small part of the one-second decay, so the
    // level is still above 0.95 when the note is retriggered.
    r.render (48 + 200, 1);
    ASSERT_EQ (r.env.get_section(), (uint32_t) dsp::AdsrRC::decay);
    const float level = r.env.get_value();
    ASSERT_GT (level, 0.95f);

    r.env.note_on();
    EXPECT_EQ (r.env.get_section(), (uint32_t) dsp::AdsrRC::decay);
    // With the attack skipped the level can only go on falling. The 1e-6 in the check allows for
    // rounding.
    r.render (2000, 1);
    for (size_t i = r.samples_.size() - 2000; i < r.samples_.size(); ++i)
        ASSERT_LE (r.samples_[i], level + 1e-6f);
}

TEST (AdsrRC, ADecayTimeChangedWhileDecayingRestartsItsTiming)
{
    RcRender r (48000.0f);
    r.noteOn (0.001f, 1.0f, 0.2f);
    r.render (48 + 4800, 1);
    ASSERT_EQ (r.env.get_section(), (uint32_t) dsp::AdsrRC::decay);

    r.env.set_decay_time (0.01f); // 480 samples from here
    r.render (600, 1);
    // Stays -1 if sustain is never reached, which fails the comparison below. The index counts
    // from the first sample after the change, so the 480th sample has index 479.
    long sustainAt = -1;
    for (size_t i = r.sections.size() - 600; i < r.sections.size(); ++i)
        if (r.sections[i] == dsp::AdsrRC::sustain)
        {
            sustainAt = (long) (i - (r.sections.size() - 600));
            break;
        }
    EXPECT_EQ (sustainAt, 479); // after floor(0.01 x 48000 + 0.5) samples
}

TEST (AdsrRC, ASustainLevelChangedDuringAHeldSustainGlidesAlongTheDecay)
{
    RcRender r (48000.0f);
    r.noteOn (0.001f, 0.05f, 0.8f);
    r.render (24000);
    ASSERT_EQ (r.env.get_section(), (uint32_t) dsp::AdsrRC::sustain);

    // Moving the level under a held sustain sends the envelope back to decay, which then takes its
    // full 2400 samples (0.05 s) to the new level. The 10 extra samples let the section switch
    // back to sustain.
    r.env.set_sustain_level (0.3f);
    EXPECT_EQ (r.env.get_section(), (uint32_t) dsp::AdsrRC::decay);
    r.render (2400 + 10, 1);
    EXPECT_EQ (r.env.get_section(), (uint32_t) dsp::AdsrRC::sustain);
    EXPECT_NEAR (r.env.get_value(), 0.3f, 0.011f);
    const auto first = r.samples_.size() - 2410;
    EXPECT_LT (r.samples_[first + 10], 0.8f);
    EXPECT_GT (r.samples_[first + 10], 0.7f); // a curve, not a jump
}

/** The settings of an AdsrLin, in seconds but for the level. */
struct AdsrLinShape
{
    // sustainTime is the time in which the sustain slopes from sustainLevel down to 0, not a delay
    // before the release.
    float attack, decay, sustainLevel, sustainTime, release;
};

/** Sets the shape at 1 kHz, so times read as sample counts, and starts a note. */
void startAtOneKilohertz (dsp::AdsrLin& env, const AdsrLinShape& shape)
{
    env.sample_rate = 1000.0f;
    env.attack_time = shape.attack;
    env.decay_time = shape.decay;
    env.sustain_level = shape.sustainLevel;
    env.sustain_time = shape.sustainTime;
    env.release_time = shape.release;
    // Comes last so that the note starts with the whole shape in place.
    env.note_on();
}

TEST (AdsrLin, SectionsLastTheirTimesAndTheSlopeFallsToZero)
{
    dsp::AdsrLin env;
    startAtOneKilohertz (env, { 0.01f, 0.02f, 0.5f, 0.04f, 0.03f });

    std::vector<double> v;
    std::vector<uint32_t> s;
    for (int i = 0; i < 100; ++i)
    {
        env.step();
        v.push_back (env.get_value());
        s.push_back (env.get_section());
    }
    // Index i holds the value after i + 1 steps, so the 10th attack sample is v[9]. Decay ends at
    // v[29], and the 40 samples of sustain slope end at index 69.
    EXPECT_DOUBLE_EQ (v[9], 1.0);   // attack: 10 samples
    EXPECT_NEAR (v[4], 0.5, 1e-12);
    EXPECT_DOUBLE_EQ (v[29], 0.5);  // decay: 20 samples
    EXPECT_NEAR (v[49], 0.25, 1e-12); // the slope halves the level half way through
    EXPECT_EQ (s[68], (uint32_t) dsp::AdsrLin::sustain);
    EXPECT_EQ (s[69], (uint32_t) dsp::AdsrLin::idle); // level reached 0: no release needed
    EXPECT_EQ (v.back(), 0.0);
}

TEST (AdsrLin, AHeldSustainKeepsItsLevelThenReleases)
{
    dsp::AdsrLin env;
    // A plain slope over 1998 s would lose about 0.0018 in 5000 samples, which the exact
    // comparison below would reject. This setting is therefore expected to hold the level.
    startAtOneKilohertz (env, { 0.0f, 0.0f, 0.7f, 1998.0f, 0.01f });
    env.step();
    EXPECT_DOUBLE_EQ (env.get_value(), 1.0); // attack time 0: one sample
    for (int i = 0; i < 5000; ++i)
        env.step();
    EXPECT_DOUBLE_EQ (env.get_value(), 0.7f);
    env.note_off();
    for (int i = 0; i < 5; ++i)
        env.step();
    // The release lasts 10 samples from 0.7, so five steps leave half and five more end in idle.
    EXPECT_NEAR (env.get_value(), 0.7f / 2, 1e-12);
    for (int i = 0; i < 5; ++i)
        env.step();
    EXPECT_EQ (env.get_section(), (uint32_t) dsp::AdsrLin::idle);
    EXPECT_EQ (env.get_value(), 0.0);
}

TEST (AdsrLin, NoteOffDuringTheAttackReleasesFromTheLevelReached)
{
    dsp::AdsrLin env;
    env.sample_rate = 1000.0f;
    env.attack_time = 0.1f;
    env.release_time = 0.05f;
    env.note_on();
    for (int i = 0; i < 40; ++i)
        env.step();
    EXPECT_NEAR (env.get_value(), 0.4, 1e-12);
    env.note_off();
    EXPECT_EQ (env.get_section(), (uint32_t) dsp::AdsrLin::release);
    env.step();
    // The release spreads the level reached over its full time: 0.4 over 50 samples is 0.008 a
    // step, giving 0.392 after the first. The 49 steps that follow complete the 50.
    EXPECT_NEAR (env.get_value(), 0.4 - 0.4 / 50, 1e-12);
    for (int i = 0; i < 49; ++i)
        env.step();
    EXPECT_EQ (env.get_section(), (uint32_t) dsp::AdsrLin::idle);
}

TEST (AdsrLin, NoteOnDuringTheReleaseRisesFromTheCurrentLevel)
{
    dsp::AdsrLin env;
    env.sample_rate = 1000.0f;
    env.attack_time = 0.01f;
    env.release_time = 0.1f;
    env.note_on();
    for (int i = 0; i < 200; ++i)
        env.step();
    env.note_off();
    for (int i = 0; i < 30; ++i)
        env.step();
    const double level = env.get_value();
    ASSERT_GT (level, 0.1);

    env.note_on();
    env.step();
    // The retriggered attack neither drops to 0 nor keeps the slope of a full attack: it spreads
    // the remaining distance over all 10 samples. From a level of 0.5 the first step would give
    // 0.55.
    EXPECT_NEAR (env.get_value(), level + (1.0 - level) / 10, 1e-12);
}

TEST (AdsrLin, NoteOffAtSilenceGoesIdleAtOnce)
{
    dsp::AdsrLin env;
    env.sustain_level = 0.0f;
    env.attack_time = 0.0f;
    env.decay_time = 0.0f;
    env.note_on();
    // With attack and decay times of 0 each section takes one step, so two steps reach a sustain
    // at level 0. There is nothing to fade, so note_off skips the release.
    env.step();
    env.step();
    ASSERT_EQ (env.get_section(), (uint32_t) dsp::AdsrLin::sustain);
    env.note_off();
    EXPECT_EQ (env.get_section(), (uint32_t) dsp::AdsrLin::idle);
    env.note_off();
    EXPECT_EQ (env.get_section(), (uint32_t) dsp::AdsrLin::idle);
}
} // namespace
