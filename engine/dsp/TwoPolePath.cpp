/*
 * Runs several voices' oversampled filter paths at once, a voice per SSE lane, and falls back to
 * one voice at a time for filters it cannot put in lanes. process sorts the jobs: those with a
 * Filter2PoleType1 go through Lanes, which gathers their states, steps them together and scatters
 * results and states back; the others go through run_alone. Both routes apply the same clears and
 * the same chain of upsampler, filter, sharp and soft decimator. The state lives in the path and
 * its filter between blocks, so a change to the recursion or its state must be carried through
 * load, store, clear and TwoPoleStep alike.
 */
#include "engine/dsp/TwoPolePath.h"

#include "engine/dsp/FilterLanes.h"
#include "engine/dsp/Filter2PoleType1Core.h"
#include "engine/dsp/PolyphaseIir2Designer.h"

#include <type_traits>
#include <vector>

namespace dsp
{
namespace
{
using namespace lanes;
// Each job of a full call needs a lane of its own.
static_assert (width == TwoPolePath::maxJobs);

// run loads a cutoff and its damping with one 64-bit read, so they must be adjacent floats without
// padding.
static_assert (sizeof (TwoPolePath::Coefs) == 2 * sizeof (float) && std::is_standard_layout_v<TwoPolePath::Coefs>);

struct TwoPoleLanes
{
    Quad g, r, band_pass_integrator, low_pass_integrator, high_pass, low_pass, band_pass, high_pass_residue;
    // Settings, constant during a block and therefore not saved back.
    Quad drive_level, low_pass_level, band_pass_level, high_pass_level;
};

// Filter2PoleType1's recursion in every lane, its state in registers for a run.
struct TwoPoleStep
{
    using Core = Filter2PoleType1;

    explicit TwoPoleStep (const TwoPoleLanes& z) noexcept
        : g (z.g.get()), r (z.r.get()), band_pass_integrator (z.band_pass_integrator.get()),
          low_pass_integrator (z.low_pass_integrator.get()), high_pass (z.high_pass.get()), low_pass (z.low_pass.get()),
          band_pass (z.band_pass.get()), high_pass_residue (z.high_pass_residue.get()), drive_level (z.drive_level.get()),
          low_pass_level (z.low_pass_level.get()), band_pass_level (z.band_pass_level.get()),
          high_pass_level (z.high_pass_level.get())
    {
    }

    void save (TwoPoleLanes& z) const noexcept
    {
        z.g.set (g);
        z.r.set (r);
        z.band_pass_integrator.set (band_pass_integrator);
        z.low_pass_integrator.set (low_pass_integrator);
        z.high_pass.set (high_pass);
        z.low_pass.set (low_pass);
        z.band_pass.set (band_pass);
        z.high_pass_residue.set (high_pass_residue);
    }

    // One voice sample: the four inputs at 4 fs in x, overwritten with the outputs; the
    // cutoff and damping glide to their targets across them.
    void process (__m128 (&x)[4], __m128 g_target, __m128 r_target) noexcept
    {
        const __m128 quarter = _mm_set1_ps (0.25f);
        const __m128 dg = _mm_mul_ps (_mm_sub_ps (g_target, g), quarter);
        const __m128 dr = _mm_mul_ps (_mm_sub_ps (r_target, r), quarter);
        for (auto& s : x)
        {
            g = _mm_add_ps (g, dg);
            r = _mm_add_ps (r, dr);
            s = sub_step (s);
        }
        // Set exactly, so the rounding of the four additions does not carry into the next voice
        // sample.
        g = g_target;
        r = r_target;
    }

    // One filter step at 4 fs. The order matters: the low-pass integrator takes the previous
    // band_pass, the high-pass takes the new low_pass, and the band-pass integrator takes the new
    // high_pass. v is zero while u lies within 0.28 of zero and grows by 0.182 per unit beyond, so
    // u = 0.78 gives 0.091. Regrouping the arithmetic would change its rounding and with it the
    // bit-exact results.
    __m128 sub_step (__m128 x) noexcept
    {
        const __m128 limit = _mm_set1_ps (Core::integrator_limit), bias = _mm_set1_ps (Core::bias);
        const __m128 u = _mm_sub_ps (band_pass, high_pass_residue);
        const __m128 v = _mm_mul_ps (_mm_set1_ps (0.182f), _mm_sub_ps (u, clamp_of (u, _mm_set1_ps (-0.28f), _mm_set1_ps (0.28f))));
        const __m128 w = _mm_sub_ps (band_pass, _mm_mul_ps (_mm_set1_ps (1.25f), v));
        const __m128 d = _mm_sub_ps (_mm_sub_ps (_mm_mul_ps (drive_level, x), v), _mm_mul_ps (r, w));

        low_pass_integrator = clamp_of (_mm_add_ps (low_pass_integrator, _mm_mul_ps (g, band_pass)), _mm_sub_ps (_mm_setzero_ps(), limit), limit);
        low_pass = max_of (_mm_sub_ps (low_pass_integrator, bias), _mm_set1_ps (-1.8182f));

        const __m128 h = _mm_sub_ps (d, low_pass);
        high_pass = clamp_of (h, _mm_set1_ps (-1.72876f), _mm_set1_ps (1.72876f));
        // What clipping added to h: zero within the limits, -0.27124 for h = 2. The next step
        // subtracts it from band_pass to form u.
        high_pass_residue = _mm_sub_ps (high_pass, h);

        band_pass_integrator = clamp_of (_mm_add_ps (band_pass_integrator, _mm_mul_ps (g, high_pass)), _mm_sub_ps (_mm_setzero_ps(), limit), limit);
        band_pass = max_of (_mm_sub_ps (band_pass_integrator, bias), _mm_set1_ps (-1.72332f));

        return _mm_add_ps (_mm_add_ps (_mm_mul_ps (low_pass_level, low_pass), _mm_mul_ps (band_pass_level, band_pass)),
                           _mm_mul_ps (high_pass_level, high_pass));
    }

    __m128 g, r, band_pass_integrator, low_pass_integrator, high_pass, low_pass, band_pass, high_pass_residue;
    const __m128 drive_level, low_pass_level, band_pass_level, high_pass_level;
};
} // namespace

// The state of up to four paths, a path per lane.
struct TwoPolePath::Lanes
{
    ResamplerLanes<3> up;
    TwoPoleLanes two_pole;
    ResamplerLanes<8> sharp;
    ResamplerLanes<3> soft;

    void load (const Job& job, int k) noexcept { job.path->load (*this, k); }
    void store (const Job& job, int k) const noexcept { job.path->store (*this, k); }

    // Every Clear does the same, so its content is not read. The levels stay, but g and r return
    // to their reset values, and the next sample glides from there.
    void clear (int k, const Clear&) noexcept
    {
        up.clear (k);
        sharp.clear (k);
        soft.clear (k);
        const Filter2PoleType1::State reset;
        two_pole.g.lane[k] = reset.g;
        two_pole.r.lane[k] = reset.r;
        two_pole.band_pass_integrator.lane[k] = reset.band_pass_integrator;
        two_pole.low_pass_integrator.lane[k] = reset.low_pass_integrator;
        two_pole.high_pass.lane[k] = reset.high_pass;
        two_pole.low_pass.lane[k] = reset.low_pass;
        two_pole.band_pass.lane[k] = reset.band_pass;
        two_pole.high_pass_residue.lane[k] = reset.high_pass_residue;
    }

    // The reset filter rests on silence: its integrators sit at the bias, the rest at zero.
    void silence (int k) noexcept { clear (k, {}); }

    // Voice samples pos .. pos + n of every job that has them; the others run on silence.
    void run (const Job* jobs, int count, int pos, int n) noexcept
    {
        const RunInputs<Job> in (jobs, count, pos);
        const auto& coefs = in.coefs;
        const auto pair = [] (const Coefs* c) { return _mm_loadl_pi (_mm_setzero_ps(), reinterpret_cast<const __m64*> (c)); };

        SectionChain<ResamplerLanes<3>::lengthA> up_a (up.a);
        SectionChain<ResamplerLanes<3>::lengthB> up_b (up.b);
        TwoPoleStep filter (two_pole);
        DownsamplerStep<8> sharp_step (sharp.a, sharp.b);
        DownsamplerStep<3> soft_step (soft.a, soft.b);
        alignas (16) float out[width * chunk];
        for (int j = 0; j < n; ++j)
        {
            // Lanes 0, 1 and 2, 3 of (cutoff, damping) pairs to a cutoff and a damping vector.
            const __m128 c01 = _mm_unpacklo_ps (pair (coefs[0] + j), pair (coefs[1] + j));
            const __m128 c23 = _mm_unpacklo_ps (pair (coefs[2] + j), pair (coefs[3] + j));
            // c01 holds cutoffs 0 and 1, then dampings 0 and 1. _mm_movehl_ps takes its low half
            // from the second argument, hence the swapped order.
            const __m128 cutoff = _mm_movelh_ps (c01, c23), damping = _mm_movehl_ps (c23, c01);

            const __m128 m0 = in.mix_sample (2 * j), m1 = in.mix_sample (2 * j + 1);
            // Each mix sample passes both all-pass paths, giving two samples at 4 fs. Braces
            // evaluate left to right, so each path's state sees m0 before m1; the decimators below
            // depend on the same time order.
            __m128 x[4] = { up_a.process (m0), up_b.process (m0), up_a.process (m1), up_b.process (m1) };
            filter.process (x, cutoff, damping);
            const __m128 d0 = sharp_step.process (x[0], x[1]);
            const __m128 d1 = sharp_step.process (x[2], x[3]);
            _mm_store_ps (out + width * j, soft_step.process (d0, d1));
        }
        up_a.save (up.a);
        up_b.save (up.b);
        filter.save (two_pole);
        sharp_step.save (sharp.a, sharp.b);
        soft_step.save (soft.a, soft.b);
        scatter (out, jobs, count, pos, n);
    }
};

// The cast settles once which route process takes for this path. The upsampler and the soft
// decimator share one design.
TwoPolePath::TwoPolePath (IFilter2PoleType1& two_pole)
    : two_pole_ (&two_pole), lane_filter_ (dynamic_cast<Filter2PoleType1*> (&two_pole))
{
    std::vector<double> sharp, soft;
    PolyphaseIir2Designer::compute_coefs (sharp, 0.01);
    PolyphaseIir2Designer::compute_coefs (soft, 0.2);
    resamplers_.upsampler.set_coefs (soft);
    resamplers_.sharp_decimator.set_coefs (sharp);
    resamplers_.soft_decimator.set_coefs (soft);
}

void TwoPolePath::clear_buffers() noexcept
{
    two_pole_->reset();
    resamplers_.upsampler.clear_buffers();
    resamplers_.sharp_decimator.clear_buffers();
    resamplers_.soft_decimator.clear_buffers();
}

// Needs a non-null lane_filter_, which process checks first. Settings are copied along with the
// state, so a level changed between blocks counts from the next block.
void TwoPolePath::load (Lanes& z, int k) const noexcept
{
    StateAccess::load (z.up, resamplers_.upsampler, k);
    StateAccess::load (z.sharp, resamplers_.sharp_decimator, k);
    StateAccess::load (z.soft, resamplers_.soft_decimator, k);
    const Filter2PoleType1::State& s = lane_filter_->state;
    const Filter2PoleType1::Settings& p = lane_filter_->settings;
    TwoPoleLanes& f = z.two_pole;
    f.g.lane[k] = s.g;
    f.r.lane[k] = s.r;
    f.band_pass_integrator.lane[k] = s.band_pass_integrator;
    f.low_pass_integrator.lane[k] = s.low_pass_integrator;
    f.high_pass.lane[k] = s.high_pass;
    f.low_pass.lane[k] = s.low_pass;
    f.band_pass.lane[k] = s.band_pass;
    f.high_pass_residue.lane[k] = s.high_pass_residue;
    f.drive_level.lane[k] = p.drive_level;
    f.low_pass_level.lane[k] = p.low_pass_level;
    f.band_pass_level.lane[k] = p.band_pass_level;
    f.high_pass_level.lane[k] = p.high_pass_level;
}

// Leaves the settings alone, since the lanes only read them.
void TwoPolePath::store (const Lanes& z, int k) noexcept
{
    StateAccess::store (z.up, resamplers_.upsampler, k);
    StateAccess::store (z.sharp, resamplers_.sharp_decimator, k);
    StateAccess::store (z.soft, resamplers_.soft_decimator, k);
    Filter2PoleType1::State& s = lane_filter_->state;
    const TwoPoleLanes& f = z.two_pole;
    s.g = f.g.lane[k];
    s.r = f.r.lane[k];
    s.band_pass_integrator = f.band_pass_integrator.lane[k];
    s.low_pass_integrator = f.low_pass_integrator.lane[k];
    s.high_pass = f.high_pass.lane[k];
    s.low_pass = f.low_pass.lane[k];
    s.band_pass = f.band_pass.lane[k];
    s.high_pass_residue = f.high_pass_residue.lane[k];
}

void TwoPolePath::run_alone (const Job& job) noexcept
{
    alignas (16) float fast[4 * chunk], half[2 * chunk], cutoff[chunk], damping[chunk];
    int next = 0;
    for (int pos = 0;;)
    {
        // Applies every clear due here, including several at one position. It comes before the
        // exit test so that a clear at the job's very end still takes effect for the next block.
        for (; next < job.numClears && job.clears[next].position <= pos; ++next)
            clear_buffers();
        if (pos == job.length)
            return;
        int end = std::min (pos + chunk, job.length);
        // Any clear left lies beyond pos, so each run has at least one sample, as the upsampler
        // requires. With chunk at least 12, a job of 12 cleared at 5 runs as 0 to 5 and 5 to 12.
        if (next < job.numClears)
            end = std::min (end, job.clears[next].position);
        const int n = end - pos;
        for (int j = 0; j < n; ++j)
        {
            cutoff[j] = job.coefs[pos + j].cutoff;
            damping[j] = job.coefs[pos + j].damping;
        }
        // The run shrinks from 4n samples in fast to 2n in half to n in out; the filter works in
        // place.
        resamplers_.upsampler.process_block (fast, job.mix + 2 * pos, 2 * n);
        two_pole_->process (fast, fast, cutoff, damping, n);
        resamplers_.sharp_decimator.process_block (half, fast, 2 * n);
        resamplers_.soft_decimator.process_block (job.out + pos, half, n);
        pos = end;
    }
}

// Lane jobs are packed without gaps: if only job 1 of three runs alone, jobs 0 and 2 take lanes 0
// and 1. Paths must be distinct because each lane works on its own copy of the state, and the last
// one stored would overwrite the other.
void TwoPolePath::process (Job* jobs, int count) noexcept
{
    Job lane_jobs[maxJobs];
    int lanes_used = 0;
    for (int k = 0; k < count; ++k)
    {
        if (jobs[k].path->lane_filter_ != nullptr)
            lane_jobs[lanes_used++] = jobs[k];
        else
            jobs[k].path->run_alone (jobs[k]);
    }
    if (lanes_used == 0)
        return;
    Lanes z {};
    process_jobs (z, lane_jobs, lanes_used);
}

} // namespace dsp
