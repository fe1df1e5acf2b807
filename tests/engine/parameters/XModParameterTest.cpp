#include "engine/parameters/ParameterLocking.h"
#include "engine/parameters/RampedQueueableParameter.h"
#include "engine/parameters/TempoHandOver.h"
#include "tests/support/ParameterTreeHost.h"
#include "tests/support/XModTestLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace
{
constexpr float fs = 48000.0f;
constexpr int block = 32;

namespace Shape
{
constexpr float sine = 0, square = 2, rampUp = 3, rampDown = 5, chaotic = 7, brownNoise = 8, redNoise = 9;
}

class XModStage : public testing::Test
{
protected:
    XModStage() { timeUnit.set_tempo (120.0); }

    RecordingXModStage::Entry& add (const juce::String& id) { return stage.add (id); }

    void set (const juce::String& id, float value) { host.set (id, value); }

    /** Drains the stage's queues once per sub-block, as a voice does before it renders. */
    void render (int subBlocks, int n = block)
    {
        for (int i = 0; i < subBlocks; ++i)
            stage.processParameterChangeQueue (n);
    }

    /** Final values after each sub-block. */
    std::vector<float> record (RecordingXModStage::Entry& e, int subBlocks, int n = block)
    {
        std::vector<float> v;
        for (int i = 0; i < subBlocks; ++i)
        {
            render (1, n);
            v.push_back (e.value);
        }
        return v;
    }

    /** An LFO of one shape at full depth, its period in beats, settled before the note. */
    void lfo (const juce::String& id, float shape, float depth, float beats, float resync = 0.0f)
    {
        set (id + "LfoShape", shape);
        set (id + "LfoRate", beats);
        set (id + "LfoResync", resync);
        set (id + "LfoDepth", depth);
        render (4);
    }

    void envelope (const juce::String& id, float amount, float attackBeats, float decayBeats = 0.0f,
                   float releaseBeats = 0.0f, float sustainLevel = 1.0f)
    {
        set (id + "EnvAttack", attackBeats);
        set (id + "EnvDecay", decayBeats);
        set (id + "EnvRelease", releaseBeats);
        set (id + "EnvSusLvl", sustainLevel);
        set (id + "EnvSusTime", 256.0f);
        set (id + "EnvAmp", amount);
        render (4);
    }

    vaxo::TimeUnit timeUnit;
    MacroManager macros;
    ParameterTreeHost host { makeXModTestLayout (timeUnit) };
    RecordingXModStage stage { host.tree, fs, timeUnit, macros };
};

struct LawCase
{
    const char* id;
    float base;
    float depth;
    float resync; // 0: the square starts at +1, 0.5: at -1
    float expected;
};

class XModCombineLaw : public XModStage, public testing::WithParamInterface<LawCase> {};

TEST_P (XModCombineLaw, GivesTheModulatedValue)
{
    const auto c = GetParam();
    auto& e = add (c.id);
    set (c.id, c.base);
    lfo (c.id, Shape::square, c.depth, 256.0f, c.resync);
    stage.noteOn (60, 1.0f);
    render (2);
    EXPECT_NEAR (e.value, c.expected, std::abs (c.expected) * 2e-5f + 1e-6f) << c.id << " base " << c.base;
}

INSTANTIATE_TEST_SUITE_P (Laws, XModCombineLaw, testing::Values (
    LawCase { "DelayTimeL", 0.5f, 1.0f, 0.5f, 0.03125f }, // b x 0, clamped to the range start
    LawCase { "DelayTimeL", 0.5f, 1.0f, 0.0f, 1.0f },     // doubled
    LawCase { "DelayTimeL", 1.5f, 1.0f, 0.0f, 2.0f },     // doubled, clamped to the range end
    LawCase { "DelayTimeL", 0.5f, 0.5f, 0.5f, 0.25f },
    LawCase { "VCO1FreqCoarse", 10.0f, 1.0f, 0.0f, 60.0f }, // b + 50, beyond the host range: unclamped
    LawCase { "VCO1FreqCoarse", -30.0f, 1.0f, 0.5f, -80.0f },
    LawCase { "VCFResonance", 0.3f, 0.5f, 0.0f, 0.8f },
    LawCase { "VCFResonance", 0.3f, 1.0f, 0.0f, 1.0f },    // clamped
    LawCase { "VCFResonance", 0.3f, 1.0f, 0.5f, 0.0f },
    LawCase { "VCFFreq", 100.0f, 0.5f, 0.0f, 1795.9393f }, // b 2^(0.5 x 100/12)
    LawCase { "VCFFreq", 1000.0f, 1.0f, 0.0f, 16000.0f },
    LawCase { "VCFFreq", 100.0f, 1.0f, 0.5f, 16.0f },
    LawCase { "ARAttack", 0.1f, 0.5f, 0.0f, 0.4f },        // b 2^(0.5 x 4)
    LawCase { "VCO1Amp", 0.0f, 1.0f, 0.0f, 0.0f }));       // exponential of 0 stays 0

TEST_F (XModStage, WithoutModulationTheFinalValueIsTheRampedBaseExactly)
{
    auto& e = add ("VCFFreq");
    envelope ("VCFFreq", 0.01f, 1.0f); // inert
    RampedQueueableParameter plain;
    std::vector<float> plainValues;
    stage.initialiseParameter (plain, [&plainValues] (float v) { plainValues.push_back (v); }, "VCFFreq");
    stage.noteOn (60, 1.0f);
    render (4);

    e.keepHistory = true;
    for (float target : { 440.0f, 5000.0f, 37.5f })
    {
        set ("VCFFreq", target);
        plainValues.clear();
        e.history.clear();
        render (6);
        // Both take the same four ramp steps; the last one is the target exactly.
        ASSERT_GE (e.history.size(), 4u);
        ASSERT_EQ (plainValues.size(), 4u);
        EXPECT_EQ (std::vector<float> (e.history.begin(), e.history.begin() + 4), plainValues);
        EXPECT_EQ (e.history.back(), host.tree.getParameter ("VCFFreq")->convertFrom0to1 (
                                         host.tree.getParameter ("VCFFreq")->getValue()));
    }
}

TEST_F (XModStage, AnEnvelopeAmountOfOnePercentIsInertAndJustAboveItIsNot)
{
    auto& e = add ("VCFResonance");
    set ("VCFResonance", 0.2f);
    for (auto [amount, moves] : { std::pair { 0.01f, false }, std::pair { 0.0101f, true } })
    {
        envelope ("VCFResonance", amount, 0.25f);
        stage.noteOn (60, 1.0f);
        const auto v = record (e, 300); // past the 6000-sample attack
        const auto top = *std::max_element (v.begin(), v.end());
        if (moves)
        {
            EXPECT_NEAR (top, 0.2f + 0.0101f, 1e-4f);
        }
        else
        {
            EXPECT_EQ (top, 0.2f) << "amount " << amount;
        }
        stage.noteOff();
        render (400);
    }
}

TEST_F (XModStage, AOneBeatFadeInRisesFromMinusSixtyDecibelsToFullInHalfASecond)
{
    auto& e = add ("VCO1FreqCoarse");
    set ("VCO1FreqCoarseLfoFadeIn", 1.0f);
    lfo ("VCO1FreqCoarse", Shape::square, 1.0f, 256.0f);
    stage.noteOn (60, 1.0f);
    const auto v = record (e, 1000); // coarse is ticked at twice the rate: 64 modulator samples each

    std::vector<double> gain;
    for (float x : v)
        gain.push_back (x / 50.0);
    // VCO1FreqCoarse registers with rate multiplier 2 at the stage's rate, so its modulators
    // count 2 x 32 samples per sub-block at 48 kHz: full after 24000 / 64 = 375 sub-blocks.
    EXPECT_NEAR (gain[0], 0.001 * std::exp (6.907755 * 64 / 24000), 2e-5);
    EXPECT_NEAR (gain[186], std::sqrt (0.001), 0.001);
    int fullAt = -1;
    for (size_t i = 0; i < gain.size(); ++i)
        if (gain[i] >= 0.99999)
        {
            fullAt = (int) i;
            break;
        }
    EXPECT_EQ (fullAt * 64 + 64, 24000);
    EXPECT_EQ (gain.back(), 1.0);
    std::printf ("fade-in: gain %.5f after the first sub-block, full after %d samples\n", gain[0], (fullAt + 1) * 64);
}

/** Sub-blocks between wraps of a rising saw. */
double sawPeriod (const std::vector<float>& v)
{
    std::vector<size_t> drops;
    for (size_t i = 1; i < v.size(); ++i)
        if (v[i] < v[i - 1] - 0.1f)
            drops.push_back (i);
    if (drops.size() < 2)
        return 0.0;
    return (double) (drops.back() - drops.front()) / (double) (drops.size() - 1);
}

TEST_F (XModStage, HalvingTheTempoDoublesLfoPeriodsAndEnvelopeTimes)
{
    auto& saw = add ("VCFResonance");
    auto& env = add ("VCO1Amp");
    set ("VCFResonance", 0.5f);
    lfo ("VCFResonance", Shape::rampUp, 0.5f, 0.5f); // half a beat
    envelope ("VCO1Amp", 1.0f, 1.0f);
    set ("VCO1Amp", 0.25f);
    render (8);
    TempoHandOver tempo (timeUnit);

    for (auto [bpm, samples] : { std::pair { 120.0f, 12000.0 }, std::pair { 60.0f, 24000.0 } })
    {
        tempo.requestTempo (bpm);
        EXPECT_TRUE (tempo.applyPendingTempo());
        EXPECT_FALSE (tempo.applyPendingTempo());
        stage.noteOn (60, 1.0f);
        std::vector<float> sawValues, envValues;
        for (int i = 0; i < 2000; ++i)
        {
            render (1);
            sawValues.push_back (saw.value);
            envValues.push_back (env.value);
        }
        EXPECT_NEAR (sawPeriod (sawValues) * block, samples, block) << bpm << " bpm";
        // The attack of one beat takes 0.5 s at 120 bpm: 0.25 x 2^4 = 4, clamped to 1 once the
        // envelope passes 0.5; the sub-block where it does shows the attack time.
        const auto reached = std::find_if (envValues.begin(), envValues.end(), [] (float v) { return v >= 1.0f; });
        EXPECT_NEAR ((double) (reached - envValues.begin() + 1) * block, samples, block) << bpm << " bpm";
        stage.noteOff();
        render (100);
        set ("VCO1AmpEnvAmp", 0.0f); // inactive: the envelope rests
        render (4);
        set ("VCO1AmpEnvAmp", 1.0f);
        render (4);
    }
}

TEST_F (XModStage, DepthRisingThroughItsThresholdRestartsThePhaseAtZero)
{
    auto& e = add ("VCFResonance");
    set ("VCFResonance", 0.5f);
    lfo ("VCFResonance", Shape::rampUp, 0.5f, 1.0f); // 24000 samples per cycle
    stage.noteOn (60, 1.0f);
    render (600); // phase 0.8
    EXPECT_NEAR (e.value, 0.8f, 0.01f);

    set ("VCFResonanceLfoDepth", 0.0f);
    render (6);
    EXPECT_EQ (e.value, 0.5f);
    set ("VCFResonanceLfoDepth", 0.5f);
    render (1); // the first ramp steps of the depth; the saw starts again from -1
    const float restarted = e.value;
    EXPECT_LT (restarted, 0.5f);
    render (3);
    EXPECT_NEAR (e.value, 0.5f + 0.5f * (-1.0f + 2.0f * 4 * block / 24000.0f), 0.003f);

    const float before = e.value;
    set ("VCFResonanceLfoDepth", 0.6f); // no restart from an audible depth
    render (4);
    EXPECT_GT (e.value, before - 0.1f);
}

TEST_F (XModStage, VelocityAmountScalesTheEnvelopeByTheNoteVelocity)
{
    auto& e = add ("VCO1FreqCoarse"); // unclamped: value = 50 x envelope term
    struct Case { float velocityAmount, velocity, factor; };
    for (auto c : { Case { 1.0f, 0.5f, 0.5f }, Case { 1.0f, 0.0f, 0.0f }, Case { 0.0f, 0.2f, 1.0f },
                    Case { -1.0f, 0.0f, 2.0f } })
    {
        set ("VCO1FreqCoarseEnvVelo", c.velocityAmount);
        envelope ("VCO1FreqCoarse", 0.5f, 0.0f);
        stage.noteOn (60, c.velocity);
        render (20);
        // The slope of a 128 s sustain has taken about 2e-4 of the level by now.
        EXPECT_NEAR (e.value, 50.0f * 0.5f * c.factor, 0.02f) << c.velocityAmount << " at velocity " << c.velocity;
        stage.noteOff();
        render (10);
    }
}

TEST_F (XModStage, NotesRestartTheLfoAtItsResyncPhaseUnlessItRunsFree)
{
    auto& e = add ("VCO1FreqCoarse");
    lfo ("VCO1FreqCoarse", Shape::sine, 1.0f, 256.0f, 0.25f); // slow: the phase barely moves
    stage.noteOn (60, 1.0f);
    render (1);
    EXPECT_NEAR (e.value, 50.0f, 1e-3f); // the sine's maximum
    render (50);

    set ("VCO1FreqCoarseLfoResync", 1.0f); // free-running from 0.99 on
    render (4);
    const double phase = e.parameter.getLfo().getModule().get_phase();
    stage.noteOn (60, 1.0f);
    EXPECT_EQ (e.parameter.getLfo().getModule().get_phase(), phase);
    EXPECT_TRUE (e.parameter.getLfo().isFreeRunning());
}

TEST_F (XModStage, TheTimeModeFollowsTheTrackingSwitch)
{
    TempoHandOver handOver (timeUnit);
    handOver.setTimeMode (0.0f);
    EXPECT_EQ (timeUnit.get_display_mode(), vaxo::TimeUnit::beatsMode);
    EXPECT_EQ (timeUnit.get_parse_mode(), vaxo::TimeUnit::beatsMode);
    handOver.setTimeMode (1.0f);
    EXPECT_EQ (timeUnit.get_display_mode(), vaxo::TimeUnit::millisecondsMode);
    EXPECT_EQ (timeUnit.get_parse_mode(), vaxo::TimeUnit::millisecondsMode);
}

TEST_F (XModStage, ANoteOffDuringTheAttackReleasesFromTheLevelReached)
{
    auto& e = add ("VCFResonance");
    envelope ("VCFResonance", 1.0f, 1.0f, 0.0f, 1.0f); // attack and release of a beat each
    stage.noteOn (60, 1.0f);
    render (375); // half the attack
    EXPECT_NEAR (e.value, 0.5f, 0.002f);
    stage.noteOff();
    const auto v = record (e, 800);
    EXPECT_LE (*std::max_element (v.begin(), v.end()), 0.5f);
    EXPECT_NEAR (v[374], 0.25f, 0.003f); // falling from 0.5 to 0 over the release time
    EXPECT_EQ (v.back(), 0.0f);
    EXPECT_EQ (e.parameter.getEnvelope().getEnvelope().get_section(), (uint32_t) dsp::AdsrLin::idle);
}

TEST_F (XModStage, ASilentLfoThatBecomesAudibleFadesInFromTheNoteItHeard)
{
    auto& e = add ("VCFResonance");
    set ("VCFResonance", 0.3f);
    set ("VCFResonanceLfoFadeIn", 1.0f);
    lfo ("VCFResonance", Shape::square, 0.0f, 256.0f); // silent
    stage.noteOn (60, 1.0f);
    render (10);
    set ("VCFResonanceLfoDepth", 0.5f);
    render (20);
    // 640 samples into the fade from -60 dB: far from the full 0.3 + 0.5.
    EXPECT_LT (e.value, 0.31f);
    render (1500);
    EXPECT_NEAR (e.value, 0.8f, 1e-3f);
}

struct SilentEnvelopeCase
{
    const char* notes; // n: note-on at velocity 1, h: at velocity 0.5, f: note-off
    float expected;    // the level half an attack after the envelope becomes audible
};

class SilentEnvelope : public XModStage, public testing::WithParamInterface<SilentEnvelopeCase> {};

// Notes heard while the amount is inert take effect as if heard one by one when it becomes audible.
TEST_P (SilentEnvelope, EndsWhereTheNotesLeftIt)
{
    const auto c = GetParam();
    auto& e = add ("VCFResonance");
    set ("VCFResonanceEnvVelo", 1.0f);
    envelope ("VCFResonance", 0.0f, 1.0f, 0.0f, 1.0f);
    for (const char* n = c.notes; *n != 0; ++n)
    {
        if (*n == 'f')
            stage.noteOff();
        else
            stage.noteOn (60, *n == 'n' ? 1.0f : 0.5f);
        render (5);
    }
    set ("VCFResonanceEnvAmp", 1.0f);
    render (375); // 12000 samples, half the attack
    EXPECT_NEAR (e.value, c.expected, 0.01f) << c.notes;
}

INSTANTIATE_TEST_SUITE_P (Notes, SilentEnvelope, testing::Values (
    SilentEnvelopeCase { "n", 0.5f },
    SilentEnvelopeCase { "nn", 0.5f },
    SilentEnvelopeCase { "nf", 0.0f },   // released from 0: idle
    SilentEnvelopeCase { "nfn", 0.5f },
    SilentEnvelopeCase { "nfh", 0.25f }, // the latest velocity counts
    SilentEnvelopeCase { "fnfnf", 0.0f },
    SilentEnvelopeCase { "fnfnfh", 0.25f }));

struct FreshNoteCase
{
    const char* events; // n: note-on, f: note-off, k: the ramp kill of a fresh note's first sub-block
    bool heldLevel;     // the envelope rose audibly before it fell silent, so it holds a level above 0
};

class SilentEnvelopeAtFreshNotes : public XModStage, public testing::WithParamInterface<FreshNoteCase> {};

// A silent envelope may keep its notes waiting through the ramp kills of fresh notes: once it is
// read, or opened, it is exactly where applying every note and kill at once would have left it.
TEST_P (SilentEnvelopeAtFreshNotes, EndsExactlyWhereAppliedNotesLeaveIt)
{
    const auto c = GetParam();
    auto& waiting = add ("VCFResonance");
    auto& applied = add ("VCFResonance");
    envelope ("VCFResonance", c.heldLevel ? 1.0f : 0.0f, c.heldLevel ? 0.0f : 1.0f, 0.5f, 1.0f, 0.5f);
    if (c.heldLevel)
    {
        // Past the attack, which falling silent would restart from 0, into the decay.
        stage.noteOn (60, 1.0f);
        render (100);
        set ("VCFResonanceEnvAmp", 0.0f);
        set ("VCFResonanceEnvAttack", 1.0f);
        render (4);
        ASSERT_GT (applied.parameter.getEnvelope().getEnvelope().get_value(), 0.5);
    }
    for (const char* event = c.events; *event != 0; ++event)
    {
        if (*event == 'n')
            stage.noteOn (60, 0.75f);
        else if (*event == 'f')
            stage.noteOff();
        else
            for (auto* e : { &waiting, &applied })
                e->parameter.killRamp();
        (void) applied.parameter.getEnvelope().getEnvelope(); // reading applies the waiting notes
        render (3);
    }
    const auto& a = waiting.parameter.getEnvelope().getEnvelope();
    const auto& b = applied.parameter.getEnvelope().getEnvelope();
    EXPECT_EQ (a.get_section(), b.get_section()) << c.events;
    EXPECT_EQ (a.get_remaining(), b.get_remaining()) << c.events;
    EXPECT_EQ (a.get_value(), b.get_value()) << c.events;

    set ("VCFResonanceEnvAmp", 1.0f);
    for (int i = 0; i < 40; ++i)
    {
        render (25);
        ASSERT_EQ (waiting.value, applied.value) << c.events << " after " << 25 * (i + 1) << " sub-blocks";
    }
}

INSTANTIATE_TEST_SUITE_P (Events, SilentEnvelopeAtFreshNotes, testing::Values (
    FreshNoteCase { "k", false },
    FreshNoteCase { "nk", false },
    FreshNoteCase { "nknk", false },
    FreshNoteCase { "nkfnk", false },
    FreshNoteCase { "fnk", false },
    FreshNoteCase { "nkf", false },
    FreshNoteCase { "nkfk", false },
    FreshNoteCase { "nkfnkf", false },
    FreshNoteCase { "nfk", false },
    FreshNoteCase { "nfkk", false },
    FreshNoteCase { "nfknfk", false },
    FreshNoteCase { "nfknk", false },
    FreshNoteCase { "nfkfk", false },
    FreshNoteCase { "fk", false },
    FreshNoteCase { "nfknf", false },
    FreshNoteCase { "nk", true },
    FreshNoteCase { "nfk", true },
    FreshNoteCase { "nkfk", true },
    FreshNoteCase { "nfnk", true },
    FreshNoteCase { "fnk", true },
    FreshNoteCase { "nkfnk", true },
    FreshNoteCase { "fk", true }));

TEST_F (XModStage, AnEnvelopeSilencedMidNoteReleasesFromItsLevelWhenOpenedAfterTheNoteOff)
{
    auto& e = add ("VCFResonance");
    envelope ("VCFResonance", 1.0f, 0.0f, 0.0f, 1.0f); // at once to the sustain level 1, a beat's release
    stage.noteOn (60, 1.0f);
    render (20);
    EXPECT_NEAR (e.value, 1.0f, 1e-3f);
    set ("VCFResonanceEnvAmp", 0.0f);
    render (20);
    stage.noteOff(); // heard while silent
    render (20);
    set ("VCFResonanceEnvAmp", 1.0f);
    render (375); // half the release
    EXPECT_NEAR (e.value, 0.5f, 0.01f);
}

struct ShapeCase
{
    float shape;
    float min, max;
    bool falling; // inverted ramps fall over the cycle
};

class XModLfoShape : public XModStage, public testing::WithParamInterface<ShapeCase> {};

TEST_P (XModLfoShape, HasItsPeriodAndRange)
{
    const auto c = GetParam();
    auto& e = add ("VCO1FreqCoarse"); // unclamped: the modulation shows whole
    lfo ("VCO1FreqCoarse", c.shape, 1.0f, 0.25f); // a quarter beat: 6000 samples, 93.75 sub-blocks
    stage.noteOn (60, 1.0f);
    std::vector<float> m;
    for (float v : record (e, 1875, 32))
        m.push_back (v / 50.0f);

    const auto [lo, hi] = std::minmax_element (m.begin(), m.end());
    EXPECT_NEAR (*lo, c.min, 0.02f) << c.shape;
    EXPECT_NEAR (*hi, c.max, 0.02f) << c.shape;
    EXPECT_GE (*lo, c.min - 1e-5f);
    EXPECT_LE (*hi, c.max + 1e-5f);

    // Crossings of the middle level in the shape's rising direction: once per period.
    const float mid = 0.5f * (c.min + c.max);
    std::vector<size_t> crossings;
    for (size_t i = 1; i < m.size(); ++i)
        if (c.falling ? (m[i - 1] > mid && m[i] <= mid) : (m[i - 1] < mid && m[i] >= mid))
            crossings.push_back (i);
    ASSERT_GE (crossings.size(), 19u);
    const double period = (double) (crossings.back() - crossings.front()) / (double) (crossings.size() - 1) * 64;
    EXPECT_NEAR (period, 6000.0, 8.0) << c.shape; // in modulator samples, 64 per sub-block
}

// The coarse tuning counts its modulation at twice the rate it is ticked at: a quarter beat
// is 6000 modulator samples, 3000 of the stage's.
INSTANTIATE_TEST_SUITE_P (Shapes, XModLfoShape, testing::Values (
    ShapeCase { 0, -1.0f, 1.0f, false }, ShapeCase { 1, -1.0f, 1.0f, false }, ShapeCase { 2, -1.0f, 1.0f, false },
    ShapeCase { 3, -1.0f, 1.0f, false }, ShapeCase { 4, -1.0f, 1.0f, false },
    ShapeCase { 5, -1.0f, 1.0f, true }, ShapeCase { 6, -1.0f, 1.0f, true }));

TEST_F (XModStage, InvertedShapesAreTheirRampsNegated)
{
    auto& up = add ("VCO1FreqCoarse");
    auto& down = add ("VCFFreq");
    set ("VCFFreq", 1000.0f);
    lfo ("VCO1FreqCoarse", Shape::rampUp, 1.0f, 1.0f);
    lfo ("VCFFreq", Shape::rampDown, 1.0f, 0.5f); // half the period: the same cycle at rate 1
    stage.noteOn (60, 1.0f);
    for (int i = 0; i < 500; ++i)
    {
        render (1);
        const float mUp = up.value / 50.0f;
        const float mDown = std::log2 (down.value / 1000.0f) / (100.0f / 12.0f);
        if (down.value > 16.0f && down.value < 16000.0f)
        {
            ASSERT_NEAR (mDown, -mUp, 1e-3f) << i;
        }
    }
}

TEST_F (XModStage, NoiseShapesTakeTheirCutoffFromThePeriodAndKeepTheirLevel)
{
    auto& e = add ("VCO1FreqCoarse");
    std::vector<double> rmsAt, correlationAt;
    for (float beats : { 2.0f, 0.2f }) // 1 Hz and 10 Hz at 120 bpm (modulator rate 96 kHz)
    {
        lfo ("VCO1FreqCoarse", Shape::brownNoise, 1.0f, beats * 2.0f); // the doubled rate halves the period
        stage.noteOn (60, 1.0f);
        std::vector<double> y;
        for (int i = 0; i < 100000; ++i)
        {
            render (1, 128); // 256 modulator samples: one noise step per sub-block
            y.push_back (e.value / 50.0);
        }
        rmsAt.push_back (std::sqrt (std::inner_product (y.begin(), y.end(), y.begin(), 0.0) / (double) y.size()));
        double num = 0, den = 0;
        for (size_t i = 1; i < y.size(); ++i)
        {
            num += y[i] * y[i - 1];
            den += y[i] * y[i];
        }
        correlationAt.push_back (num / den);
    }
    // A one-pole's correlation per step is 1 - c, c = sqrt(b^2 - 1) + 1 - b, b = 2 - cos(2 pi fc / rate).
    for (auto [i, fc] : { std::pair { 0, 1.0 }, std::pair { 1, 10.0 } })
    {
        const double b = 2.0 - std::cos (2.0 * 3.141592653589793 * fc / (96000.0 / 256.0));
        EXPECT_NEAR (1.0 - correlationAt[(size_t) i], std::sqrt (b * b - 1.0) + 1.0 - b, 0.1 * (std::sqrt (b * b - 1.0) + 1.0 - b));
    }
    EXPECT_NEAR (rmsAt[1] / rmsAt[0], 1.0, 0.1);
    std::printf ("brown-noise LFO: rms %.3f at 1 Hz, %.3f at 10 Hz\n", rmsAt[0], rmsAt[1]);
}

TEST_F (XModStage, ChaoticAndRedNoiseShapesStayFiniteAndMove)
{
    auto& e = add ("VCO1FreqCoarse");
    for (float shape : { Shape::chaotic, Shape::redNoise })
    {
        lfo ("VCO1FreqCoarse", shape, 1.0f, 1.0f);
        stage.noteOn (60, 1.0f);
        const auto v = record (e, 3000, 128);
        const auto [lo, hi] = std::minmax_element (v.begin(), v.end());
        EXPECT_GT (*hi - *lo, 10.0f) << shape;
        for (float x : v)
            ASSERT_TRUE (std::isfinite (x));
        if (shape == Shape::chaotic)
        {
            EXPECT_GE (*lo, -50.0f);
            EXPECT_LE (*hi, 50.0f);
        }
    }
}

TEST_F (XModStage, ALockedParameterIgnoresHostChangesWhileItsModulationRuns)
{
    auto& e = add ("VCFResonance");
    set ("VCFResonance", 0.5f);
    lfo ("VCFResonance", Shape::sine, 0.25f, 1.0f);
    stage.noteOn (60, 1.0f);
    ParameterLocking::lockParameters (host.tree, { "VCFResonance" }, true);
    set ("VCFResonance", 0.9f);
    set ("VCFResonanceLfoDepth", 0.0f);
    const auto v = record (e, 800);
    const auto [lo, hi] = std::minmax_element (v.begin(), v.end());
    EXPECT_NEAR (*lo, 0.25f, 0.01f); // 0.5 -/+ 0.25: neither the base nor the depth moved
    EXPECT_NEAR (*hi, 0.75f, 0.01f);
}

TEST_F (XModStage, RegistrationListsTheFollowerThenItsFourteenSubParametersEverywhere)
{
    auto& e = add ("VCFFreq");
    const auto& followers = stage.getFollowers();
    ASSERT_EQ (followers.size(), 15u);
    EXPECT_EQ (followers[0], &e.parameter);
    EXPECT_EQ (followers[0]->getHostID(), "VCFFreq");
    for (size_t i = 0; i < 14; ++i)
    {
        EXPECT_EQ (followers[i + 1]->getHostID(), "VCFFreq" + *ParameterIDs::XModParamSuffixArray[i]);
        const auto inRegistry = macros.getParameters (followers[i + 1]->getHostID());
        ASSERT_EQ (inRegistry.size(), 1u);
        EXPECT_EQ (inRegistry[0], followers[i + 1]);
    }
    EXPECT_EQ (macros.getParameters ("VCFFreq").size(), 1u);
    EXPECT_EQ (stage.getXModParameters().size(), 1u);
    EXPECT_TRUE (timeUnit.has_listener (&stage));
}

TEST (XModParameterTable, HoldsFortyVoiceAndTwelveEffectParameters)
{
    int perVoice = 0, global = 0;
    juce::StringArray ids;
    for (const auto& s : XModParameterTable::all())
    {
        (s.isPerVoice() ? perVoice : global)++;
        ids.addIfNotAlreadyThere (s.id);
        EXPECT_EQ (s.rateMultiplier, s.owner == XModSetting::Owner::generator || s.owner == XModSetting::Owner::sampleHold ? 2 : 1);
        EXPECT_EQ (s.clamp, ! s.id.contains ("FreqCoarse"));
    }
    EXPECT_EQ (perVoice, 40);
    EXPECT_EQ (global, 12);
    EXPECT_EQ (ids.size(), 52);
    EXPECT_EQ (XModParameterTable::find ("Portamento"), nullptr); // sub-parameters, but no engine follower
    EXPECT_EQ (XModParameterTable::find ("DelayTimeR")->type, XModParameterType::multiplicative);
    EXPECT_EQ (XModParameterTable::find ("KbrdTrack")->owner, XModSetting::Owner::mixer);
}
} // namespace
