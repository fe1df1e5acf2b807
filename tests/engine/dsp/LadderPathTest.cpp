/*
 * Runs voices of random input through LadderPath and, separately, through the same filters one at
 * a time, then demands identical output bits and equal filter states. Each Voice owns both sides:
 * prepare makes a call's input, computes the expected output at once and returns the job; the
 * shared case runner processes a case's jobs together; expect_match compares. Both calls of a case
 * use the same voices, so the state left by the first must carry correctly into the second.
 */
#include "engine/dsp/LadderPath.h"
#include "engine/dsp/PolyphaseIir2Designer.h"
#include "tests/engine/dsp/LanePathCases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
using dsp::LadderPath;

// Modulated sets a new cutoff for each voice sample; Steady takes the cutoff of the call's first
// sample and holds it through the call.
enum class Rule { Modulated, Steady };

// One voice of a case: its path's settings, the lengths of two successive calls and the
// clear positions in each.
struct VoiceCase
{
    float rate;
    float resonance;
    float level;
    Rule rule;
    std::array<int, 2> lengths;
    std::vector<std::vector<int>> clears {}; // none, or one list per call
};

struct Case
{
    const char* name;
    std::vector<VoiceCase> voices;
};

// The six filters designed one by one as the mixer designs them.
LadderPath::Filters scalar_filters (float fs, float resonance)
{
    std::vector<double> sharp, soft;
    dsp::PolyphaseIir2Designer::compute_coefs (sharp, 0.01);
    dsp::PolyphaseIir2Designer::compute_coefs (soft, 0.2);
    LadderPath::Filters f;
    // The step from 2x up to 4x and the last step from 2x down to 1x share the soft design; only
    // the step from 4x to 2x uses the sharp one.
    f.upsampler.set_coefs (soft);
    f.sharp_decimator.set_coefs (sharp);
    f.soft_decimator.set_coefs (soft);
    // The ladder sees four samples per voice sample and the first-order filters two, so at 48 kHz
    // they are designed for 192 kHz and 96 kHz.
    f.ladder.set_sample_rate (4.0f * fs);
    f.ladder.set_resonance (resonance);
    f.pre_filter.set_first_order_design (1.0, 20.0 / 17.0, 1.0, 6.0 / 17.0, 10000.0, 2.0 * fs);
    f.post_filter.set_first_order_design (1.0, 0.0, 1.0, 10.0 / 9.0, 10000.0, 2.0 * fs);
    f.ladder.clear_buffers();
    return f;
}

// A voice with its lane path and the scalar chain it must match; its noise and cutoff
// sweep run on across calls.
class Voice
{
public:
    Voice (const VoiceCase& c, uint32_t noise_seed)
        : spec (c), reference (scalar_filters (c.rate, c.resonance)), noise (noise_seed)
    {
        path.set_sample_rate (c.rate);
        path.set_resonance (c.resonance);
        path.clear_buffers();
    }

    // Makes the input of a call and runs the scalar chain over it, clears included.
    LadderPath::Job prepare (int call)
    {
        const int n = spec.lengths[(size_t) call];
        // The chain starts at twice the voice rate, so a call of 150 voice samples takes 300
        // inputs but only 150 cutoffs and outputs.
        mix.resize ((size_t) (2 * n));
        for (auto& x : mix)
            x = spec.level * noise.next();
        cutoffs.resize ((size_t) n);
        for (auto& f : cutoffs)
            f = lane_paths::swept_cutoff (voiceSample++);
        record_coefs();

        expected.assign ((size_t) (n + lane_paths::guard), lane_paths::untouched);
        // Both buffers start with the same marker, guard included, so a write past sample n - 1
        // shows up as a difference.
        out.assign ((size_t) (n + lane_paths::guard), lane_paths::untouched);
        clears.clear();
        int start = 0;
        for (const int position : spec.clears.empty() ? std::vector<int>() : spec.clears[(size_t) call])
        {
            // Samples before the position run on the old state and the sample at it starts from
            // cleared filters. Positions must therefore ascend; a repeated one gives an empty span
            // and just clears again.
            run_scalar (start, position);
            reference.pre_filter.clear_buffers();
            reference.upsampler.clear_buffers();
            reference.ladder.clear_buffers();
            reference.sharp_decimator.clear_buffers();
            reference.post_filter.clear_buffers();
            reference.soft_decimator.clear_buffers();
            // The target is read from the reference here, between two spans, because record_coefs
            // has already taken the path's own ladder to the end of the call's cutoffs.
            clears.push_back ({ position, reference.ladder.get_gain_target() });
            start = position;
        }
        run_scalar (start, n);
        // The job points into this voice's vectors, so it must be processed before the next
        // prepare refills them.
        return { &path, mix.data(), coefs.data(), out.data(), n, clears.data(), (int) clears.size() };
    }

    void expect_match (const char* name, int call) const
    {
        lane_paths::expect_same_output (out, expected, name, call, spec.lengths[(size_t) call]);
        EXPECT_TRUE (path.filters() == reference) << name << ", call " << call << ": the final states differ";
    }

    // Meaningful before the first prepare, when it shows that the path's setters and
    // scalar_filters arrive at equal filters.
    bool designs_match() const { return path.filters() == reference; }

private:
    // The coefficients of each voice sample, as the voice would record them.
    void record_coefs()
    {
        auto& ladder = path.ladder();
        coefs.resize (cutoffs.size());
        // An empty call has no first cutoff to read, so the ladder keeps the one it had.
        if (spec.rule == Rule::Steady && ! cutoffs.empty())
            ladder.set_cutoff_steady (cutoffs[0]);
        for (size_t j = 0; j < cutoffs.size(); ++j)
        {
            if (spec.rule == Rule::Modulated)
                ladder.set_cutoff_modulated (cutoffs[j]);
            coefs[j] = ladder.get_coefs();
        }
    }

    // Voice samples begin .. end through the six filters in turn.
    void run_scalar (int begin, int end)
    {
        const int n = end - begin;
        // Happens for empty calls, repeated clears and clears at 0 or n. Returning here also
        // leaves the reference's cutoff as it was.
        if (n == 0)
            return;
        std::vector<float> w (mix.begin() + 2 * begin, mix.begin() + 2 * end), fast ((size_t) (4 * n));
        reference.pre_filter.process_block (w.data(), 2 * n);
        reference.upsampler.process_block (fast.data(), w.data(), 2 * n);
        if (spec.rule == Rule::Modulated)
            for (int j = 0; j < n; ++j)
            {
                reference.ladder.set_cutoff_modulated (cutoffs[(size_t) (begin + j)]);
                reference.ladder.process_block (fast.data() + 4 * j, 4);
            }
        else
        {
            // This is the first cutoff of the call, not of the span, so a clear in the middle of a
            // call does not change a steady voice's cutoff.
            reference.ladder.set_cutoff_steady (cutoffs[0]);
            reference.ladder.process_block (fast.data(), 4 * n);
        }
        reference.sharp_decimator.process_block (w.data(), fast.data(), 2 * n);
        reference.post_filter.process_block (w.data(), 2 * n);
        reference.soft_decimator.process_block (expected.data() + begin, w.data(), n);
    }

    VoiceCase spec;
    LadderPath path;
    LadderPath::Filters reference;
    lane_paths::Noise noise;
    int voiceSample = 0;
    std::vector<float> mix, cutoffs, expected, out;
    std::vector<dsp::MoogFilter::Coefs> coefs;
    std::vector<LadderPath::Clear> clears;
};

// The lengths mix empty, very short and long calls, so jobs processed together end at different
// samples. In the clears case, positions 0, 0, 7, 64, 64, 140 in a call of 140 split it into the
// spans 0 to 7, 7 to 64 and 64 to 140, with a last clear after all output.
const Case cases[] = {
    { "one job longer than a run of the stages", { { 48000.0f, 0.5f, 0.7f, Rule::Modulated, { 150, 70 } } } },
    { "two jobs, one of a single sample",
      { { 48000.0f, 0.3f, 0.5f, Rule::Steady, { 1, 3 } }, { 44100.0f, 0.8f, 0.5f, Rule::Modulated, { 77, 64 } } } },
    { "three jobs, one empty in each call",
      { { 48000.0f, 0.6f, 0.5f, Rule::Modulated, { 0, 5 } },
        { 96000.0f, 0.2f, 0.5f, Rule::Steady, { 64, 0 } },
        { 48000.0f, 0.9f, 0.5f, Rule::Modulated, { 65, 129 } } } },
    { "four jobs of different lengths",
      { { 48000.0f, 0.1f, 0.5f, Rule::Modulated, { 1, 2 } },
        { 44100.0f, 0.7f, 0.6f, Rule::Steady, { 33, 200 } },
        { 96000.0f, 0.4f, 0.5f, Rule::Modulated, { 200, 31 } },
        { 48000.0f, 0.95f, 0.4f, Rule::Steady, { 129, 64 } } } },
    { "clears at several positions",
      { { 48000.0f, 0.5f, 0.5f, Rule::Modulated, { 140, 70 }, { { 0, 0, 7, 64, 64, 140 }, { 3, 3 } } },
        { 48000.0f, 0.8f, 0.5f, Rule::Steady, { 90, 100 }, { { 64 }, { 0, 99 } } },
        { 44100.0f, 0.3f, 0.5f, Rule::Modulated, { 65, 1 }, { {}, { 0, 1 } } },
        { 96000.0f, 0.6f, 0.5f, Rule::Modulated, { 0, 40 }, { { 0 }, { 20 } } } } },
    // Full resonance oscillates: the swept voice drives all four stages past +-1 (the first
    // to about 4), the steady one its first stage.
    { "full resonance near full scale",
      { { 48000.0f, 1.0f, 0.98f, Rule::Modulated, { 300, 90 } },
        { 48000.0f, 1.0f, 0.98f, Rule::Steady, { 120, 250 } },
        { 44100.0f, 0.5f, 0.5f, Rule::Modulated, { 99, 17 } } } },
};
} // namespace

TEST (LadderPathLanes, MatchesTheScalarChainBitForBit)
{
    lane_paths::expect_cases_match<LadderPath, Voice> (cases);
}
