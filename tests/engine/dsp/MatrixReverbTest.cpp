/*
 * Feeds impulses, noise and sines through the reverb in chunks and checks the wet output. With
 * size, decay and depth at 0 the network reduces to a single tap, which makes delays, predelay and
 * damping directly measurable; other tests use long noise runs to check stability, decay and equal
 * results across code paths and write positions. Clearing has an order: startClear, then clearStep
 * until it returns true, and only then more sound. The preset tests read the same settings from
 * stored trees.
 */
#include "engine/dsp/CpuFeatures.h"
#include "engine/dsp/MatrixReverb.h"
#include "engine/dsp/ReverbPresets.h"
#include "tests/engine/dsp/EffectSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

namespace
{
constexpr float rate = 48000.0f;

// Stereo input and the reverb's wet output for it, run in chunks.
struct StereoRun
{
    std::vector<float> left, right;
};

StereoRun runReverb(MatrixReverb& reverb, const std::vector<float>& inL, const std::vector<float>& inR,
                    const MatrixReverb::Settings& settings, int channels = 2)
{
    StereoRun out { std::vector<float>(inL.size()), std::vector<float>(inL.size()) };
    // A call takes at most maxChunk samples, so the input is cut up and the last chunk may be
    // shorter. State stays in the reverb between chunks, and between calls of this helper.
    for (size_t p = 0; p < inL.size(); p += MatrixReverb::maxChunk)
    {
        const int n = (int) std::min<size_t>(MatrixReverb::maxChunk, inL.size() - p);
        // Both channels are passed even for a mono run; the right output then keeps the zeros it
        // was created with unless the reverb writes to it.
        const float* in[] = { inL.data() + p, inR.data() + p };
        float* wet[] = { out.left.data() + p, out.right.data() + p };
        reverb.process(in, wet, channels, n, settings);
    }
    return out;
}

// Baseline for tests that measure one tap: a test changes a single setting and any difference
// comes from that setting.
MatrixReverb::Settings dryTap()
{
    MatrixReverb::Settings s;
    s.modulationRate = 1.0f;
    return s; // size, decay, depth, predelay and damping 0
}

std::vector<float> noise(size_t length, float amplitude, unsigned seed)
{
    // A fixed seed gives the same sequence on each call, so two reverbs can be fed equal input.
    // Different seeds keep left and right unrelated.
    std::mt19937 gen(seed);
    std::uniform_real_distribution<float> dist(-amplitude, amplitude);
    std::vector<float> x(length);
    for (auto& v : x)
        v = dist(gen);
    return x;
}

double energy(const std::vector<float>& x, size_t from, size_t to)
{
    double e = 0.0;
    for (size_t i = from; i < to; ++i)
        e += (double) x[i] * x[i];
    return e;
}
} // namespace

TEST(MatrixReverb, WithoutSizeDecayAndDepthEachChannelIsOneTapAtItsShortestLine)
{
    MatrixReverb reverb;
    reverb.setSampleRate(rate);
    std::vector<float> impulse(2000, 0.0f);
    impulse[0] = 1.0f;
    const auto out = runReverb(reverb, impulse, impulse, dryTap());

    // Line 0 is 7 ms, shifted by 0.5 ms down on the left and up on the right.
    EXPECT_EQ(EffectSignals::indexOfPeak(out.left.data(), out.left.size()), 312u);
    EXPECT_EQ(EffectSignals::indexOfPeak(out.right.data(), out.right.size()), 360u);
    EXPECT_NEAR(out.left[312], 0.35f, 0.035f);
    for (const auto* ch : { &out.left, &out.right })
    {
        const size_t peak = EffectSignals::indexOfPeak(ch->data(), ch->size());
        const double total = energy(*ch, 0, ch->size());
        // Nearly all the energy must lie within three samples from the peak, so a second tap or
        // any feedback would fail here.
        EXPECT_GT(energy(*ch, peak, peak + 3) / total, 0.99);
    }
}

TEST(MatrixReverb, WhereTheLinesStandInTheirRingsDoesNotChangeTheSound)
{
    // One reverb has run half a second of silence first, so its lines' write positions, and the
    // reads behind them, pass the rings' ends at other moments of the same input. A tap read
    // wrongly at an end would differ by about a whole sample of noise.
    const MatrixReverb::Settings s { .predelaySeconds = 0.01f, .size = 0.7f, .decay = 0.8f, .damping = 0.3f };
    MatrixReverb advanced, fresh;
    for (auto* reverb : { &advanced, &fresh })
        reverb->setSampleRate(rate);
    const std::vector<float> silence((size_t) (rate / 2), 0.0f);
    runReverb(advanced, silence, silence, s);

    // Two and a half seconds: one second of noise and then, after the fills below, one and a half
    // seconds of tail.
    auto left = noise((size_t) (2.5f * rate), 0.5f, 3), right = noise(left.size(), 0.5f, 4);
    std::fill(left.begin() + (long) rate, left.end(), 0.0f); // then the tail alone
    std::fill(right.begin() + (long) rate, right.end(), 0.0f);
    const auto a = runReverb(advanced, left, right, s);
    const auto b = runReverb(fresh, left, right, s);
    EXPECT_GT(energy(b.left, (size_t) (2 * rate), left.size()), 0.0); // the tails pass the ends
    // Only the read positions' rounding, which depends on the write position, may differ.
    for (size_t i = 0; i < left.size(); ++i)
    {
        ASSERT_NEAR(a.left[i], b.left[i], 5e-3f) << i;
        ASSERT_NEAR(a.right[i], b.right[i], 5e-3f) << i;
    }
}

TEST(MatrixReverb, TheSse2AndTheWiderPathGiveTheSameBits)
{
    // A modulated read moves every line's fraction; 2.5 seconds take the writes and the
    // reads past the rings' ends, where the taps are read one by one.
    const MatrixReverb::Settings s { .predelaySeconds = 0.003f, .size = 1.0f, .decay = 0.9f,
                                     .modulationRate = 0.7f, .modulationDepth = 2.0f, .damping = -0.4f };
    const auto left = noise((size_t) (2.5f * rate), 0.5f, 5), right = noise(left.size(), 0.5f, 6);
    const auto render = [&]
    {
        // A new reverb for each render, so both start from the same state and only the code path
        // differs.
        MatrixReverb reverb;
        reverb.setSampleRate(rate);
        return runReverb(reverb, left, right, s);
    };
    const auto wide = render();
    const auto narrow = [&]
    {
        // The guard lives until the render has returned, so only this second run is restricted;
        // the first was made before it existed.
        const dsp::cpu::ScopedSse2Only sse2;
        return render();
    }();
    // Half a second of remaining tail must hold sound, otherwise the comparison below could pass
    // on two silent buffers.
    ASSERT_GT(energy(wide.left, (size_t) (2 * rate), left.size()), 0.0);
    // Compares bytes rather than values, so even a rounding difference in the last bit fails.
    EXPECT_EQ(0, std::memcmp(wide.left.data(), narrow.left.data(), left.size() * sizeof(float)));
    EXPECT_EQ(0, std::memcmp(wide.right.data(), narrow.right.data(), left.size() * sizeof(float)));
}

TEST(MatrixReverb, PredelayShiftsTheTapAndIsHeldAtOneSecond)
{
    struct Case
    {
        float predelay;
        size_t expectedPeak;
    };
    // 0.25 s is 12000 samples on top of the tap's 312. A request of 3 s is held at one second and
    // peaks at 48312, which the 50000 samples of input still cover.
    for (const Case c : { Case { 0.25f, 12000u + 312u }, Case { 3.0f, 48000u + 312u } })
    {
        MatrixReverb reverb;
        reverb.setSampleRate(rate);
        auto settings = dryTap();
        settings.predelaySeconds = c.predelay;
        std::vector<float> impulse(50000, 0.0f);
        impulse[0] = 1.0f;
        const auto out = runReverb(reverb, impulse, impulse, settings);
        EXPECT_EQ(EffectSignals::indexOfPeak(out.left.data(), out.left.size()), c.expectedPeak) << c.predelay;
    }
}

TEST(MatrixReverb, MonoRunsOnlyTheLeftNetwork)
{
    MatrixReverb reverb;
    reverb.setSampleRate(rate);
    std::vector<float> impulse(1000, 0.0f);
    impulse[0] = 1.0f;
    const auto out = runReverb(reverb, impulse, impulse, dryTap(), 1);
    EXPECT_EQ(EffectSignals::indexOfPeak(out.left.data(), out.left.size()), 312u);
    // Exactly zero, although the same impulse was offered on the right input.
    EXPECT_EQ(energy(out.right, 0, out.right.size()), 0.0);
}

// Positive damping removes lows and negative damping removes highs, so the first case cuts 100 Hz
// and keeps 10 kHz, and the second cuts 4 kHz and keeps 5 Hz.
struct DampingCase
{
    float damping;
    double cutFrequency;  // attenuated by the damping
    double keptFrequency; // passes
    double minimumCutDb;
};

class MatrixReverbDamping : public ::testing::TestWithParam<DampingCase>
{
};

TEST_P(MatrixReverbDamping, DampingFiltersTheReverbTone)
{
    const auto c = GetParam();
    const auto levelAt = [&](float damping, double frequency) {
        MatrixReverb reverb;
        reverb.setSampleRate(rate);
        auto settings = dryTap();
        settings.damping = damping;
        const auto in = EffectSignals::sine(frequency, rate, 24000, 0.5f);
        const auto out = runReverb(reverb, in, in, settings);
        // The first 4000 samples are skipped so that the filter's onset does not count. The window
        // ends at sample 20384, inside the 24000 rendered.
        return EffectSignals::amplitudeAt(out.left.data() + 4000, 16384, frequency, rate);
    };
    // Each level is divided by the level at the same frequency without damping, which cancels the
    // gain of the tap itself.
    const double cut = EffectSignals::decibels(levelAt(c.damping, c.cutFrequency) / levelAt(0.0f, c.cutFrequency));
    const double kept = EffectSignals::decibels(levelAt(c.damping, c.keptFrequency) / levelAt(0.0f, c.keptFrequency));
    EXPECT_LT(cut, -c.minimumCutDb);
    EXPECT_GT(kept, -3.5);
}

INSTANTIATE_TEST_SUITE_P(HighAndLow, MatrixReverbDamping,
                         ::testing::Values(DampingCase { 1.0f, 100.0, 10000.0, 20.0 },
                                           DampingCase { -1.0f, 4000.0, 5.0, 30.0 }));

TEST(MatrixReverb, LongestSettingStaysBoundedOverAMinuteOfInput)
{
    MatrixReverb reverb;
    reverb.setSampleRate(rate);
    const MatrixReverb::Settings longest { .predelaySeconds = 1.0f, .size = 2.0f, .decay = 1.0f,
                                           .modulationRate = 5.0f, .modulationDepth = 1.0f };
    const auto in = noise(60 * (size_t) rate, 0.5f, 1);
    const auto out = runReverb(reverb, in, in, longest);

    const size_t tenSeconds = 10 * (size_t) rate;
    // Compares seconds 20 to 30 with seconds 50 to 60. The build-up is over by the first window,
    // so a clearly louder last one would mean that the feedback keeps gaining energy.
    const double settled = EffectSignals::rms(out.left.data() + 2 * tenSeconds, tenSeconds);
    const double last = EffectSignals::rms(out.left.data() + 5 * tenSeconds, tenSeconds);
    // Rules out a silent output, which would pass the upper bounds.
    EXPECT_GT(settled, 0.01);
    EXPECT_LT(last, settled * 1.5);
    // Neither NaN, infinity nor denormal numbers may appear; denormals can make long tails very
    // slow to compute.
    EXPECT_TRUE(EffectSignals::allNormalOrZero(out.left.data(), out.left.size()));
    EXPECT_TRUE(EffectSignals::allNormalOrZero(out.right.data(), out.right.size()));
    EXPECT_LT(std::abs(out.left[EffectSignals::indexOfPeak(out.left.data(), out.left.size())]), 20.0f);
}

TEST(MatrixReverb, EveryPresetTailDiesAwayAfterTheInputStops)
{
    const auto presets = ReverbPresets::load();
    for (size_t p = 0; p < presets.size(); ++p)
    {
        // A setting missing from the tree would read as 0 here; the test of the preset trees at
        // the end checks that the ids are present.
        const auto value = [&](const char* id) {
            return (float) presets[p].getChildWithProperty("id", id).getProperty("value");
        };
        const MatrixReverb::Settings s { .predelaySeconds = value("ReverbPredelay"),
                                         .size = value("ReverbSize"),
                                         .decay = value("ReverbDecay"),
                                         .modulationRate = value("ReverbModFreq"),
                                         .modulationDepth = value("ReverbModDepth"),
                                         .damping = value("ReverbDamping") };

        MatrixReverb reverb;
        reverb.setSampleRate(rate);
        const size_t half = (size_t) rate / 2;
        auto in = noise(8 * half, 0.5f, (unsigned) p + 7);
        // Half a second of noise followed by three and a half seconds of silence.
        std::fill(in.begin() + (long) half, in.end(), 0.0f);
        const auto out = runReverb(reverb, in, in, s);

        const double during = EffectSignals::rms(out.left.data(), half);
        std::vector<double> tail;
        // Window 0 holds the input, and window 1 is left out because predelayed sound may still be
        // building up in it. Windows 2 to 7 must each be quieter than the one before.
        for (size_t w = 2; w < 8; ++w)
            tail.push_back(EffectSignals::rms(out.left.data() + w * half, half));
        for (size_t w = 1; w < tail.size(); ++w)
            EXPECT_LT(tail[w], tail[w - 1]) << "preset " << p << " window " << w;
        // The first and last of the six windows start 2.5 s apart, so a fall of 10 dB between them
        // counts as 4 dB per second.
        const double rateDbPerSecond = EffectSignals::decibels(tail.front() / tail.back()) / 2.5;
        EXPECT_GT(rateDbPerSecond, 1.0) << "preset " << p;
        EXPECT_LT(tail.back(), during) << "preset " << p;
        std::printf("preset %zu: tail falls %.1f dB/s\n", p, rateDbPerSecond);
    }
}

TEST(MatrixReverb, ClearIsSpreadOverCallsAndLeavesNoOldSound)
{
    MatrixReverb reverb;
    reverb.setSampleRate(rate);
    const MatrixReverb::Settings s { .predelaySeconds = 0.5f, .size = 1.0f, .decay = 0.9f };
    const auto in = noise(48000, 0.5f, 3);
    runReverb(reverb, in, in, s);

    reverb.startClear();
    EXPECT_FALSE(reverb.clearStep(64)) << "one sub-block must not zero every buffer";
    // Starts at 1 for the call just made. The upper bound ends the loop if the clear never
    // finishes, and isClearing then fails the test.
    int calls = 1;
    while (! reverb.clearStep(64) && calls < 100000)
        ++calls;
    EXPECT_FALSE(reverb.isClearing());

    const std::vector<float> silence(96000, 0.0f);
    // Two seconds of silence outlast the predelay of half a second, so sound left in any buffer
    // would have time to come out. The energy must be exactly 0.
    const auto out = runReverb(reverb, silence, silence, s);
    EXPECT_EQ(energy(out.left, 0, out.left.size()) + energy(out.right, 0, out.right.size()), 0.0);
}

// A clear zeroes only what was written since the previous one; what it skips must be silent too.
class MatrixReverbShortRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        reverb.setSampleRate(rate);
        s.size = 1.0f;
        s.decay = 0.9f;
        s.predelaySeconds = 0.5f;
    }

    // Counts the calls a clear needs, including the one that reports the end. startClear must come
    // first.
    int clearCalls()
    {
        int calls = 1;
        while (! reverb.clearStep(64) && calls < 100000)
            ++calls;
        return calls;
    }

    // Runs silence with the settings of the earlier sound, so anything left in the lines is read
    // and recirculated into the output.
    double energyAfter(size_t length)
    {
        const std::vector<float> silence(length, 0.0f);
        const auto out = runReverb(reverb, silence, silence, s);
        return energy(out.left, 0, out.left.size()) + energy(out.right, 0, out.right.size());
    }

    MatrixReverb reverb;
    MatrixReverb::Settings s;
};

TEST_F(MatrixReverbShortRun, ClearOfAShortRunIsQuickAndLeavesNoOldSound)
{
    const auto in = noise(48000, 0.5f, 5);
    runReverb(reverb, in, in, s);
    reverb.startClear();
    // The first clear also resets what counts as written, so the second one has only the 4800
    // samples after it to deal with.
    const int fullClear = clearCalls();

    const auto shortIn = noise(4800, 0.5f, 6);
    runReverb(reverb, shortIn, shortIn, s);
    reverb.startClear();
    const int shortClear = clearCalls();
    std::printf("clear calls of 64 samples: after 1 s %d, after 0.1 s %d\n", fullClear, shortClear);
    // The second run is ten times shorter, but only a factor of four is demanded, which leaves
    // room for work that does not shrink with the run.
    EXPECT_LT(shortClear * 4, fullClear);
    EXPECT_EQ(energyAfter(96000), 0.0);
}

TEST_F(MatrixReverbShortRun, ClearBegunAgainMidwayStillEmptiesEverything)
{
    const auto in = noise(30000, 0.5f, 7);
    runReverb(reverb, in, in, s);
    reverb.startClear();
    // One step leaves most of the buffers full. The second startClear must still cover them, even
    // though nothing was written since the first.
    reverb.clearStep(64);
    reverb.startClear();
    clearCalls();
    EXPECT_EQ(energyAfter(96000), 0.0);
}

TEST(ReverbPresets, FivePresetsOfSevenReverbParameters)
{
    const auto presets = ReverbPresets::load();
    const juce::StringArray order { "ReverbPredelay", "ReverbSize",     "ReverbDecay", "ReverbModFreq",
                                    "ReverbModDepth", "ReverbDamping", "ReverbMix" };
    for (const auto& preset : presets)
    {
        ASSERT_TRUE(preset.hasType("savedParams"));
        // Stops the test before children are read by index. The order of the ids is checked too,
        // since each child is compared with the name at the same place.
        ASSERT_EQ(preset.getNumChildren(), 7);
        for (int i = 0; i < 7; ++i)
        {
            EXPECT_TRUE(preset.getChild(i).hasType("PARAM"));
            EXPECT_EQ(preset.getChild(i)["id"].toString(), order[i]);
            EXPECT_TRUE(preset.getChild(i).hasProperty("value"));
        }
    }
    // Child 1 is ReverbSize in the order above, so this checks one stored number as well as the
    // structure.
    EXPECT_FLOAT_EQ((float) presets[3].getChild(1)["value"], 0.7f);
}
