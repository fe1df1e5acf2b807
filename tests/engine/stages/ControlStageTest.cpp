/*
 * Checks how a control stage's two envelopes and its LFO behave over time, mostly by rendering
 * through the voice harness and asserting on the recorded samples. A test sets rates and times,
 * announces a key by setting the harness's key count and calling the gate method, then runs a
 * number of samples. Each run repeats prepare, cut and render, so gate calls and settings made
 * between runs are seen at the next sub-block. A few tests call prepare and render directly, to
 * look at the state before rendering or to overrun the returned length. Positions are sample
 * indices counted from the first recorded run.
 */
#include "ControlVoiceHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace
{
// At this rate the times used come to whole samples: 0.1 s is 4800 and 0.005 s is 240.
constexpr float fs = 48000.0f;

// Returns an index counted from the start of the vector, not from the given offset, or -1 when no
// sample from there on reaches the level.
long firstIndexAtOrAbove(const std::vector<float>& v, float level, long from = 0)
{
    for (long i = from; i < (long) v.size(); ++i)
        if (v[(size_t) i] >= level)
            return i;
    return -1;
}

class ControlStageEnvelopes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        stage.setSampleRate(fs);
        stage.getAdsr().set_attack_time(0.1f);
        stage.getAdsr().set_decay_time(0.2f);
        stage.getAdsr().set_sustain_level(0.5f);
        stage.getAdsr().set_release_time(0.1f);
        stage.getAr().set_attack_time(0.05f);
        stage.getAr().set_release_time(0.2f);
    }

    // Must stay declared before the harness, whose constructor keeps a reference to it and hands
    // it the buffers.
    ControlStage stage;
    ControlVoiceHarness<ControlStage> voice { stage };
};

TEST_F(ControlStageEnvelopes, AttackPeaksAtTheSetTimeThenDecaysToSustain)
{
    voice.heldKeys = 1;
    stage.gateOn();
    voice.run((long) (0.6f * fs));

    // The attack ends at its peak; the decay starts there.
    const auto peak = std::max_element(voice.adsr.begin(), voice.adsr.end());
    // 0.1 s is sample 4800; two samples of slack allow for rounding at the section change.
    EXPECT_NEAR(peak - voice.adsr.begin(), 0.1 * fs, 2.0);
    EXPECT_NEAR(*peak, 1.0f, 1e-3f);
    // A straight ramp would cross half level at sample 2400, so crossing earlier shows the curve
    // rises fastest at its start.
    EXPECT_LT(firstIndexAtOrAbove(voice.adsr, 0.5f), 0.1 * fs * 0.5); // a concave RC rise
    // The decay falls to within 1 % of its distance in the decay time.
    EXPECT_NEAR(voice.adsr[(size_t) (0.3f * fs) + 2], 0.5f, 0.005f);
    EXPECT_NEAR(voice.adsr.back(), 0.5f, 1e-4f);

    // The search stops at sample 4800 because the AR then stays at full level; its peak is due at
    // sample 2400.
    const auto arPeak = std::max_element(voice.ar.begin(), voice.ar.begin() + (long) (0.1f * fs));
    EXPECT_NEAR(arPeak - voice.ar.begin(), 0.05 * fs, 2.0);
    EXPECT_NEAR(voice.ar.back(), 1.0f, 1e-3f); // the AR holds at full level
}

TEST_F(ControlStageEnvelopes, ReleaseDecaysFromTheLevelReached)
{
    // The gate calls do not touch this count. The harness passes it to every prepare call, so a
    // test sets both together.
    voice.heldKeys = 1;
    stage.gateOn();
    // Half of the 0.1 s attack, so the release has to start from a partial level instead of the
    // peak or the sustain.
    voice.run((long) (0.05f * fs));
    const float reached = voice.adsr.back();
    ASSERT_GT(reached, 0.2f);
    ASSERT_LT(reached, 0.9f);

    voice.heldKeys = 0;
    stage.gateOff();
    const size_t releaseStart = voice.adsr.size();
    voice.run((long) (0.15f * fs));

    EXPECT_NEAR(voice.adsr[releaseStart], reached, 0.01f);
    for (size_t i = releaseStart + 1; i < voice.adsr.size(); ++i)
        ASSERT_LE(voice.adsr[i], voice.adsr[i - 1]) << i;
    // The release must finish within its set 4800 samples plus two, and end on exact zero, not
    // merely near it.
    const size_t releaseEnd = releaseStart + (size_t) (0.1f * fs) + 2;
    EXPECT_EQ(voice.adsr[releaseEnd], 0.0f);
    EXPECT_EQ(voice.adsr.back(), 0.0f);
    EXPECT_FALSE(stage.isAdsrActive());
    EXPECT_TRUE(stage.isArActive()); // the AR's longer release is still running
}

TEST_F(ControlStageEnvelopes, RenderOnlyIntoSlotsElevenAndTwelve)
{
    voice.heldKeys = 1;
    stage.gateOn();
    voice.run(256);
    for (int slot = 0; slot < 15; ++slot)
    {
        if (slot == ControlStage::adsrSlot || slot == ControlStage::arSlot)
            continue;
        const auto& b = (*voice.bank)[(size_t) slot];
        EXPECT_TRUE(std::all_of(b.begin(), b.end(), [](float v) { return v == 7.0f; })) << slot;
    }
    EXPECT_GT(voice.adsr.back(), 0.0f);
    EXPECT_GT(voice.ar.back(), voice.adsr.back()); // the AR's attack is twice as fast
}

TEST_F(ControlStageEnvelopes, GateOnThenOffInOneSubBlockAttacksAndReleases)
{
    voice.heldKeys = 1;
    stage.gateOn();
    voice.run(1000);
    stage.gateOn();
    stage.gateOff();
    // A one-sample run is a single prepare and render, so both gate calls fall before the same
    // sub-block. The key count stays 1 in both halves of the test, so it cannot explain their
    // different results.
    voice.run(1);
    EXPECT_EQ(stage.getAdsr().get_section(), dsp::AdsrRC::release);

    stage.gateOff();
    stage.gateOn();
    voice.run(1);
    EXPECT_EQ(stage.getAdsr().get_section(), dsp::AdsrRC::attack); // released, then restarted
}

TEST_F(ControlStageEnvelopes, ArFromTheLfoKeepsCyclingAfterGateOff)
{
    stage.setLfoRate(4.0f);
    stage.setArTriggerSource(true);
    stage.getAr().set_attack_time(0.005f);
    stage.getAr().set_release_time(0.005f);
    voice.heldKeys = 1;
    stage.gateOn();
    voice.run(4800);
    voice.heldKeys = 0;
    stage.gateOff();
    voice.run(24000); // two LFO cycles at 4 Hz
    const size_t cycle = 12000;
    // With 12000 samples per cycle this gives 4800 + 12000 - 4800 = 12000. The checks then read
    // samples 15000 and 21000, the middles of the high and low halves.
    const size_t start = 4800 + 12000 - 4800 % 12000; // first cycle start after the gate-off
    EXPECT_GT(voice.ar[start + cycle / 4], 0.99f);
    EXPECT_LT(voice.ar[start + 3 * cycle / 4], 0.01f);

    // Switching the source off while no key is held releases it.
    stage.setArTriggerSource(false);
    // Twenty times the 240-sample release, so the level must have reached exact zero.
    voice.run(4800);
    EXPECT_EQ(voice.ar.back(), 0.0f);
}

class ControlStageLfo : public ::testing::Test
{
protected:
    void SetUp() override { stage.setSampleRate(fs); }

    // Divides whole periods by the span between the first and last cycle start, so a partial cycle
    // at either end does not count. Six starts 16000 samples apart give 48000 * 5 / 80000 = 3 Hz.
    // The stage keeps its state between calls, so callers request a restart first.
    double measuredHertz(long seconds)
    {
        ControlVoiceHarness<ControlStage> voice { stage };
        voice.run((long) fs * seconds);
        const auto starts = voice.cycleStartPositions();
        // An ASSERT cannot be used in a function that returns a value, so the next line returns 0
        // to avoid dividing by an empty span.
        EXPECT_GE(starts.size(), 2u);
        return starts.size() < 2 ? 0.0 : fs * (double) (starts.size() - 1) / (double) (starts.back() - starts.front());
    }

    ControlStage stage;
};

TEST_F(ControlStageLfo, FreeRunsAtItsRate)
{
    stage.setLfoRate(3.0f);
    stage.requestLfoRestart();
    EXPECT_NEAR(measuredHertz(2), 3.0, 0.002);
}

TEST_F(ControlStageLfo, SyncedAtRateOneRunsAtOneHertzAt120AndHalfAt60)
{
    stage.setLfoRate(1.0f);
    stage.setLfoSync(true);
    stage.requestLfoRestart();
    // No tempo has been set yet, so this measures the stage's initial one.
    EXPECT_NEAR(measuredHertz(4), 1.0, 0.001);

    stage.setTempo(60.0f);
    stage.requestLfoRestart();
    // One period now lasts 96000 samples, so a longer run is needed to hold at least two starts.
    EXPECT_NEAR(measuredHertz(5), 0.5, 0.001);
}

TEST(ControlStageTempo, ChangeBeforeTheRateIsKnownOnlyMarksTheLfo)
{
    // Built without the fixture, whose SetUp would set the sample rate before the tempo.
    ControlStage stage;
    stage.setLfoSync(true);
    stage.setTempo(60.0f);
    stage.setSampleRate(fs);
    ControlVoiceHarness<ControlStage> voice { stage };
    stage.requestLfoRestart();
    voice.run((long) fs * 5);
    const auto starts = voice.cycleStartPositions();
    ASSERT_GE(starts.size(), 2u);
    // Half a hertz at tempo 60 is a period of 2 s, or 96000 samples.
    EXPECT_NEAR((double) (starts[1] - starts[0]), 2.0 * fs, 2.0);
    EXPECT_TRUE(std::isfinite(stage.getLfoPhase()));
}

TEST_F(ControlStageLfo, RetriggerOnGateOnRestartsAtFullSineAndHighSquare)
{
    stage.setLfoRate(5.0f);
    ControlVoiceHarness<ControlStage> voice { stage };
    voice.run(3000);
    stage.gateOn();
    // Prepare alone applies the restart, so the LFO outputs are read before any sample is
    // rendered.
    stage.prepareSubBlock(1);
    EXPECT_TRUE(stage.isCycleStart());
    EXPECT_FLOAT_EQ(stage.getLfoSine(), 1.0f);
    EXPECT_EQ(stage.getLfoSquare(), 1.0f);
}

TEST_F(ControlStageLfo, SquareChangesOnlyAtSubBlockStartsAtEachHalfCycle)
{
    stage.setLfoRate(7.0f); // a period that is no whole number of samples
    stage.requestLfoRestart();
    ControlVoiceHarness<ControlStage> voice { stage, 256 };
    voice.run((long) fs);
    // 48000 / 14 is about 3428.57 samples. The harness records one square value per sub-block, so
    // an edge can only land on a sub-block's first sample, next to the ideal position.
    const double halfCycle = fs / 14.0;
    int edges = 0;
    for (size_t i = 1; i < voice.square.size(); ++i)
    {
        if (voice.square[i] != voice.square[i - 1])
        {
            ++edges;
            const double position = (double) i / halfCycle;
            EXPECT_NEAR(position, std::round(position), 1.5 / halfCycle) << i;
        }
    }
    // The thirteenth half cycle ends near sample 44571; the fourteenth would end at 48000, just
    // past the last recorded index.
    EXPECT_EQ(edges, 13);
}

TEST_F(ControlStageLfo, ABoundaryPassedByALongerSubBlockIsStillHandled)
{
    stage.setLfoRate(10.0f);
    stage.setAdsrTriggerSource(true);
    stage.setAdsrAutoRepeat(true);
    stage.getAdsr().set_release_time(0.005f);
    stage.requestLfoRestart();
    ControlVoiceHarness<ControlStage> voice { stage };
    voice.run(64);
    ASSERT_EQ(stage.getAdsr().get_section(), dsp::AdsrRC::attack);

    // A sub-block two samples past the half cycle, against the returned length.
    const long toHalf = stage.prepareSubBlock(0);
    // The harness never renders beyond the returned length, so the stage is driven by hand here.
    // The next prepare has to notice that the boundary already lies behind it.
    stage.renderSubBlock(toHalf + 2);
    stage.prepareSubBlock(0);
    EXPECT_EQ(stage.getAdsr().get_section(), dsp::AdsrRC::release);
    EXPECT_EQ(stage.getLfoSquare(), 0.0f);
}

TEST_F(ControlStageLfo, AtABoundaryTheNextSubBlockMayRunToTheFollowingHalfCycle)
{
    stage.setLfoRate(10.0f);
    stage.requestLfoRestart();
    // Only its constructor matters here, as it gives the stage its buffers; the loop does the
    // stepping.
    ControlVoiceHarness<ControlStage> voice { stage };
    long longest = 0;
    for (int i = 0; i < 200; ++i)
    {
        const long n = stage.prepareSubBlock(0);
        longest = std::max(longest, n);
        // Small steps make the loop land on boundaries: 200 steps of 32 cover about 6400 samples,
        // past the half cycles at 2400 and 4800.
        stage.renderSubBlock(std::min(n, 32L));
    }
    EXPECT_LE(longest, 2400); // half of the 4800-sample period
}

struct GatingCase
{
    const char* name;
    bool adsrFromLfo;
    bool autoRepeat;
    int heldKeys;
    bool gateOn;
    int expectedAttacks; // in two LFO cycles
};

// GoogleTest finds this overload by argument type and prints the case name instead of the raw
// bytes.
void PrintTo(const GatingCase& c, std::ostream* os) { *os << c.name; }

class ControlStageGating : public ::testing::TestWithParam<GatingCase>
{
};

TEST_P(ControlStageGating, AdsrFollowsItsTriggerSource)
{
    const auto c = GetParam();
    ControlStage stage;
    stage.setSampleRate(fs);
    stage.setLfoRate(2.0f);
    stage.getAdsr().set_attack_time(0.01f);
    stage.getAdsr().set_decay_time(0.01f);
    // Full sustain keeps the level above 0.5 while gated, so each upward crossing counted below is
    // one attack.
    stage.getAdsr().set_sustain_level(1.0f);
    stage.getAdsr().set_release_time(0.01f);
    stage.setAdsrTriggerSource(c.adsrFromLfo);
    stage.setAdsrAutoRepeat(c.autoRepeat);
    stage.requestLfoRestart();
    ControlVoiceHarness<ControlStage> voice { stage };
    voice.heldKeys = c.heldKeys;
    if (c.gateOn)
        stage.gateOn();
    voice.run((long) fs); // two cycles of 0.5 s

    int attacks = 0;
    for (size_t i = 1; i < voice.adsr.size(); ++i)
        if (voice.adsr[i - 1] < 0.5f && voice.adsr[i] >= 0.5f)
            ++attacks;
    EXPECT_EQ(attacks, c.expectedAttacks);

    // Only where the LFO really gates the envelope does it fall mid-cycle; a held keyboard gate
    // stays up and the ungated case stays at zero. A cycle is 24000 samples, so the indices are
    // its quarter and three-quarter points.
    if (c.adsrFromLfo && (c.autoRepeat || c.heldKeys > 0))
    {
        // Up during the first half of each cycle, down during the second.
        EXPECT_GT(voice.adsr[6000], 0.99f);
        EXPECT_LT(voice.adsr[18000], 0.01f);
        EXPECT_GT(voice.adsr[30000], 0.99f);
        EXPECT_LT(voice.adsr[42000], 0.01f);
    }
}

// The keyboard case attacks once for its single gate, the gated LFO cases once per cycle. Names
// become part of the test names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Sources, ControlStageGating,
    ::testing::Values(GatingCase { "KeyboardHeld", false, false, 1, true, 1 },
                      GatingCase { "LfoWithKeyHeld", true, false, 1, true, 2 },
                      GatingCase { "LfoAutoRepeatWithoutKeys", true, true, 0, false, 2 },
                      GatingCase { "LfoAutoRepeatGateOnWaitsForTheLfo", true, true, 1, true, 2 },
                      GatingCase { "LfoWithoutKeysOrRepeat", true, false, 0, false, 0 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ControlStageGatingChanges, AutoRepeatOffWithoutKeysReleasesAtTheNextSubBlock)
{
    ControlStage stage;
    stage.setSampleRate(fs);
    stage.setLfoRate(1.0f);
    stage.setAdsrTriggerSource(true);
    stage.setAdsrAutoRepeat(true);
    stage.requestLfoRestart();
    ControlVoiceHarness<ControlStage> voice { stage };
    // 4800 samples lie well inside the first half cycle of 24000, so the LFO itself gives no
    // release yet.
    voice.run(4800);
    ASSERT_NE(stage.getAdsr().get_section(), dsp::AdsrRC::release);
    stage.setAdsrAutoRepeat(false);
    voice.run(1);
    EXPECT_EQ(stage.getAdsr().get_section(), dsp::AdsrRC::release);
}

TEST(ControlStageGatingChanges, GateOffEndsLfoGatingWithoutAutoRepeat)
{
    ControlStage stage;
    stage.setSampleRate(fs);
    stage.setLfoRate(4.0f);
    stage.getAdsr().set_release_time(0.01f);
    stage.setAdsrTriggerSource(true);
    ControlVoiceHarness<ControlStage> voice { stage };
    voice.heldKeys = 1;
    stage.gateOn();
    voice.run(6000);
    voice.heldKeys = 0;
    stage.gateOff();
    voice.run(48000);
    // Sample 12000 is where the next LFO cycle would start a new attack; by then the 480-sample
    // release begun at 6000 is over.
    EXPECT_EQ(*std::max_element(voice.adsr.begin() + 12000, voice.adsr.end()), 0.0f);
}
} // namespace
