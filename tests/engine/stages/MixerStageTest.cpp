/*
 * Measures the voice's mixer stage from outside: filter gains, cutoff tracking, type crossfades,
 * level ramps, ring modulation and behaviour at extreme settings. The filter tests mostly go
 * through FilterBench, which sets parameters on a MixerRig, writes the signal to slot 8 and the
 * tracking mix to slot 9 at 2 fs, and collects slot 14 at fs. The level tests call the mixer core
 * directly and read the mix from slot 10, still at 2 fs. The two full-resonance tests play notes
 * through a whole voice or the whole synth instead.
 */
#include "engine/parameters/ParameterIDs.h"
#include "tests/engine/dsp/SignalAnalysis.h"
#include "processor/PluginProcessor.h"
#include "tests/engine/voice/VoiceRig.h"
#include "tests/support/SynthRenderHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace
{
namespace ID = ParameterIDs;
using dsp_test::to_db;
using dsp_test::tone_phasor;

constexpr int subBlock = 32;
constexpr double pi = 3.14159265358979323846;

// A voice's mixer stage alone on the product's parameter tree, with its own work buffers.
struct MixerRig
{
    MixerRig()
    {
        mixer.setSampleRate (fs);
        mixer.setBuffers (*bank);
        mixer.clearBuffers();
    }

    // The value is in the parameter's own units, such as Hz for a cutoff, and is converted to the
    // 0 to 1 range that the host call expects.
    void set (const juce::String& id, float value)
    {
        auto* p = processor->getValueTreeState().getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    // Members are initialised in the order they are declared. The mixer's initialiser uses fs and
    // the processor, so it must stay below them; it is also destroyed first, while the parameter
    // tree and the buffers still exist.
    const float fs = 48000.0f;
    std::unique_ptr<Morvex3AudioProcessor> processor = std::make_unique<Morvex3AudioProcessor>();
    std::unique_ptr<WorkBufferBank> bank = std::make_unique<WorkBufferBank>();
    KV_MixerStage mixer { processor->getValueTreeState(), fs, processor->getTimeUnit(), processor->getMacroManager() };
};

// Drives a voice's mixer stage alone: a test signal in the noise slot (mixer channel 1
// at gain 1), the VCA at gain 1 without envelope, the output of slot 14 collected.
class FilterBench
{
public:
    FilterBench (int model, float cutoff, float resonance)
    {
        v.set (ID::NoiseRingMod, 1.0f);
        v.set (ID::NoiseAmp, 1.0f);
        v.set (ID::VCAGain, 1.0f);
        v.set (ID::VCAEnvDepth, 0.0f);
        v.set (ID::VCFType, (float) model);
        v.set (ID::VCFFreq, cutoff);
        v.set (ID::VCFResonance, resonance);
        // 512 samples of silence, about 10.7 ms, let the parameter changes above reach the mixer
        // before its state is snapped.
        run ([] (double) { return 0.0; }, 16 * subBlock);
        v.mixer.clearBuffers(); // snaps the cutoff smoother and ramps, ends any type crossfade
        out.clear();
    }

    // Runs n voice samples of the input x(t) (t in seconds), given at 2 fs.
    void run (const std::function<double (double)>& x, long n)
    {
        auto& bank = *v.bank;
        // Whole sub-blocks are rendered, so n is in effect rounded up to a multiple of 32. Time
        // starts again at 0 on each call, while the filter state and the collected output carry
        // over from the call before.
        for (long done = 0; done < n; done += subBlock)
        {
            v.mixer.processParameterChangeQueue (subBlock);
            for (int i = 0; i < 2 * subBlock; ++i)
            {
                bank[8][(size_t) i] = (float) x ((double) (2 * done + i) / (2.0 * v.fs));
                // The mix is constant over a run, so follow has to be set before run is called.
                bank[9][(size_t) i] = follow;
            }
            v.mixer.processSubBlock (subBlock, {});
            out.insert (out.end(), bank[14].begin(), bank[14].begin() + subBlock);
        }
    }

    // Steady gain (dB) for a -20 dBFS sine at f.
    double gainDb (double f)
    {
        out.clear();
        // This level keeps the 4075 model's limiter idle, so the measured gain is that of the
        // filter sections.
        const double a = 0.1;
        run ([=] (double t) { return a * std::sin (2.0 * pi * f * t); }, 16384);
        // The first 4096 samples, about 85 ms, are left out so that the filter's onset does not
        // colour the measurement; 12288 samples remain.
        const size_t settle = 4096;
        return to_db (std::abs (tone_phasor (out.data() + settle, out.size() - settle, v.fs, f, settle)) / a);
    }

    MixerRig v;
    float follow = 0.0f; // the sample-and-hold mix seen by audio-rate cutoff tracking
    std::vector<double> out;
};

// Any value other than 0 or 1 gets the last name.
const char* modelName (int model) { return model == 0 ? "4075" : model == 1 ? "4035" : "4023"; }
} // namespace

TEST (MixerFilter, Model4075AtZeroResonanceIsFourPolesAtTheCutoff)
{
    FilterBench bench (0, 1000.0f, 0.0f);
    const double at1k = bench.gainDb (1000.0);
    const double at4k = bench.gainDb (4000.0);
    std::printf ("4075, 1 kHz cutoff, r = 0: %.2f dB at 1 kHz, %.2f dB at 4 kHz\n", at1k, at4k);
    // Four equal poles lose 3.01 dB each at their cutoff, 12.04 dB together. At four times the
    // cutoff the gain is 1 / (1 + 16)^2 = 1/289, about -49.2 dB.
    EXPECT_NEAR (at1k, -12.0, 0.5);
    EXPECT_NEAR (at4k, -49.3, 1.5);
}

TEST (MixerFilter, EachModelsCutoffTracksItsParameter)
{
    // The attenuation one octave above the cutoff, against the passband two octaves below,
    // stays the same wherever the cutoff lies.
    for (int model = 0; model < 3; ++model)
    {
        std::vector<double> slopes;
        for (float fc : { 200.0f, 800.0f, 3200.0f })
        {
            FilterBench bench (model, fc, 0.0f);
            // Taking the difference cancels the model's passband gain, so the models can share one
            // limit. For a 200 Hz cutoff it compares 400 Hz with 50 Hz.
            slopes.push_back (bench.gainDb (2.0 * fc) - bench.gainDb (fc / 4.0));
        }
        std::printf ("%s: one octave above the cutoff %.1f / %.1f / %.1f dB at 200 / 800 / 3200 Hz\n",
                     modelName (model), slopes[0], slopes[1], slopes[2]);
        for (double s : slopes)
        {
            EXPECT_LT (s, -6.0) << modelName (model);
            // The 800 Hz result is the yardstick for the other two cutoffs.
            EXPECT_NEAR (s, slopes[1], 1.5) << modelName (model);
        }
    }
}

TEST (MixerFilter, ResonanceRaisesThePeakAtTheCutoff)
{
    for (int model = 0; model < 3; ++model)
    {
        std::vector<double> peaks;
        for (float r : { 0.0f, 0.4f, 0.8f })
        {
            FilterBench bench (model, 1000.0f, r);
            // The reference at 125 Hz lies three octaves below the cutoff. Subtracting it keeps a
            // change of overall level with resonance from passing as a peak.
            peaks.push_back (bench.gainDb (1000.0) - bench.gainDb (125.0));
        }
        std::printf ("%s: cutoff against passband %.1f / %.1f / %.1f dB at resonance 0 / 0.4 / 0.8\n",
                     modelName (model), peaks[0], peaks[1], peaks[2]);
        EXPECT_GT (peaks[1], peaks[0] + 2.0) << modelName (model);
        EXPECT_GT (peaks[2], peaks[1] + 2.0) << modelName (model);
    }
}

TEST (MixerFilter, PerSampleCutoffFollowsTheSampleHoldMixByThePolynomial)
{
    // Keyboard tracking from the sample-and-hold mixer: the cutoff moves by
    // 19/12 x "KbrdTrack" octaves per unit of the mix, through the cubic 2^x of the
    // per-sample form. A mix of 12/19 lifts 500 Hz by one octave.
    for (int model = 0; model < 3; ++model)
    {
        FilterBench tracked (model, 500.0f, 0.0f);
        tracked.v.set (ID::KeyboardTrackSwitch, 0.0f);
        tracked.v.set (ID::KeyboardTracking, 1.0f);
        tracked.follow = 12.0f / 19.0f;
        // A short silent run carries the new parameters and the follow value into the core, so
        // that getLastCutoff below reports the tracked cutoff.
        tracked.run ([] (double) { return 0.0; }, 8 * subBlock);

        const float d = 19.0f / 12.0f * tracked.follow;
        // With follow at 12/19, d is 1 and the cubic gives about 2.0189 instead of an exact 2, so
        // the expected cutoff is about 1009.45 Hz. The narrow tolerance of 0.05 Hz tells the
        // polynomial from a true power of two, which would give 1000 Hz.
        const float polynomial = ((0.05550411f * d + 0.27025482f) * d + 0.6931472f) * d + 1.0f;
        EXPECT_NEAR (tracked.v.mixer.getCore().getLastCutoff(), 500.0f * polynomial, 0.05f) << modelName (model);

        // The second bench gets the same cutoff from the parameter alone, without tracking. Equal
        // gains then show that the per-sample form filters like the steady one, not merely that it
        // reports the right cutoff.
        FilterBench steady (model, 500.0f * polynomial, 0.0f);
        for (double f : { 1000.0, 2000.0 })
            EXPECT_NEAR (tracked.gainDb (f), steady.gainDb (f), 0.5) << modelName (model) << " at " << f << " Hz";
    }
}

TEST (MixerFilter, FilterTypeChangeCrossfadesWithoutAStep)
{
    // A 300 Hz sine below a 600 Hz cutoff: the models differ in level and phase, so a hard
    // switch would jump; the crossfade keeps every step near the sine's own.
    FilterBench bench (0, 600.0f, 0.3f);
    const auto sine = [] (double t) { return 0.5 * std::sin (2.0 * pi * 300.0 * t); };
    // Scans from the given index to the end of everything collected so far, so it must be called
    // before the next run adds another transition.
    auto largestStep = [&] (size_t from)
    {
        double step = 0.0;
        for (size_t i = from + 1; i < bench.out.size(); ++i)
            step = std::max (step, std::abs (bench.out[i] - bench.out[i - 1]));
        return step;
    };

    // 4800 samples are 0.1 s, which is 30 whole periods of 300 Hz. The sine therefore continues
    // without a break from one run to the next, although run restarts its time at 0.
    bench.run (sine, 4800);
    double steady = largestStep (2400);
    double switching = 0.0;
    // Starting from type 0, this order takes in the changes 0 to 1, 1 to 2 and 2 to 0.
    for (int type : { 1, 2, 0 })
    {
        const size_t start = bench.out.size();
        bench.v.set (ID::VCFType, (float) type);
        bench.run (sine, 4800);
        // The crossfade must be over within the run; otherwise the second half would not measure
        // the new model's steady step.
        EXPECT_FALSE (bench.v.mixer.getCore().isCrossfading());
        double s = 0.0;
        // Looks at the first 200 samples after the change, a little over 4 ms.
        for (size_t i = start + 1; i < start + 200; ++i)
            s = std::max (s, std::abs (bench.out[i] - bench.out[i - 1]));
        switching = std::max (switching, s);
        // The models pass the sine at different levels, so the largest steady step of any of them
        // serves as the yardstick.
        steady = std::max (steady, largestStep (start + 2400));
    }
    std::printf ("largest step: %.4f while switching types, %.4f steady\n", switching, steady);
    EXPECT_LT (switching, 1.5 * steady);
}

TEST (MixerLevels, StepRampsOverFiveMillisecondsWithoutOvershoot)
{
    MixerRig v;
    auto& core = v.mixer.getCore();
    auto& bank = *v.bank;
    std::fill (bank[8].begin(), bank[8].end(), 1.0f);
    core.setChannel1Noise (true);
    for (int c = 0; c < 4; ++c)
        core.setLevel (c, 0.0f);
    // Puts the zero levels in force at once, so the ramp under test starts from exactly 0.
    core.clearBuffers();
    std::fill (bank[8].begin(), bank[8].end(), 1.0f);

    core.setLevel (0, 1.0f);
    std::vector<float> mixed;
    // The 40 sub-blocks hold 2560 samples at 2 fs, about 26.7 ms, which leaves ample room after a
    // 5 ms ramp.
    for (int b = 0; b < 40; ++b)
    {
        core.process (subBlock);
        mixed.insert (mixed.end(), bank[10].begin(), bank[10].begin() + 2 * subBlock);
    }
    // The search wants exactly 1.0, so the ramp has to land on its target. If it never does,
    // reached is the full length, 26.7 ms, and the time check below fails.
    const auto reached = (size_t) (std::find (mixed.begin(), mixed.end(), 1.0f) - mixed.begin());
    std::printf ("level step 0 -> 1 reaches 1 after %.3f ms at 2 fs\n", 1000.0 * (double) reached / (2.0 * v.fs));
    // 5 ms are 480 samples at 2 fs, or 7.5 sub-blocks. The tolerance is one sub-block, 0.67 ms,
    // which leaves room for a ramp that ends on a sub-block boundary.
    EXPECT_NEAR ((double) reached / (2.0 * v.fs), 0.005, 2.0 * subBlock / (2.0 * v.fs));
    EXPECT_LE (*std::max_element (mixed.begin(), mixed.end()), 1.0f);
    // The input is constant at 1, so the mix follows the level itself, and a sorted sequence means
    // the ramp never steps back.
    EXPECT_TRUE (std::is_sorted (mixed.begin(), mixed.end()));
}

TEST (MixerLevels, AllLevelsZeroLetNoSourceThroughButTheAntiDenormalOffset)
{
    MixerRig v;
    auto& core = v.mixer.getCore();
    auto& bank = *v.bank;
    for (int c = 0; c < 4; ++c)
        core.setLevel (c, 0.0f);
    core.clearBuffers();
    // Every source slot gets some non-zero content. Its meaning does not matter, even where the
    // mixer reads a slot as 16-bit integers, because all the levels are 0.
    for (int s = 2; s <= 8; ++s)
        std::fill (bank[(size_t) s].begin(), bank[(size_t) s].end(), 0.3f);
    core.process (subBlock);
    const auto* mixed = bank[10].data();
    EXPECT_TRUE (std::all_of (mixed, mixed + 2 * subBlock, [] (float x) { return std::abs (x) <= 5e-20f; }));
    // The offset is positive at the start of the first half of the block and negative at the start
    // of the second half, so it changes sign within one sub-block.
    EXPECT_GT (mixed[0], 0.0f);
    EXPECT_LT (mixed[subBlock], 0.0f);
}

TEST (MixerLevels, RingModulationMixesTheProductOfBothPulses)
{
    MixerRig v;
    auto& core = v.mixer.getCore();
    auto& bank = *v.bank;
    for (int c = 1; c < 4; ++c)
        core.setLevel (c, 0.0f);
    core.setLevel (0, 1.0f);
    core.setChannel1Noise (false);
    core.clearBuffers();
    // The pulse slots hold packed 16-bit samples inside float storage, so 64 samples at 2 fs fill
    // only the first 32 floats.
    auto* a = reinterpret_cast<int16_t*> (bank[3].data());
    auto* b = reinterpret_cast<int16_t*> (bank[5].data());
    for (int i = 0; i < 2 * subBlock; ++i)
    {
        // Periods of 2 and 3 bring up all four sign pairs within the first four samples. The
        // expected values count 16384 as 1.0 and 8192 as 0.5, so sample 0 gives 1.0 * -0.5 = -0.5.
        a[i] = (int16_t) (i % 2 == 0 ? 16384 : -16384);
        b[i] = (int16_t) (i % 3 == 0 ? -8192 : 8192);
    }
    core.process (subBlock);
    for (int i = 0; i < 2 * subBlock; ++i)
        EXPECT_FLOAT_EQ (bank[10][(size_t) i], (i % 2 == 0 ? 1.0f : -1.0f) * (i % 3 == 0 ? -0.5f : 0.5f)) << i;
}

TEST (MixerFilter, FullResonanceStaysFiniteAndBoundedInEveryModel)
{
    for (int model = 0; model < 3; ++model)
    {
        VoiceRig voice;
        voice.set (ID::VCO1Amp, 1.0f);
        voice.set (ID::VCAGain, 1.0f);
        voice.set (ID::VCFType, (float) model);
        voice.set (ID::VCFFreq, 800.0f);
        voice.set (ID::VCFResonance, 1.0f);
        voice.settle();
        voice.noteOn (36);
        voice.render (48000);
        double peak = 0.0;
        for (double x : voice.left)
        {
            // A fatal assertion ends the whole test at the first bad sample, which avoids
            // thousands of repeated messages.
            ASSERT_TRUE (std::isfinite (x)) << modelName (model);
            ASSERT_FALSE (dsp_test::is_subnormal ((float) x)) << modelName (model);
            peak = std::max (peak, std::abs (x));
        }
        std::printf ("%s at full resonance: peak %.2f\n", modelName (model), peak);
        EXPECT_LT (peak, 64.0) << modelName (model);
    }
}

TEST (MixerFilter, Model4075AtFullResonanceStaysFiniteAndBoundedOnEveryKey)
{
    // Sixteen voices at a time, each of the 128 keys held for 7.5 s: a minute of play.
    constexpr double rate = 44100.0;
    SynthRenderHarness h (rate, 512);
    h.set (ID::KeyboardMode, 3.0f);
    h.set (ID::Polyphony, 16.0f);
    h.set (ID::VCO1Amp, 1.0f);
    h.set (ID::VCAGain, 1.0f);
    h.set (ID::VCFType, 0.0f);
    h.set (ID::VCFFreq, 1000.0f);
    h.set (ID::KeyboardTrackSwitch, 1.0f);
    h.set (ID::VCFResonance, 1.0f);
    h.render (4410);

    double peak = 0.0;
    for (int group = 0; group < 8; ++group)
    {
        juce::MidiBuffer on, off;
        // Steps of 8 give 16 keys per group, for example 0, 8, ... 120 for group 0. That equals
        // the polyphony set above, so each key can have a voice of its own.
        for (int k = group; k < 128; k += 8)
        {
            on.addEvent (juce::MidiMessage::noteOn (1, k, (juce::uint8) 100), 0);
            off.addEvent (juce::MidiMessage::noteOff (1, k), 0);
        }
        const auto played = h.render (on, (int) (7.5 * rate));
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < played.getNumSamples(); ++i)
            {
                const float x = played.getSample (c, i);
                ASSERT_TRUE (std::isfinite (x)) << "keys from " << group << " at " << i / rate << " s";
                peak = std::max (peak, (double) std::abs (x));
            }
        // The keys are released and 0.1 s is rendered before the next group starts.
        h.render (off, 4410);
    }
    std::printf ("4075 at full resonance, every key: peak %.2f\n", peak);
    EXPECT_LT (peak, 64.0);
}

TEST (MixerFilter, ANonFiniteSampleSilencesOneSubBlockAndTheFilterPlaysOnAfterIt)
{
    for (int model = 0; model < 3; ++model)
    {
        FilterBench bench (model, 1000.0f, 0.5f);
        const double a = 0.1, f = 440.0;
        const double fs = bench.v.fs;
        // This is the first input sample of sub-block 64, about 42.7 ms into the run.
        const double broken = 64.0 * subBlock / fs; // one input sample at this time is NaN
        bench.run ([=] (double t)
                   {
                       // Input samples lie 0.5 / fs apart, so a window of 0.25 / fs on either side
                       // catches just one of them despite rounding in t.
                       if (std::abs (t - broken) < 0.25 / fs)
                           return std::numeric_limits<double>::quiet_NaN();
                       return a * std::sin (2.0 * pi * f * t);
                   },
                   256 * subBlock);
        for (size_t i = 0; i < bench.out.size(); ++i)
            ASSERT_TRUE (std::isfinite (bench.out[i])) << modelName (model) << " at " << i;
        // The sub-block that received the NaN has to be exactly zero, not merely finite.
        for (size_t i = 64 * subBlock; i < 65 * subBlock; ++i)
            EXPECT_EQ (bench.out[i], 0.0) << modelName (model) << " at " << i;

        // The next note, so to speak: the tone comes back at its level before the fault.
        const auto level = [&] (size_t from)
        {
            return std::abs (tone_phasor (bench.out.data() + from, 1024, bench.v.fs, f, from));
        };
        // The earlier window covers samples 768 to 1791 and ends before the fault at 2048. The
        // later one starts at 6400, about 90 ms after it, when the filter has had time to settle
        // again.
        EXPECT_NEAR (to_db (level (200 * subBlock) / level (24 * subBlock)), 0.0, 0.5) << modelName (model);
    }
}
