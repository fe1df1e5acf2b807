/*
 * Drives the effect chain with impulses, tones, noise and silence and checks the samples that come
 * out. Parameters go in through the rig's host, tempo through its time unit, and signals pass
 * through the chain block by block. The rig keeps its state between runs within a test, so a
 * typical test sets parameters, runs silence until the ramps end, and then measures. Echoes and
 * tails left by one run therefore show up in the next, which the clearing tests rely on.
 */
#include "tests/engine/dsp/EffectSignals.h"
#include "tests/support/EffectTestLayout.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <random>
#include <utility>

namespace
{
// Expected positions below, such as 24000 or 312, are written as sample counts for this rate and
// do not follow it if it changes.
constexpr float rate = 48000.0f;
// The output-gain test expects half gain at sample 256, the middle of this block, so the two must
// change together.
constexpr int blockSize = 512;
// Equals 10^(-4/20), the factor the chain's output carries while its output gain is at 1.
constexpr float trim = 0.63095734f;

namespace ID = ParameterIDs;

// The effect chain at 48 kHz with 32-sample sub-blocks; delay and distortion
// start off and the reverb silent, so each test switches on what it measures.
class EffectChainTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        rig.chain.setSubBlockSetting(2);
        setAll({ { ID::DelayState, 0.0f }, { ID::DelayFeedback, 0.0f }, { ID::ReverbState, 0.0f } });
    }

    using Settings = std::initializer_list<std::pair<juce::String, float>>;

    void set(const juce::String& id, float value) { rig.host.set(id, value); }
    void setAll(Settings settings) { setAll(rig, settings); }

    // Sets the parameters on a rig's host in the order listed.
    static void setAll(EffectTestRig& target, Settings settings)
    {
        for (const auto& [id, value] : settings)
            target.host.set(id, value);
    }

    // Runs a stereo signal through the chain in blocks; returns the output.
    juce::AudioBuffer<float> run(const std::vector<float>& left, const std::vector<float>& right,
                                 int block = blockSize)
    {
        // The length comes from the left signal alone, so the right one must hold at least as many
        // samples or the copy reads past its end.
        const int length = (int) left.size();
        // Holds the input first and is overwritten block by block with the output; a block is
        // copied out before its place is written.
        juce::AudioBuffer<float> out(2, length);
        out.copyFrom(0, 0, left.data(), length);
        out.copyFrom(1, 0, right.data(), length);
        juce::AudioBuffer<float> piece(2, block);
        for (int p = 0; p < length; p += block)
        {
            // The last block may be short: 24000 samples in blocks of 512 give 46 full ones and
            // one of 448. The piece still holds older samples beyond n then, so n is passed along.
            const int n = std::min(block, length - p);
            for (int c = 0; c < 2; ++c)
                piece.copyFrom(c, 0, out, c, p, n);
            rig.chain.process(piece, n);
            for (int c = 0; c < 2; ++c)
                out.copyFrom(c, p, piece, c, 0, n);
        }
        return out;
    }

    juce::AudioBuffer<float> run(const std::vector<float>& both, int block = blockSize) { return run(both, both, block); }

    // Lets ramps, delay-time transitions and the output gain settle on silence.
    void settle(int samples = 24000) { run(std::vector<float>((size_t) samples, 0.0f)); }

    static std::vector<float> impulse(size_t length, size_t at = 0, float height = 1.0f)
    {
        std::vector<float> x(length, 0.0f);
        // The position must lie below the length; an empty signal has no valid one.
        x[at] = height;
        return x;
    }

    static std::vector<float> channel(const juce::AudioBuffer<float>& b, int c)
    {
        return { b.getReadPointer(c), b.getReadPointer(c) + b.getNumSamples() };
    }

    // Positions of samples whose magnitude exceeds threshold.
    static std::vector<int> peaks(const juce::AudioBuffer<float>& b, int c, float threshold)
    {
        std::vector<int> found;
        // Records where the threshold is first crossed, not the maximum. The four samples after a
        // recorded position are skipped so that a smeared echo counts once: after 100, the next
        // possible entry is 105. A longer stretch above the threshold gives several entries.
        for (int i = 0; i < b.getNumSamples(); ++i)
            if (std::abs(b.getSample(c, i)) > threshold && (found.empty() || i > found.back() + 4))
                found.push_back(i);
        return found;
    }

    EffectTestRig rig { rate };
};

class DelayChainTest : public EffectChainTest
{
protected:
    void SetUp() override
    {
        // Must come first, because the base set-up switches the delay off and would undo the
        // settings below.
        EffectChainTest::SetUp();
        set(ID::DelayState, 1.0f);
        set(ID::DelayAmount, 1.0f);
    }

    void setTimes(float beats)
    {
        set(ID::DelayTimeL, beats);
        set(ID::DelayTimeR, beats);
    }
};
} // namespace

TEST_F(DelayChainTest, OneBeatAt120BpmEchoesAfter24000Samples)
{
    setTimes(1.0f);
    settle();
    // Long enough for the echo at 24000; with feedback at 0 the dry impulse and this echo are the
    // only peaks expected.
    const auto out = run(impulse(30000));
    const auto found = peaks(out, 0, 0.1f);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], 0);
    EXPECT_NEAR(found[1], 24000, 1);
    EXPECT_NEAR(out.getSample(0, found[1]), trim, 0.01f);
}

TEST_F(DelayChainTest, PingPongPutsTheFirstEchoOnTheRightAndFeedbackDecays)
{
    setTimes(0.25f); // 6000 samples
    set(ID::DelayFeedback, 0.5f);
    set(ID::DelayPPMode, 1.0f);
    settle();
    // Only the left channel gets the impulse, so a peak on the right must have crossed over. The
    // run also has room for a fourth echo at 24000, hence the minimum counts below instead of
    // exact ones.
    const auto out = run(impulse(25000), std::vector<float>(25000, 0.0f));

    const auto left = peaks(out, 0, 0.01f);
    const auto right = peaks(out, 1, 0.01f);
    ASSERT_GE(left.size(), 2u);
    ASSERT_GE(right.size(), 2u);
    EXPECT_EQ(left[0], 0);          // the dry impulse
    EXPECT_NEAR(right[0], 6000, 1); // first echo crossed to the right
    EXPECT_NEAR(left[1], 12000, 1); // second back on the left
    EXPECT_NEAR(right[1], 18000, 1);
    // Ratios of neighbouring echoes cancel the trim and the delay's own level, leaving the
    // feedback factor.
    const float first = out.getSample(1, right[0]);
    const float second = out.getSample(0, left[1]);
    const float third = out.getSample(1, right[1]);
    EXPECT_NEAR(second / first, 0.5f, 0.01f);
    EXPECT_NEAR(third / second, 0.5f, 0.01f);
}

TEST_F(DelayChainTest, TempoChangeClearsTheEchoesAndNewOnesComeAtTheNewTime)
{
    setTimes(1.0f);
    settle();
    run(impulse(12000));               // an echo is due 12000 samples from now
    rig.timeUnit.set_tempo(60.0);      // one beat is now 48000 samples
    // The first chunk after a clear fades in, so the new note comes a little later.
    const auto out = run(impulse(51000, 1000));

    // The new impulse at 1000 plus 48000 samples gives 49000, inside the run; a surviving old echo
    // would add a third peak.
    const auto found = peaks(out, 0, 0.1f);
    ASSERT_EQ(found.size(), 2u) << "the old echo at 12000 must be gone";
    EXPECT_EQ(found[0], 1000);
    EXPECT_NEAR(found[1], 49000, 1);
}

TEST_F(DelayChainTest, SlowTempoHoldsTheEchoAtTheLongestTimeInsteadOfAStaleOne)
{
    setTimes(2.0f);
    rig.timeUnit.set_tempo(40.0); // 3 s: beyond both the 2 s maximum and the ring
    settle();
    // Two beats at 40 BPM would be 144000 samples, past the end of this run, while the 2 s limit
    // puts the echo at 96000.
    const auto out = run(impulse(100000));
    const auto found = peaks(out, 0, 0.1f);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_NEAR(found[1], 96000, 1);
}

TEST_F(DelayChainTest, ClearRequestDropsTheEchoes)
{
    setTimes(0.5f);
    settle();
    // The echo is 12000 samples long in coming, so it is still pending, due 8000 samples into the
    // next run.
    run(impulse(4000));
    rig.delay.requestClear();
    const auto out = run(std::vector<float>(30000, 0.0f));
    EXPECT_LT(out.getMagnitude(0, 0, out.getNumSamples()), 1e-6f);
}

TEST_F(EffectChainTest, ReverbWithoutSizeDecayDepthAndPredelayIsOneTapPerChannel)
{
    setAll({ { ID::ReverbState, 1.0f }, { ID::ReverbSize, 0.0f }, { ID::ReverbDecay, 0.0f }, { ID::ReverbModDepth, 0.0f },
             { ID::ReverbPredelay, 0.0f }, { ID::ReverbMix, 1.0f } });
    settle();
    const auto out = run(impulse(4000));

    const auto left = peaks(out, 0, 0.05f);
    const auto right = peaks(out, 1, 0.05f);
    ASSERT_EQ(left.size(), 2u);
    ASSERT_EQ(right.size(), 2u);
    // The first entry is the peak before the tap, so the tap itself is the second one. The
    // channels have different tap times, 6.5 ms and 7.5 ms.
    EXPECT_EQ(left[1], 312);
    EXPECT_EQ(right[1], 360);
    EXPECT_NEAR(out.getSample(0, 312), 0.35f * trim, 0.05f);
}

TEST_F(EffectChainTest, PresetsSetTheHostAndEveryTailDiesAway)
{
    set(ID::ReverbState, 1.0f);
    // A fixed seed keeps the noise repeatable; the generator runs on between presets, so they get
    // different stretches of it.
    std::mt19937 gen(5);
    std::uniform_real_distribution<float> dist(-0.5f, 0.5f);
    for (int preset = 0; preset < ReverbPresets::count; ++preset)
    {
        rig.reverb.applyPreset(preset);
        // The parameter stores a normalised value, so it is converted back to its own units before
        // comparing.
        const auto* mix = rig.host.tree.getParameter(ID::ReverbMix);
        EXPECT_GT(mix->convertFrom0to1(mix->getValue()), 0.45f);
        // Drops the previous preset's tail, which would otherwise add to the levels measured for
        // this one.
        rig.reverb.requestClear();

        std::vector<float> x((size_t) rate * 2, 0.0f);
        for (size_t i = 0; i < (size_t) rate / 4; ++i)
            x[i] = dist(gen);
        const auto out = run(x);

        const size_t window = (size_t) rate / 4;
        std::vector<double> tail;
        // Windows are 12000 samples. Window 0 holds the noise and window 1 is left out as the
        // transition, so measuring starts at sample 24000.
        for (size_t w = 2; w < 8; ++w)
            tail.push_back(EffectSignals::rms(out.getReadPointer(0) + w * window, window));
        // The comparison is strict, so two windows of pure zeros would fail as well. The index
        // counts from the first measured window: 1 in the message means samples 36000 to 47999.
        for (size_t w = 1; w < tail.size(); ++w)
            EXPECT_LT(tail[w], tail[w - 1]) << "preset " << preset << " window " << w;
    }
    const auto* size = rig.host.tree.getParameter(ID::ReverbSize);
    rig.reverb.applyPreset(3);
    EXPECT_NEAR(size->convertFrom0to1(size->getValue()), 0.7f, 0.01f);
    rig.reverb.applyPreset(7); // out of range: ignored
    EXPECT_NEAR(size->convertFrom0to1(size->getValue()), 0.7f, 0.01f);
}

TEST_F(EffectChainTest, ReverbClearSilencesTheTail)
{
    setAll({ { ID::ReverbState, 1.0f }, { ID::ReverbMix, 1.0f }, { ID::ReverbDecay, 0.9f } });
    settle(4800);
    std::vector<float> x(9600, 0.0f);
    // The second half stays silent, so the clear arrives while the tail is sounding on its own.
    std::fill(x.begin(), x.begin() + 4800, 0.3f);
    run(x);
    rig.reverb.requestClear();
    const auto out = run(std::vector<float>(48000, 0.0f));
    EXPECT_EQ(out.getMagnitude(0, 0, out.getNumSamples()), 0.0f);
}

TEST_F(EffectChainTest, TinyInputPassesTheDistortionUnchanged)
{
    const auto tiny = EffectSignals::sine(440.0, rate, 4096, 1.4e-6f); // RMS 1e-6
    settle(2048);
    // Both runs feed the same samples from the start after the output gain has settled, so the
    // comparison can demand exact equality.
    const auto off = run(tiny);
    set(ID::DistortionState, 1.0f);
    set(ID::DistortionGain, 1.0f);
    const auto on = run(tiny);
    for (int i = 0; i < on.getNumSamples(); ++i)
        ASSERT_EQ(on.getSample(0, i), off.getSample(0, i)) << i;
}

TEST_F(EffectChainTest, SwitchingTheDistortionOnFadesIn)
{
    const auto tone = EffectSignals::sine(300.0, rate, 8192, 0.5f);
    settle(2048);
    const auto dry = run(std::vector<float>(tone.begin(), tone.begin() + 64));
    EXPECT_NEAR(dry.getSample(0, 40), tone[40] * trim, 1e-6f); // off: unchanged
    set(ID::DistortionState, 1.0f);
    const auto out = run(tone);

    EXPECT_EQ(out.getSample(0, 0), 0.0f);
    double early = 0.0, late = 0.0;
    // Extends each early sample along a straight line to 32 samples: 0.01 at sample 4 counts as
    // 0.08. With the limit of four times the later peak, sample 1 must stay below an eighth of
    // that peak, which a sudden jump to full level would break.
    for (int i = 1; i < 8; ++i)
        early = std::max(early, (double) std::abs(out.getSample(0, i)) * 32.0 / i);
    for (int i = 1000; i < 8000; ++i)
        late = std::max(late, (double) std::abs(out.getSample(0, i)));
    EXPECT_LT(early, 4.0 * late);
    EXPECT_TRUE(EffectSignals::allNormalOrZero(out.getReadPointer(0), (size_t) out.getNumSamples()));
}

TEST_F(EffectChainTest, OutputAmpTrimsByFourDecibels)
{
    settle(2048);
    const auto tone = EffectSignals::sine(1000.0, rate, 2048, 0.5f);
    const auto out = run(tone);
    for (int i : { 0, 100, 777, 2047 })
        EXPECT_NEAR(out.getSample(1, i), tone[(size_t) i] * trim, 1e-6f);
}

TEST_F(EffectChainTest, OutputGainRisesFromSilenceAndRampsEachChangeAcrossTheBlock)
{
    const std::vector<float> ones(blockSize, 1.0f);
    // No settling beforehand, since the rise from silence on the very first block is what is
    // measured.
    const auto first = run(ones);
    EXPECT_EQ(first.getSample(0, 0), 0.0f);
    EXPECT_NEAR(first.getSample(0, 256), 0.5f * trim, 1e-5f);
    settle(4096);

    set(ID::OutputAmp, 0.5f);
    std::vector<float> gains;
    for (int b = 0; b < 6; ++b)
    {
        const auto out = run(ones);
        // With an input of ones, dividing by the trim leaves the output gain itself.
        for (int i = 0; i < blockSize; ++i)
            gains.push_back(out.getSample(0, i) / trim);
    }
    for (size_t i = 1; i < gains.size(); ++i)
        ASSERT_LE(gains[i], gains[i - 1] + 1e-7f) << i;
    for (size_t i = 2; i < blockSize; ++i) // linear within the block
        EXPECT_NEAR(gains[i] - gains[i - 1], gains[1] - gains[0], 1e-6f);
    EXPECT_LT(gains[blockSize - 1], 1.0f);
    EXPECT_NEAR(gains.back(), 0.5f, 1e-6f);
    // The first sample of the sixth block is already at the target, so the change has ended before
    // that block.
    EXPECT_NEAR(gains[gains.size() - blockSize], 0.5f, 1e-6f);
}

TEST_F(EffectChainTest, LongBlocksAreSplitAndSoundLikeShortOnes)
{
    // Covers the three parameters the fixture's set-up changes, so the twin, which never goes
    // through that set-up, ends with the same values.
    const Settings everyEffect { { ID::DelayState, 1.0f }, { ID::DelayFeedback, 0.0f }, { ID::DelayTimeL, 0.25f },
                                 { ID::ReverbState, 1.0f }, { ID::ReverbMix, 0.5f },   { ID::DistortionState, 1.0f },
                                 { ID::DistortionGain, 0.5f } };
    setAll(everyEffect);
    settle();

    EffectTestRig twin { rate };
    twin.chain.setSubBlockSetting(2);
    setAll(twin, everyEffect);
    {
        juce::AudioBuffer<float> silence(2, 24000);
        silence.clear();
        // Repeats the fixture's settling, 24000 silent samples in the same block sizes, so both
        // rigs start the tone in the same state.
        for (int p = 0; p < 24000; p += blockSize)
        {
            // Refers to the silence buffer's memory without copying; output overwrites a stretch
            // only once it has been used as input.
            juce::AudioBuffer<float> piece(silence.getArrayOfWritePointers(), 2, p, std::min(blockSize, 24000 - p));
            twin.chain.process(piece, piece.getNumSamples());
        }
    }

    const auto tone = EffectSignals::sine(220.0, rate, 8192, 0.4f);
    const auto shortBlocks = run(tone, blockSize);
    juce::AudioBuffer<float> longBlock(2, 8192);
    longBlock.copyFrom(0, 0, tone.data(), 8192);
    longBlock.copyFrom(1, 0, tone.data(), 8192);
    // One call takes what the other rig received as 16 blocks of 512.
    twin.chain.process(longBlock, 8192);

    for (int i = 0; i < 8192; ++i)
        ASSERT_NEAR(longBlock.getSample(0, i), shortBlocks.getSample(0, i), 1e-6f) << i;
}

TEST_F(EffectChainTest, OutOfRangeSettingsAreClamped)
{
    struct Case
    {
        int setting, subBlock;
    };
    // The size is 8 doubled once per setting step, so -4 acts as 0 and gives 8, and 9 acts as 3
    // and gives 64.
    for (const Case c : { Case { -4, 8 }, Case { 0, 8 }, Case { 3, 64 }, Case { 9, 64 } })
    {
        rig.chain.setSubBlockSetting(c.setting);
        EXPECT_EQ(rig.chain.getSubBlockSize(), c.subBlock) << c.setting;
    }
    // Here the second number is the expected oversampling factor, not a sub-block size. The last
    // case leaves the factor at 16 for the loud run below.
    for (const Case c : { Case { -1, 4 }, Case { 1, 8 }, Case { 5, 16 } })
    {
        rig.distortion.setOversamplingSetting(c.setting);
        EXPECT_EQ(rig.distortion.getOversamplingFactor(), c.subBlock) << c.setting;
    }

    // The largest sub-block with the distortion driving a loud tone stays inside its tables.
    rig.chain.setSubBlockSetting(12);
    setAll({ { ID::DistortionState, 1.0f }, { ID::DistortionGain, 1.0f }, { ID::ReverbState, 1.0f } });
    const auto out = run(EffectSignals::sine(100.0, rate, 8192, 0.9f), 8192);
    EXPECT_TRUE(EffectSignals::allNormalOrZero(out.getReadPointer(0), 8192));
    // Looks at the second half only, because this test does not settle and the output starts from
    // silence.
    EXPECT_GT(out.getMagnitude(0, 4096, 4096), 0.1f);
}
