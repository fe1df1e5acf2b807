// Cost per sample of the voice's oscillators, filters and resamplers: the
// ns_per_sample counter (printed as an inverted rate, with an "s" suffix).

#include "engine/dsp/Biquad.h"
#include "engine/dsp/Downsampler2x.h"
#include "engine/dsp/Filter2PoleType1.h"
#include "engine/dsp/FourPolePath.h"
#include "engine/dsp/LadderPath.h"
#include "engine/dsp/MoogFilter.h"
#include "engine/dsp/NoiseGen.h"
#include "engine/dsp/OscSyncWavetableSub.h"
#include "engine/dsp/OscWavetableSub.h"
#include "engine/dsp/PolyphaseIir2Designer.h"
#include "engine/dsp/SawWavetable.h"
#include "engine/dsp/SyncStepTable.h"
#include "engine/dsp/TwoPolePath.h"
#include "engine/dsp/Upsampler2x.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

namespace
{
using Osc = dsp::OscWavetableSub<dsp::Interpolator::CubicHermite, 12, 12, short, 1l, 2l>;
using SyncOsc = dsp::OscSyncWavetableSub<dsp::Interpolator::CubicHermite, 12, 12, 16, 8, short, 1l, 2l>;

// Has to stay a multiple of 4: the two-pole benchmark passes one control value per four samples
// (256 / 4 = 64), and the resampler benchmarks halve it to 128.
constexpr int block = 256;
constexpr float osc_rate = 96000.0f;

// Call it after the timing loop, when state.iterations() holds the final count. kIsRate divides
// the value by the measured seconds and kInvert takes the reciprocal, which leaves nanoseconds per
// sample. 1000 iterations of 256 samples in 1 ms give 2.56e-4 / 1e-3 = 0.256, inverted to about
// 3.9.
void per_sample (benchmark::State& state, int64_t samples_per_iteration)
{
    const double samples = static_cast<double> (state.iterations()) * static_cast<double> (samples_per_iteration);
    state.counters["ns_per_sample"] = benchmark::Counter (samples * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A slow and a fast sine whose sum stays within 0.7 in magnitude. It depends on nothing but the
// index, so runs and competing forms of a filter get identical input.
std::vector<float> test_signal (size_t n)
{
    std::vector<float> x (n);
    for (size_t i = 0; i < n; ++i)
        x[i] = 0.5f * std::sin (0.01f * static_cast<float> (i)) + 0.2f * std::sin (0.37f * static_cast<float> (i));
    return x;
}

// The transition width decides how many coefficients the designer yields, a narrower one needing
// more, so it is chosen together with the NC of the resampler that receives them: 0.2 goes with 3,
// 0.01 with 8.
std::vector<double> design (double transition)
{
    std::vector<double> coefs;
    dsp::PolyphaseIir2Designer::compute_coefs (coefs, transition);
    return coefs;
}

// Times blocks of an oscillator's two outputs, saw and pulse, each call one block.
template <typename Oscillator>
void measure_saw_and_pulse_blocks (benchmark::State& state, Oscillator& osc)
{
    std::vector<short> saw (block), pulse (block);
    for (auto _ : state)
    {
        // The oscillator is set up once by the caller and keeps its phase from one block to the
        // next, so setup cost stays out of the loop.
        osc.process_block (saw.data(), pulse.data(), block);
        // Handing over the pointer makes the compiler assume the buffer is read, so it can't drop
        // the writes that produced it.
        benchmark::DoNotOptimize (saw.data());
        benchmark::DoNotOptimize (pulse.data());
    }
    per_sample (state, block);
}

void BM_SawPulseOscillator (benchmark::State& state)
{
    Osc osc;
    osc.set_wavetable (dsp::SawWavetable::get().data());
    osc.set_max_pitch (dsp::osc_pitch::compute_max_pitch (osc_rate, 440.0f));
    osc.set_pitch (60 * 5461);
    measure_saw_and_pulse_blocks (state, osc);
}
BENCHMARK (BM_SawPulseOscillator);

void BM_HardSyncOscillator (benchmark::State& state)
{
    const int32_t max_pitch = dsp::osc_pitch::compute_max_pitch (osc_rate, 440.0f);
    SyncOsc osc;
    osc.set_tables (dsp::SawWavetable::get().data(), dsp::SyncStepTable::get().data());
    osc.set_max_pitch (max_pitch);
    // The master sits at 48 * 5461 = 262128 and the oscillator's own pitch at 55 * 5461 = 300355.
    // Because they differ, the sync resets cut into the oscillator's cycle instead of coinciding
    // with its own wraps.
    osc.set_master_pitch (48 * 5461);
    osc.set_pitch (55 * 5461);
    osc.align (0);
    measure_saw_and_pulse_blocks (state, osc);
}
BENCHMARK (BM_HardSyncOscillator);

void BM_Noise (benchmark::State& state)
{
    dsp::NoiseGen noise;
    noise.set_sample_freq (osc_rate);
    noise.set_noise_type (0);
    std::vector<float> out (block);
    for (auto _ : state)
    {
        noise.process_block (out.data(), block);
        benchmark::DoNotOptimize (out.data());
    }
    per_sample (state, block);
}
BENCHMARK (BM_Noise);

void BM_LadderFilter (benchmark::State& state)
{
    dsp::MoogFilter ladder;
    // The ladder runs at four times a 48 kHz voice rate, 192 kHz, as in the ladder path
    // benchmarks. One voice sample there takes four of the samples counted here.
    ladder.set_sample_rate (4 * 48000.0f);
    ladder.set_resonance (0.8f);
    // Set once before the loop, so the figure covers filtering alone and no coefficient
    // calculation.
    ladder.set_cutoff_steady (1200.0f);
    ladder.clear_buffers();
    const auto in = test_signal (block);
    std::vector<float> out (block);
    for (auto _ : state)
    {
        for (int i = 0; i < block; ++i)
            out[(size_t) i] = ladder.process_sample (in[(size_t) i]);
        benchmark::DoNotOptimize (out.data());
    }
    per_sample (state, block);
}
BENCHMARK (BM_LadderFilter);

void BM_Biquad (benchmark::State& state)
{
    dsp::Biquad biquad;
    // Takes the first of the two second-order prototypes that make up the four-pole lowpass, so
    // this is the cost of one half of that filter.
    biquad.set_design (dsp::BiquadPrototype::lowpass_4075 (0.5)[0], 1200.0, 96000.0);
    const auto in = test_signal (block);
    std::vector<float> x (block);
    for (auto _ : state)
    {
        // The biquad works in place, so the input is restored before each pass. Without this the
        // filter would be fed its own output again and again and the signal would drift away from
        // the test input. The copy is part of the measured time.
        x = in;
        biquad.process_block (x.data(), block);
        benchmark::DoNotOptimize (x.data());
    }
    per_sample (state, block);
}
BENCHMARK (BM_Biquad);

void BM_TwoPoleFilter (benchmark::State& state)
{
    auto filter = dsp::IFilter2PoleType1::create (dsp::IFilter2PoleType1::Type::TwoPole);
    filter->reset();
    filter->setDrive (-5.5f);
    filter->setVolume (-1.85f);
    filter->setMix (1.0f, 0.0f, 0.0f);
    const auto in = test_signal (block);
    std::vector<float> out (block);
    // One cutoff and one damping value serve four audio samples. The last argument of process
    // counts these control values, so 64 there covers all 256 samples of in and out.
    const std::vector<float> g (block / 4, 0.05f), r (block / 4, 0.6f);
    for (auto _ : state)
    {
        filter->process (in.data(), out.data(), g.data(), r.data(), block / 4);
        benchmark::DoNotOptimize (out.data());
    }
    per_sample (state, block);
}
BENCHMARK (BM_TwoPoleFilter);

// Counted per sample at the higher rate.
template <int NC>
void BM_Upsampler2x (benchmark::State& state, double transition)
{
    dsp::Upsampler2x<NC> up;
    up.set_coefs (design (transition));
    const auto in = test_signal (block / 2);
    std::vector<float> out (block);
    for (auto _ : state)
    {
        // The count is in input samples: 128 are read and 256 written, which is why out is twice
        // as long as in.
        up.process_block (out.data(), in.data(), block / 2);
        benchmark::DoNotOptimize (out.data());
    }
    per_sample (state, block);
}
void BM_Upsampler2x_ShortDesign (benchmark::State& state) { BM_Upsampler2x<3> (state, 0.2); }
BENCHMARK (BM_Upsampler2x_ShortDesign);

// Counted per input sample, again the higher rate, so the figures compare directly with the
// upsampler's. The count given to process_block is in output samples: 128 written for 256 read.
template <int NC>
void BM_Downsampler2x (benchmark::State& state, double transition)
{
    dsp::Downsampler2x<NC> down;
    down.set_coefs (design (transition));
    const auto in = test_signal (block);
    std::vector<float> out (block / 2);
    for (auto _ : state)
    {
        down.process_block (out.data(), in.data(), block / 2);
        benchmark::DoNotOptimize (out.data());
    }
    per_sample (state, block);
}
void BM_Downsampler2x_ShortDesign (benchmark::State& state) { BM_Downsampler2x<3> (state, 0.2); }
void BM_Downsampler2x_LongDesign (benchmark::State& state) { BM_Downsampler2x<8> (state, 0.01); }
BENCHMARK (BM_Downsampler2x_ShortDesign);
BENCHMARK (BM_Downsampler2x_LongDesign);

// The ladder path of four voices over 64 voice samples each, counted per voice sample. The
// argument is 1 for a cutoff swept every voice sample, 0 for a steady one. Both forms set and
// record the ladder's coefficients as a voice does.
constexpr int ladder_voices = dsp::LadderPath::maxJobs;
// Counted at the voice rate. Buffers at twice the rate hold 128 samples and those at four times
// hold 256. The two-pole and four-pole benchmarks use this length and ladder_voices too.
constexpr int ladder_block = 64;

// Starting state shared by the two ladder benchmarks, so that both see the same input, resonances
// and cutoffs. The mix is at twice the voice rate, while coefs and out hold one entry per voice
// sample.
struct LadderVoices
{
    LadderVoices()
    {
        const auto in = test_signal (2 * ladder_block);
        for (int v = 0; v < ladder_voices; ++v)
        {
            auto& path = paths[(size_t) v];
            path.set_sample_rate (48000.0f);
            // Gives the voices resonances of 0, 0.25, 0.5 and 0.75, so the lanes carry different
            // coefficients.
            path.set_resonance (0.25f * (float) v);
            path.clear_buffers();
            mix[(size_t) v] = in;
            coefs[(size_t) v].resize (ladder_block);
            out[(size_t) v].resize (ladder_block);
        }
        // An exponential sweep over almost four octaves, 16 steps to the octave: 400 Hz at j = 0,
        // 800 at 16, 1600 at 32 and about 6130 at 63.
        for (int j = 0; j < ladder_block; ++j)
            cutoffs.push_back (400.0f * std::exp2 (4.0f * (float) j / ladder_block));
    }

    // In the steady case only j = 0 touches the ladder, and later calls leave that cutoff of 400
    // Hz in force. A steady pass therefore has to begin at j = 0.
    void set_cutoff (dsp::MoogFilter& ladder, int j, bool swept) noexcept
    {
        if (swept)
            ladder.set_cutoff_modulated (cutoffs[(size_t) j]);
        else if (j == 0)
            ladder.set_cutoff_steady (cutoffs[0]);
    }

    std::array<dsp::LadderPath, ladder_voices> paths;
    std::array<std::vector<float>, ladder_voices> mix, out;
    std::array<std::vector<dsp::MoogFilter::Coefs>, ladder_voices> coefs;
    std::vector<float> cutoffs;
};

void BM_LadderPathLanes (benchmark::State& state)
{
    const bool swept = state.range (0) != 0;
    LadderVoices voices;
    std::array<dsp::LadderPath::Job, ladder_voices> jobs {};
    for (auto _ : state)
    {
        for (size_t v = 0; v < ladder_voices; ++v)
        {
            auto& ladder = voices.paths[v].ladder();
            for (int j = 0; j < ladder_block; ++j)
            {
                // The coefficients are calculated and recorded inside the timed loop, so their
                // cost is in the figure. In the steady case the same set is stored 64 times, since
                // the path still reads one per voice sample.
                voices.set_cutoff (ladder, j, swept);
                voices.coefs[v][(size_t) j] = ladder.get_coefs();
            }
            jobs[v] = { &voices.paths[v], voices.mix[v].data(), voices.coefs[v].data(), voices.out[v].data(), ladder_block, nullptr, 0 };
        }
        // Runs after the coefficients of all four voices are recorded, because one call processes
        // the jobs together. The jobs hold only pointers into voices, which therefore has to
        // outlive the call.
        dsp::LadderPath::process (jobs.data(), ladder_voices);
        benchmark::DoNotOptimize (voices.out[0].data());
    }
    per_sample (state, ladder_voices * ladder_block);
}
BENCHMARK (BM_LadderPathLanes)->Arg (0)->Arg (1);

// The same voices through their six filters one after another, a voice at a time.
void BM_LadderPathOneByOne (benchmark::State& state)
{
    const bool swept = state.range (0) != 0;
    LadderVoices voices;
    // Copies of each path's filters with their settings. The loop advances the state in these
    // copies and leaves the paths themselves alone.
    std::array<dsp::LadderPath::Filters, ladder_voices> filters;
    for (size_t v = 0; v < ladder_voices; ++v)
        filters[v] = voices.paths[v].filters();
    std::vector<float> w (2 * ladder_block), fast (4 * ladder_block);
    for (auto _ : state)
    {
        for (size_t v = 0; v < ladder_voices; ++v)
        {
            auto& f = filters[v];
            // The pre-filter overwrites its buffer, so the voice's mix is copied to scratch first
            // and stays intact for the next iteration.
            w = voices.mix[v];
            f.pre_filter.process_block (w.data(), 2 * ladder_block);
            f.upsampler.process_block (fast.data(), w.data(), 2 * ladder_block);
            if (swept)
                for (int j = 0; j < ladder_block; ++j)
                {
                    // Each cutoff governs four samples at the fast rate: j = 1 covers 4 to 7, and
                    // j = 63 covers 252 to 255. A steady cutoff lets the else branch filter all
                    // 256 in one call.
                    voices.set_cutoff (f.ladder, j, true);
                    f.ladder.process_block (fast.data() + 4 * j, 4);
                }
            else
            {
                voices.set_cutoff (f.ladder, 0, false);
                f.ladder.process_block (fast.data(), 4 * ladder_block);
            }
            // Decimator counts are in output samples: 256 become 128 here, then 64 after the
            // post-filter, back at the voice rate.
            f.sharp_decimator.process_block (w.data(), fast.data(), 2 * ladder_block);
            f.post_filter.process_block (w.data(), 2 * ladder_block);
            f.soft_decimator.process_block (voices.out[v].data(), w.data(), ladder_block);
        }
        benchmark::DoNotOptimize (voices.out[0].data());
    }
    per_sample (state, ladder_voices * ladder_block);
}
BENCHMARK (BM_LadderPathOneByOne)->Arg (0)->Arg (1);

// The two-pole path of four voices over 64 voice samples each, counted per voice sample, with
// a cutoff swept every voice sample; the mixer records the same targets for either form.
struct TwoPoleVoices
{
    TwoPoleVoices()
    {
        const auto in = test_signal (2 * ladder_block);
        for (int v = 0; v < ladder_voices; ++v)
        {
            filters[(size_t) v] = dsp::IFilter2PoleType1::create (dsp::IFilter2PoleType1::Type::TwoPole);
            // This reference is good for the current pass only, since the next emplace_back may
            // move the elements. Jobs take addresses of paths only once the vector is complete.
            auto& path = paths.emplace_back (*filters[(size_t) v]);
            path.two_pole().setDrive (-5.5f);
            path.two_pole().setVolume (-1.85f);
            path.two_pole().setMix (1.0f, 0.0f, 0.0f);
            mix[(size_t) v] = in;
            out[(size_t) v].resize (ladder_block);
            for (int j = 0; j < ladder_block; ++j)
            {
                // Computes 2 sin(pi fc / 192000), the coefficient at four times 48 kHz, as
                // 0.785398163 is pi / 4. For 400 Hz it is about 0.0131. Damping stays fixed within
                // a voice: 0, 0.2, 0.4 and 0.6.
                const float fc = 400.0f * std::exp2 (4.0f * (float) j / ladder_block);
                coefs[(size_t) v].push_back ({ 2.0f * std::sin (fc * (0.785398163f / 48000.0f)), 0.2f * (float) v });
            }
        }
    }

    // Declared before paths, so it is destroyed after them and the filter objects outlive the
    // paths built on them.
    std::array<dsp::IFilter2PoleType1::Ptr, ladder_voices> filters;
    std::vector<dsp::TwoPolePath> paths;
    std::array<std::vector<float>, ladder_voices> mix, out;
    std::array<std::vector<dsp::TwoPolePath::Coefs>, ladder_voices> coefs;
};

void BM_TwoPolePathLanes (benchmark::State& state)
{
    TwoPoleVoices voices;
    std::array<dsp::TwoPolePath::Job, ladder_voices> jobs {};
    for (auto _ : state)
    {
        // The coefficients were computed in the constructor, so unlike the ladder and four-pole
        // benchmarks, neither two-pole form includes their calculation in its time.
        for (size_t v = 0; v < ladder_voices; ++v)
            jobs[v] = { &voices.paths[v], voices.mix[v].data(), voices.coefs[v].data(), voices.out[v].data(), ladder_block, nullptr, 0 };
        dsp::TwoPolePath::process (jobs.data(), ladder_voices);
        benchmark::DoNotOptimize (voices.out[0].data());
    }
    per_sample (state, ladder_voices * ladder_block);
}
BENCHMARK (BM_TwoPolePathLanes);

// The same voices through their four filters one after another, a voice at a time.
void BM_TwoPolePathOneByOne (benchmark::State& state)
{
    TwoPoleVoices voices;
    std::array<dsp::TwoPolePath::Resamplers, ladder_voices> resamplers;
    std::array<dsp::IFilter2PoleType1::Ptr, ladder_voices> filters;
    std::array<std::vector<float>, ladder_voices> cutoff, damping;
    for (size_t v = 0; v < ladder_voices; ++v)
    {
        resamplers[v] = voices.paths[v].resamplers();
        // A filter of its own per voice, set with the same drive, volume and mix as in
        // TwoPoleVoices. The three settings have to be kept equal in both places for the two forms
        // to stay comparable.
        filters[v] = dsp::IFilter2PoleType1::create (dsp::IFilter2PoleType1::Type::TwoPole);
        filters[v]->setDrive (-5.5f);
        filters[v]->setVolume (-1.85f);
        filters[v]->setMix (1.0f, 0.0f, 0.0f);
        // The path takes cutoff and damping as pairs, while the filter's process wants two
        // separate arrays, so the pairs are split here, outside the timed loop.
        for (const auto& c : voices.coefs[v])
        {
            cutoff[v].push_back (c.cutoff);
            damping[v].push_back (c.damping);
        }
    }
    std::vector<float> half (2 * ladder_block), fast (4 * ladder_block);
    for (auto _ : state)
    {
        for (size_t v = 0; v < ladder_voices; ++v)
        {
            auto& r = resamplers[v];
            r.upsampler.process_block (fast.data(), voices.mix[v].data(), 2 * ladder_block);
            // Filters in place. The count of 64 is in control values, each covering four of the
            // 256 fast samples.
            filters[v]->process (fast.data(), fast.data(), cutoff[v].data(), damping[v].data(), ladder_block);
            r.sharp_decimator.process_block (half.data(), fast.data(), 2 * ladder_block);
            r.soft_decimator.process_block (voices.out[v].data(), half.data(), ladder_block);
        }
        benchmark::DoNotOptimize (voices.out[0].data());
    }
    per_sample (state, ladder_voices * ladder_block);
}
BENCHMARK (BM_TwoPolePathOneByOne);

// The four-pole path of four voices over 64 voice samples each, counted per voice sample.
// The argument is 1 for a cutoff swept every voice sample (designed at each), 0 for a steady
// one (designed once); both forms design as the mixer does.
struct FourPoleVoices
{
    FourPoleVoices()
    {
        const auto in = test_signal (2 * ladder_block);
        for (int v = 0; v < ladder_voices; ++v)
        {
            paths[(size_t) v].set_sample_rate (48000.0f);
            prototypes[(size_t) v] = dsp::BiquadPrototype::lowpass_4075 (0.25 * v);
            mix[(size_t) v] = in;
            coefs[(size_t) v].resize (ladder_block);
            out[(size_t) v].resize (ladder_block);
        }
        for (int j = 0; j < ladder_block; ++j)
            cutoffs.push_back (400.0f * std::exp2 (4.0f * (float) j / ladder_block));
    }

    std::array<dsp::FourPolePath, ladder_voices> paths;
    // The two second-order halves of each voice's four-pole lowpass, independent of cutoff. A
    // design step turns them into coefficients for a given cutoff and rate.
    std::array<std::array<dsp::BiquadPrototype, 2>, ladder_voices> prototypes;
    std::array<std::vector<float>, ladder_voices> mix, out;
    std::array<std::vector<dsp::FourPolePath::Coefs>, ladder_voices> coefs;
    std::vector<float> cutoffs;
};

void BM_FourPolePathLanes (benchmark::State& state)
{
    const bool swept = state.range (0) != 0;
    FourPoleVoices voices;
    std::array<dsp::FourPolePath::Job, ladder_voices> jobs {};
    for (auto _ : state)
    {
        for (size_t v = 0; v < ladder_voices; ++v)
        {
            auto& c = voices.coefs[v];
            // A sweep costs 64 designs per voice and block, a steady cutoff one, copied to all 64
            // entries because the path reads one per voice sample. The design rate of 96000 is
            // twice the voice rate, at which this path filters.
            if (swept)
                for (int j = 0; j < ladder_block; ++j)
                    c[(size_t) j] = dsp::FourPolePath::design (voices.prototypes[v], voices.cutoffs[(size_t) j], 96000.0);
            else
                std::fill (c.begin(), c.end(), dsp::FourPolePath::design (voices.prototypes[v], voices.cutoffs[0], 96000.0));
            jobs[v] = { &voices.paths[v], voices.mix[v].data(), c.data(), voices.out[v].data(), ladder_block, nullptr, 0 };
        }
        dsp::FourPolePath::process (jobs.data(), ladder_voices);
        benchmark::DoNotOptimize (voices.out[0].data());
    }
    per_sample (state, ladder_voices * ladder_block);
}
BENCHMARK (BM_FourPolePathLanes)->Arg (0)->Arg (1);

// The same voices as the mixer runs them one at a time: per voice sample for a swept cutoff,
// else in runs of 16 samples at 2 fs.
void BM_FourPolePathOneByOne (benchmark::State& state)
{
    const bool swept = state.range (0) != 0;
    FourPoleVoices voices;
    std::array<dsp::FourPolePath::Filters, ladder_voices> filters;
    for (size_t v = 0; v < ladder_voices; ++v)
        filters[v] = voices.paths[v].filters();
    // Reading them from the first path is enough because all four are set to the same sample rate.
    const float attack = voices.paths[0].limiter_attack(), release = voices.paths[0].limiter_release();
    std::vector<float> w (2 * ladder_block);
    for (auto _ : state)
    {
        for (size_t v = 0; v < ladder_voices; ++v)
        {
            auto& f = filters[v];
            const auto design = [&] (float fc)
            {
                f.first.set_design (voices.prototypes[v][0], fc, 96000.0);
                f.second.set_design (voices.prototypes[v][1], fc, 96000.0);
            };
            // Applies a slight cubic saturation, then a limiter. The level follows a quarter of
            // the magnitude, with the attack rate when rising and the release rate when falling,
            // and divides the sample only above 1, so it can't divide by zero. For a constant y of
            // 8 the level settles at 2 and the output at 4. The level is written back at the end,
            // so it carries over between runs.
            const auto shape = [&f, attack, release] (float* x, int count)
            {
                float level = f.limiter_level;
                for (int i = 0; i < count; ++i)
                {
                    const float y = x[i] * (1.0f - 2.5431316e-6f * x[i] * x[i]);
                    const float a = std::abs (y * 0.25f);
                    level += (a - level) * (a > level ? attack : release);
                    x[i] = level > 1.0f ? y / level : y;
                }
                f.limiter_level = level;
            };
            w = voices.mix[v];
            if (! swept)
                design (voices.cutoffs[0]);
            // Two samples at the double rate are one voice sample, the shortest stretch with a
            // cutoff of its own. The run has to be even, for the decimator, and divide 128, or the
            // last run would pass the end of w.
            const int run = swept ? 2 : 16;
            for (int i = 0; i < 2 * ladder_block; i += run)
            {
                if (swept)
                    design (voices.cutoffs[(size_t) (i / 2)]);
                // The shaper sits between the two halves, so the second also filters what the
                // saturation and limiting add. With runs of 16, the pass at i = 16 reads w from 16
                // to 31 and writes out from 8 to 15.
                f.first.process_block (w.data() + i, run);
                shape (w.data() + i, run);
                f.second.process_block (w.data() + i, run);
                f.decimator.process_block (voices.out[v].data() + i / 2, w.data() + i, run / 2);
            }
        }
        benchmark::DoNotOptimize (voices.out[0].data());
    }
    per_sample (state, ladder_voices * ladder_block);
}
BENCHMARK (BM_FourPolePathOneByOne)->Arg (0)->Arg (1);

} // namespace

// Defines main, so it has to stay outside the unnamed namespace to be the program's entry point.
BENCHMARK_MAIN();
