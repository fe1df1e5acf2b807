#include "engine/dsp/FourPolePath.h"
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
using dsp::FourPolePath;

enum class Rule { Swept, Steady };

// One voice of a case: its rate, resonance and input level, how its cutoff moves, the
// lengths of two successive calls and the clear positions in each.
struct VoiceCase
{
    float rate;
    float resonance;
    float level;
    Rule rule;
    std::array<int, 2> lengths;
    std::vector<std::vector<int>> clears {}; // none, or one list per call
    bool limits = false;                      // drives the limiter's level above 1 in the first call
};

struct Case
{
    const char* name;
    std::vector<VoiceCase> voices;
};

// The filters and limiter constants set up as the mixer sets them up.
struct Scalar
{
    explicit Scalar (float fs)
    {
        std::vector<double> sharp;
        dsp::PolyphaseIir2Designer::compute_coefs (sharp, 0.01);
        filters.decimator.set_coefs (sharp);
        const double twice = 2.0 * fs;
        attack = (float) (1.0 - std::exp (-1.0 / (0.001 * twice)));
        release = (float) (1.0 - std::exp (-1.0 / (0.01 * twice)));
    }

    // The mixer's shaper and limiter over count samples in place.
    void shape (float* x, int count)
    {
        float level = filters.limiter_level;
        for (int i = 0; i < count; ++i)
        {
            const float y = x[i] * (1.0f - 2.5431316e-6f * x[i] * x[i]);
            const float a = std::abs (y * 0.25f);
            level += (a - level) * (a > level ? attack : release);
            x[i] = level > 1.0f ? y / level : y;
        }
        filters.limiter_level = level;
    }

    FourPolePath::Filters filters;
    float attack, release;
};

// A voice with its lane path and the scalar chain it must match; its noise and cutoff
// sweep run on across calls.
class Voice
{
public:
    Voice (const VoiceCase& c, uint32_t noise_seed)
        : spec (c), prototypes (dsp::BiquadPrototype::lowpass_4075 (c.resonance)), reference (c.rate), noise (noise_seed)
    {
        path.set_sample_rate (c.rate);
    }

    // Makes the input of a call and runs the scalar chain over it, clears included.
    FourPolePath::Job prepare (int call)
    {
        const int n = spec.lengths[(size_t) call];
        mix.resize ((size_t) (2 * n));
        for (auto& x : mix)
            x = spec.level * noise.next();
        cutoffs.resize ((size_t) n);
        for (auto& f : cutoffs)
            f = lane_paths::swept_cutoff (voiceSample++);
        coefs.resize ((size_t) n);
        for (size_t j = 0; j < coefs.size(); ++j)
            coefs[j] = FourPolePath::design (prototypes, cutoffs[spec.rule == Rule::Swept ? j : 0], 2.0 * spec.rate);

        expected.assign ((size_t) (n + lane_paths::guard), lane_paths::untouched);
        out.assign ((size_t) (n + lane_paths::guard), lane_paths::untouched);
        clears.clear();
        int start = 0;
        for (const int position : spec.clears.empty() ? std::vector<int>() : spec.clears[(size_t) call])
        {
            run_scalar (start, position);
            reference.filters.first.clear_buffers();
            reference.filters.limiter_level = 0.0f;
            reference.filters.second.clear_buffers();
            reference.filters.decimator.clear_buffers();
            clears.push_back ({ position });
            start = position;
        }
        run_scalar (start, n);
        return { &path, mix.data(), coefs.data(), out.data(), n, clears.data(), (int) clears.size() };
    }

    void expect_match (const char* name, int call) const
    {
        lane_paths::expect_same_output (out, expected, name, call, spec.lengths[(size_t) call]);
        EXPECT_TRUE (path.filters() == reference.filters) << name << ", call " << call << ": the final states differ";
        if (spec.limits && call == 0)
        {
            EXPECT_GT (peak_level, 1.0f) << name << ": the limiter must engage";
        }
    }

    bool designs_match() const
    {
        return path.filters() == reference.filters && path.limiter_attack() == reference.attack
               && path.limiter_release() == reference.release;
    }

private:
    void design (float fc)
    {
        reference.filters.first.set_design (prototypes[0], fc, 2.0 * spec.rate);
        reference.filters.second.set_design (prototypes[1], fc, 2.0 * spec.rate);
    }

    // Voice samples begin .. end as the mixer runs them: a design per voice sample for a
    // swept cutoff, else one design and runs of 16 samples at 2 fs.
    void run_scalar (int begin, int end)
    {
        const int m = 2 * (end - begin);
        std::vector<float> w (mix.begin() + 2 * begin, mix.begin() + 2 * end);
        const bool swept = spec.rule == Rule::Swept;
        if (! swept && m > 0)
            design (cutoffs[0]);
        const int run = swept ? 2 : 16;
        for (int i = 0; i < m; i += run)
        {
            const int count = std::min (run, m - i);
            if (swept)
                design (cutoffs[(size_t) (begin + i / 2)]);
            reference.filters.first.process_block (w.data() + i, count);
            reference.shape (w.data() + i, count);
            peak_level = std::max (peak_level, reference.filters.limiter_level);
            reference.filters.second.process_block (w.data() + i, count);
            reference.filters.decimator.process_block (expected.data() + begin + i / 2, w.data() + i, count / 2);
        }
    }

    VoiceCase spec;
    std::array<dsp::BiquadPrototype, 2> prototypes;
    FourPolePath path;
    Scalar reference;
    lane_paths::Noise noise;
    int voiceSample = 0;
    float peak_level = 0.0f;
    std::vector<float> mix, cutoffs, expected, out;
    std::vector<FourPolePath::Coefs> coefs;
    std::vector<FourPolePath::Clear> clears;
};

using R = Rule;
const Case cases[] = {
    { "one job longer than a run of the stages", { { 48000.0f, 0.5f, 0.7f, R::Swept, { 150, 70 } } } },
    { "two jobs, one of a single sample",
      { { 48000.0f, 0.3f, 0.5f, R::Steady, { 1, 3 } }, { 44100.0f, 0.8f, 0.5f, R::Swept, { 77, 64 } } } },
    { "three jobs, one empty in each call",
      { { 48000.0f, 0.6f, 0.5f, R::Swept, { 0, 5 } },
        { 96000.0f, 0.2f, 0.5f, R::Steady, { 64, 0 } },
        { 48000.0f, 0.9f, 0.5f, R::Swept, { 65, 129 } } } },
    { "four jobs of different lengths",
      { { 48000.0f, 0.1f, 0.5f, R::Swept, { 1, 2 } },
        { 44100.0f, 0.7f, 0.6f, R::Steady, { 33, 200 } },
        { 96000.0f, 0.4f, 0.5f, R::Swept, { 200, 31 } },
        { 48000.0f, 0.95f, 0.4f, R::Steady, { 129, 64 } } } },
    { "clears at several positions",
      { { 48000.0f, 0.5f, 6.0f, R::Swept, { 140, 70 }, { { 0, 0, 7, 64, 64, 140 }, { 3, 3 } } },
        { 48000.0f, 0.8f, 0.5f, R::Steady, { 90, 100 }, { { 64 }, { 0, 99 } } },
        { 44100.0f, 0.3f, 0.5f, R::Swept, { 65, 1 }, { {}, { 0, 1 } } },
        { 96000.0f, 0.6f, 8.0f, R::Swept, { 0, 40 }, { { 0 }, { 20 } } } } },
    // Loud enough for the limiter to hold the level above 1 and divide by it.
    { "hot inputs into the limiter",
      { { 48000.0f, 0.0f, 40.0f, R::Swept, { 300, 90 }, {}, true },
        { 48000.0f, 1.0f, 60.0f, R::Steady, { 120, 250 }, {}, true },
        { 44100.0f, 0.2f, 40.0f, R::Swept, { 99, 17 }, { { 50 }, {} }, true } } },
};
} // namespace

TEST (FourPolePathLanes, MatchesTheScalarChainBitForBit)
{
    lane_paths::expect_cases_match<dsp::FourPolePath, Voice> (cases);
}
