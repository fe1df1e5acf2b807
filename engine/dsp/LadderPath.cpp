/*
 * Runs up to four voices' ladder chains in parallel, one per SSE lane, with the ladder
 * oversampled. For each voice sample, run takes two mix samples through the pre-filter, widens
 * them to four for the ladder, then narrows them to two for the post-filter and to one for the
 * output. A path's filters_ own the state between blocks; load copies it into a lane and store
 * copies it back. Coefficients and gain targets arrive with the job instead, one set per voice
 * sample, so they can change within a block.
 */
#include "engine/dsp/LadderPath.h"

#include "engine/dsp/FilterLanes.h"
#include "engine/dsp/PolyphaseIir2Designer.h"

#include <type_traits>
#include <vector>

namespace dsp
{
namespace
{
using namespace lanes;
static_assert (width == LadderPath::maxJobs);

struct LadderLanes
{
    Quad previous_input, stage1, stage2, stage3, stage4, gain, gain_glide;
};

// run loads a whole Coefs as one register of four floats, beginning at a, so the struct must hold
// exactly these floats without padding.
static_assert (sizeof (MoogFilter::Coefs) == 4 * sizeof (float) && std::is_standard_layout_v<MoogFilter::Coefs>);

// max (-1, min (s, 1)) with std::min and std::max's choice of operand, NaN included.
inline __m128 limit (__m128 s) noexcept { return _mm_max_ps (_mm_min_ps (_mm_set1_ps (1.0f), s), _mm_set1_ps (-1.0f)); }

// Leaves s unchanged within -1 .. 1 and bends it beyond, by half the square of the excess: for s =
// 1.5 the excess is 0.5 and the result 1.5 - 0.125 = 1.375, and -1.5 gives -1.375.
inline __m128 saturate (__m128 s) noexcept
{
    const __m128 e = _mm_sub_ps (s, limit (s));
    return _mm_sub_ps (s, _mm_mul_ps (_mm_mul_ps (_mm_set1_ps (0.5f), e), magnitude (e)));
}

// The ladder below holds its lanes' state in registers for a run like the other stages, so
// one loop steps all six and their recursions overlap with the ladder's long one.

// MoogFilter's recursion in every lane.
struct LadderStep
{
    explicit LadderStep (const LadderLanes& z) noexcept
        : previous_input (z.previous_input.get()), stage1 (z.stage1.get()), stage2 (z.stage2.get()),
          stage3 (z.stage3.get()), stage4 (z.stage4.get()), gain (z.gain.get()), gain_glide (z.gain_glide.get())
    {
    }

    // gain_glide is left out because a run never changes it.
    void save (LadderLanes& z) const noexcept
    {
        z.previous_input.set (previous_input);
        z.stage1.set (stage1);
        z.stage2.set (stage2);
        z.stage3.set (stage3);
        z.stage4.set (stage4);
        z.gain.set (gain);
    }

    __m128 process (__m128 x, __m128 a, __m128 b, __m128 feedback, __m128 gain_target) noexcept
    {
        // The gain closes a fixed fraction of its distance to the target at each ladder sample, so
        // a new target does not make it jump.
        gain = _mm_add_ps (gain, _mm_mul_ps (_mm_sub_ps (gain_target, gain), gain_glide));

        // The feedback uses stage4 from the previous ladder sample, since the new one depends on
        // this input. The 0.125 offset makes the curve asymmetric.
        const __m128 c = limit (_mm_add_ps (stage4, _mm_set1_ps (0.125f)));
        // The constant cancels the offset at rest: with stage4 = 0, c is 0.125 and 0.125 + 0.125 *
        // (0.125 - 0.015625) = 0.138671875, so fb is exactly 0. Change one of the two numbers
        // without the other and a silent ladder would feed itself a constant.
        const __m128 fb = _mm_sub_ps (_mm_add_ps (c, _mm_mul_ps (c, _mm_sub_ps (magnitude (c), _mm_mul_ps (c, c)))),
                                      _mm_set1_ps (0.138671875f));
        const __m128 in = _mm_sub_ps (x, _mm_mul_ps (feedback, fb));

        // All four old values are bent before any stage is overwritten, because each serves twice
        // below: as its own stage's past output and as the next stage's past input.
        const __m128 s1 = saturate (stage1), s2 = saturate (stage2), s3 = saturate (stage3), s4 = saturate (stage4);
        // Each stage computes a * (previous input + new input) - b * old output. The new input of
        // a later stage is the fresh, unbent output of the one before, so the order from stage1 to
        // stage4 matters.
        stage1 = _mm_sub_ps (_mm_mul_ps (a, _mm_add_ps (previous_input, in)), _mm_mul_ps (b, s1));
        stage2 = _mm_sub_ps (_mm_mul_ps (a, _mm_add_ps (stage1, s1)), _mm_mul_ps (b, s2));
        stage3 = _mm_sub_ps (_mm_mul_ps (a, _mm_add_ps (stage2, s2)), _mm_mul_ps (b, s3));
        stage4 = _mm_sub_ps (_mm_mul_ps (a, _mm_add_ps (stage3, s3)), _mm_mul_ps (b, s4));

        // Keeps the input after feedback was subtracted, not x, as stage1's past input.
        previous_input = in;
        return _mm_mul_ps (gain, stage4);
    }

    __m128 previous_input, stage1, stage2, stage3, stage4, gain;
    const __m128 gain_glide;
};
} // namespace

// The state of up to four paths, a path per lane.
struct LadderPath::Lanes
{
    BiquadLanes pre;
    ResamplerLanes<3> up;
    LadderLanes ladder;
    ResamplerLanes<8> sharp;
    BiquadLanes post;
    ResamplerLanes<3> soft;

    void load (const Job& job, int k) noexcept { job.path->load (*this, k); }
    void store (const Job& job, int k) const noexcept { job.path->store (*this, k); }

    // As clear_buffers, with the ladder's gain given.
    void clear (int k, const Clear& c) noexcept
    {
        lanes::clear (pre, k);
        lanes::clear (post, k);
        up.clear (k);
        sharp.clear (k);
        soft.clear (k);
        // The glide fraction is a setting and survives; only signal state is zeroed.
        for (auto* q : { &ladder.previous_input, &ladder.stage1, &ladder.stage2, &ladder.stage3, &ladder.stage4 })
            q->lane[k] = 0.0f;
        ladder.gain.lane[k] = c.gain;
    }

    // From zero on silence the padding stays zero, never subnormal.
    void silence (int k) noexcept { clear (k, { 0, 0.0f }); }

    // Voice samples pos .. pos + n of every job that has them; the others run on silence.
    void run (const Job* jobs, int count, int pos, int n) noexcept
    {
        const RunInputs<Job> in (jobs, count, pos);
        const auto& coefs = in.coefs;

        BiquadStep pre_step (pre), post_step (post);
        SectionChain<ResamplerLanes<3>::lengthA> up_a_step (up.a);
        SectionChain<ResamplerLanes<3>::lengthB> up_b_step (up.b);
        LadderStep ladder_step (ladder);
        DownsamplerStep<8> sharp_step (sharp.a, sharp.b);
        DownsamplerStep<3> soft_step (soft.a, soft.b);
        // One row of four lanes per voice sample, which limits n to chunk.
        alignas (16) float out[width * chunk];
        for (int j = 0; j < n; ++j)
        {
            // Each load fetches one lane's a, b, feedback and gain target; the transpose regroups
            // them so that each register holds one quantity for all four lanes.
            __m128 a = _mm_loadu_ps (&coefs[0][j].a), b = _mm_loadu_ps (&coefs[1][j].a),
                   feedback = _mm_loadu_ps (&coefs[2][j].a), gain_target = _mm_loadu_ps (&coefs[3][j].a);
            _MM_TRANSPOSE4_PS (a, b, feedback, gain_target);

            const __m128 m0 = pre_step.process (in.mix_sample (2 * j));
            const __m128 m1 = pre_step.process (in.mix_sample (2 * j + 1));
            // Both upsampler branches take the same mix sample, and each yields one of its two
            // ladder samples. The four ladder calls must run in this order, as each continues from
            // the state the last one left.
            const __m128 u0 = ladder_step.process (up_a_step.process (m0), a, b, feedback, gain_target);
            const __m128 u1 = ladder_step.process (up_b_step.process (m0), a, b, feedback, gain_target);
            const __m128 u2 = ladder_step.process (up_a_step.process (m1), a, b, feedback, gain_target);
            const __m128 u3 = ladder_step.process (up_b_step.process (m1), a, b, feedback, gain_target);
            // The sharp decimator turns each pair of ladder samples into one at 2 fs, the rate the
            // post-filter is designed for.
            const __m128 d0 = post_step.process (sharp_step.process (u0, u1));
            const __m128 d1 = post_step.process (sharp_step.process (u2, u3));
            _mm_store_ps (out + width * j, soft_step.process (d0, d1));
        }
        pre_step.save (pre);
        up_a_step.save (up.a);
        up_b_step.save (up.b);
        ladder_step.save (ladder);
        sharp_step.save (sharp.a, sharp.b);
        post_step.save (post);
        soft_step.save (soft.a, soft.b);
        scatter (out, jobs, count, pos, n);
    }
};

LadderPath::LadderPath()
{
    std::vector<double> sharp, soft;
    PolyphaseIir2Designer::compute_coefs (sharp, 0.01);
    PolyphaseIir2Designer::compute_coefs (soft, 0.2);
    filters_.sharp_decimator.set_coefs (sharp);
    filters_.soft_decimator.set_coefs (soft);
    // The upsampler and the last decimator both have three coefficients and share one design.
    filters_.upsampler.set_coefs (soft);
    set_sample_rate (44100.0f);
}

void LadderPath::set_sample_rate (float fs)
{
    const double twice = 2.0 * fs;
    // The rates match how often run steps each filter per voice sample: four times for the ladder,
    // twice for the others. For fs = 44100 that is 176400 and 88200.
    filters_.ladder.set_sample_rate (4.0f * fs);
    filters_.pre_filter.set_first_order_design (1.0, 20.0 / 17.0, 1.0, 6.0 / 17.0, 10000.0, twice);
    filters_.post_filter.set_first_order_design (1.0, 0.0, 1.0, 10.0 / 9.0, 10000.0, twice);
}

void LadderPath::clear_buffers() noexcept
{
    filters_.pre_filter.clear_buffers();
    filters_.upsampler.clear_buffers();
    filters_.ladder.clear_buffers();
    filters_.sharp_decimator.clear_buffers();
    filters_.post_filter.clear_buffers();
    filters_.soft_decimator.clear_buffers();
}

// Must cover every state that store writes back, plus the gain glide, which the lanes only read. A
// state missing from either would break the signal at block boundaries.
void LadderPath::load (Lanes& z, int k) const noexcept
{
    const Filters& f = filters_;
    StateAccess::load (z.pre, f.pre_filter, k);
    StateAccess::load (z.up, f.upsampler, k);
    const MoogFilter& m = f.ladder;
    z.ladder.previous_input.lane[k] = m.previous_input;
    z.ladder.stage1.lane[k] = m.stage1;
    z.ladder.stage2.lane[k] = m.stage2;
    z.ladder.stage3.lane[k] = m.stage3;
    z.ladder.stage4.lane[k] = m.stage4;
    z.ladder.gain.lane[k] = m.gain;
    z.ladder.gain_glide.lane[k] = m.gain_glide;
    StateAccess::load (z.sharp, f.sharp_decimator, k);
    StateAccess::load (z.post, f.post_filter, k);
    StateAccess::load (z.soft, f.soft_decimator, k);
}

void LadderPath::store (const Lanes& z, int k) noexcept
{
    Filters& f = filters_;
    StateAccess::store (z.pre, f.pre_filter, k);
    StateAccess::store (z.up, f.upsampler, k);
    MoogFilter& m = f.ladder;
    m.previous_input = z.ladder.previous_input.lane[k];
    m.stage1 = z.ladder.stage1.lane[k];
    m.stage2 = z.ladder.stage2.lane[k];
    m.stage3 = z.ladder.stage3.lane[k];
    m.stage4 = z.ladder.stage4.lane[k];
    m.gain = z.ladder.gain.lane[k];
    StateAccess::store (z.sharp, f.sharp_decimator, k);
    StateAccess::store (z.post, f.post_filter, k);
    StateAccess::store (z.soft, f.soft_decimator, k);
}

// Each path may appear in only one job, as two lanes loaded from the same filters would both store
// into them.
void LadderPath::process (Job* jobs, int count) noexcept
{
    Lanes z {};
    process_jobs (z, jobs, count);
}

} // namespace dsp
