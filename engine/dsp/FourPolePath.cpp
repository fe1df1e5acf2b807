/*
 * Runs up to four voices' filter chains side by side, one voice per SSE lane. A block starts in
 * process, which hands a Lanes object and the jobs to process_jobs; Lanes supplies the loading,
 * clearing, running and storing of a lane. In run, two mix samples become one output sample, using
 * one set of coefficients. State rests in each path's filters_ between blocks, in Lanes during a
 * block and in the step objects during a run, so each level has to be written back before the next
 * one outwards is read.
 */
#include "engine/dsp/FourPolePath.h"

#include "engine/dsp/FilterLanes.h"
#include "engine/dsp/PolyphaseIir2Designer.h"

#include <cmath>
#include <type_traits>
#include <vector>

namespace dsp
{
namespace
{
using namespace lanes;
static_assert (width == FourPolePath::maxJobs);

// gather reads ten consecutive floats starting at first.b0 and running on into second, so padding
// or an extra member would shift coefficients into the wrong registers.
static_assert (sizeof (FourPolePath::Coefs) == 10 * sizeof (float) && std::is_standard_layout_v<FourPolePath::Coefs>);

struct LimiterLanes
{
    // attack and release are the fractions of the remaining gap that level closes per 2 fs sample.
    // They are kept per lane because paths may run at different rates.
    Quad level, attack, release;
};

// The shaper and limiter in every lane, its level in a register for a run.
struct LimiterStep
{
    explicit LimiterStep (const LimiterLanes& z) noexcept : level (z.level.get()), attack (z.attack.get()), release (z.release.get()) {}

    // Only the level changes during a run, so attack and release need no way back.
    void save (LimiterLanes& z) const noexcept { z.level.set (level); }

    __m128 process (__m128 x) noexcept
    {
        // Cubic soft shaper: y = x * (1 - k * x * x), which is close to x for small inputs.
        const __m128 y = _mm_mul_ps (x, _mm_sub_ps (_mm_set1_ps (1.0f), _mm_mul_ps (_mm_mul_ps (_mm_set1_ps (2.5431316e-6f), x), x)));
        const __m128 a = magnitude (_mm_mul_ps (y, _mm_set1_ps (0.25f)));
        // The level follows a quarter of the shaped magnitude, quickly when rising and slowly when
        // falling. At a steady |y| of 8 it settles at 2 and the output at 8 / 2 = 4; while the
        // level is 1 or less, y passes undivided.
        level = _mm_add_ps (level, _mm_mul_ps (_mm_sub_ps (a, level), select (_mm_cmpgt_ps (a, level), attack, release)));
        return select (_mm_cmpgt_ps (level, _mm_set1_ps (1.0f)), _mm_div_ps (y, level), y);
    }

    __m128 level;
    const __m128 attack, release;
};

// Both sections' coefficients of a voice sample in four lanes: the ten floats of each lane's
// Coefs as two 4 x 4 transposes and a pair.
void gather (const FourPolePath::Coefs* const (&c)[width], int j, BiquadCoefs& first, BiquadCoefs& second) noexcept
{
    const auto at = [&c, j] (int k) { return &c[k][j].first.b0; };
    __m128 f0 = _mm_loadu_ps (at (0)), f1 = _mm_loadu_ps (at (1)), f2 = _mm_loadu_ps (at (2)), f3 = _mm_loadu_ps (at (3));
    _MM_TRANSPOSE4_PS (f0, f1, f2, f3);
    __m128 g0 = _mm_loadu_ps (at (0) + 4), g1 = _mm_loadu_ps (at (1) + 4), g2 = _mm_loadu_ps (at (2) + 4), g3 = _mm_loadu_ps (at (3) + 4);
    _MM_TRANSPOSE4_PS (g0, g1, g2, g3);
    // The last two floats are loaded as a pair, since a four-float load here would read past the
    // end of the job's last Coefs.
    const auto pair = [&at] (int k) { return _mm_loadl_pi (_mm_setzero_ps(), reinterpret_cast<const __m64*> (at (k) + 8)); };
    const __m128 h01 = _mm_unpacklo_ps (pair (0), pair (1)), h23 = _mm_unpacklo_ps (pair (2), pair (3));
    first = { f0, f1, f2, f3, g0 };
    second = { g1, g2, g3, _mm_movelh_ps (h01, h23), _mm_movehl_ps (h23, h01) };
}
} // namespace

// The state of up to four paths, a path per lane.
struct FourPolePath::Lanes
{
    BiquadLanes first;
    LimiterLanes limiter;
    BiquadLanes second;
    ResamplerLanes<8> decimator;

    void load (const Job& job, int k) noexcept { job.path->load (*this, k); }
    void store (const Job& job, int k) const noexcept
    {
        // The last sample's coefficients go back with the state. An empty job has none, and null
        // leaves the sections' coefficients alone.
        job.path->store (*this, k, job.length > 0 ? job.coefs + job.length - 1 : nullptr);
    }

    // Has to zero the same state as clear_buffers; attack and release stay, as they are settings.
    void clear (int k, const Clear&) noexcept
    {
        lanes::clear (first, k);
        lanes::clear (second, k);
        limiter.level.lane[k] = 0.0f;
        decimator.clear (k);
    }

    void silence (int k) noexcept { clear (k, {}); }

    // Voice samples pos .. pos + n of every job that has them; the others run on silence.
    void run (const Job* jobs, int count, int pos, int n) noexcept
    {
        const RunInputs<Job> in (jobs, count, pos);
        const auto& coefs = in.coefs;

        BiquadStep first_step (first), second_step (second);
        LimiterStep limiter_step (limiter);
        DownsamplerStep<8> decimator_step (decimator.a, decimator.b);
        // Holds one row of four lanes per voice sample, so n must not exceed chunk; the aligned
        // store below needs the 16-byte alignment.
        alignas (16) float out[width * chunk];
        for (int j = 0; j < n; ++j)
        {
            BiquadCoefs k1, k2;
            gather (coefs, j, k1, k2);
            // Each stage must see its samples in time order. Separate statements guarantee that,
            // whereas nested calls as arguments of one call would be evaluated in unspecified
            // order.
            const __m128 s0 = limiter_step.process (first_step.process (in.mix_sample (2 * j), k1));
            const __m128 s1 = limiter_step.process (first_step.process (in.mix_sample (2 * j + 1), k1));
            const __m128 y0 = second_step.process (s0, k2);
            const __m128 y1 = second_step.process (s1, k2);
            _mm_store_ps (out + width * j, decimator_step.process (y0, y1));
        }
        first_step.save (first);
        limiter_step.save (limiter);
        second_step.save (second);
        decimator_step.save (decimator.a, decimator.b);
        scatter (out, jobs, count, pos, n);
    }
};

FourPolePath::FourPolePath()
{
    std::vector<double> sharp;
    PolyphaseIir2Designer::compute_coefs (sharp, 0.01);
    filters_.decimator.set_coefs (sharp);
    // Until a rate is set both limiter fractions are 0 and the level could not move.
    set_sample_rate (44100.0f);
}

void FourPolePath::set_sample_rate (float fs) noexcept
{
    const double twice = 2.0 * fs;
    // One-pole time constants of 1 ms and 10 ms at the 2 fs rate. For fs = 44100 that is 88.2 and
    // 882 samples, giving about 0.01127 and 0.00113.
    attack_ = (float) (1.0 - std::exp (-1.0 / (0.001 * twice)));
    release_ = (float) (1.0 - std::exp (-1.0 / (0.01 * twice)));
}

FourPolePath::Coefs FourPolePath::design (const std::array<BiquadPrototype, 2>& prototypes, float cutoff_hz, double rate_2fs)
{
    Coefs c {};
    Section* sections[] = { &c.first, &c.second };
    for (size_t s = 0; s < 2; ++s)
    {
        // A scratch Biquad does the design, so the lanes get the coefficients the scalar filter
        // would compute itself.
        Biquad b;
        b.set_design (prototypes[s], cutoff_hz, rate_2fs);
        const auto k = StateAccess::coefs (b);
        *sections[s] = { k[0], k[1], k[2], k[3], k[4] };
    }
    return c;
}

void FourPolePath::clear_buffers() noexcept
{
    filters_.first.clear_buffers();
    filters_.limiter_level = 0.0f;
    filters_.second.clear_buffers();
    filters_.decimator.clear_buffers();
}

void FourPolePath::load (Lanes& z, int k) const noexcept
{
    StateAccess::load (z.first, filters_.first, k);
    z.limiter.level.lane[k] = filters_.limiter_level;
    z.limiter.attack.lane[k] = attack_;
    z.limiter.release.lane[k] = release_;
    StateAccess::load (z.second, filters_.second, k);
    StateAccess::load (z.decimator, filters_.decimator, k);
}

void FourPolePath::store (const Lanes& z, int k, const Coefs* last) noexcept
{
    StateAccess::store (z.first, filters_.first, k);
    filters_.limiter_level = z.limiter.level.lane[k];
    StateAccess::store (z.second, filters_.second, k);
    StateAccess::store (z.decimator, filters_.decimator, k);
    if (last != nullptr)
    {
        const auto set = [] (Biquad& b, const Section& s) { StateAccess::set_coefs (b, { s.b0, s.b1, s.b2, s.a1, s.a2 }); };
        set (filters_.first, last->first);
        set (filters_.second, last->second);
    }
}

void FourPolePath::process (Job* jobs, int count) noexcept
{
    // The paths must be distinct: the same path in two lanes would start both from one state, and
    // the later store would overwrite the earlier.
    Lanes z {};
    process_jobs (z, jobs, count);
}

} // namespace dsp
