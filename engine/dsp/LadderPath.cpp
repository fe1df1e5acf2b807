#include "engine/dsp/LadderPath.h"

#include "engine/dsp/PolyphaseIir2Designer.h"

#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace dsp
{
namespace
{
constexpr int lanes = LadderPath::maxJobs;
// Voice samples per run of the stages, so their output fits on the stack.
constexpr int chunk = 64;

// One value per lane.
struct Quad
{
    alignas (16) float lane[lanes] {};

    __m128 get() const noexcept { return _mm_load_ps (lane); }
    void set (__m128 v) noexcept { _mm_store_ps (lane, v); }
};

struct BiquadLanes
{
    Quad b0, b1, b2, a1, a2, x1, x2, y1, y2;
    std::array<int32_t, lanes> newest {};
};

struct SectionLanes
{
    Quad c, x, y;
};

struct LadderLanes
{
    Quad previous_input, stage1, stage2, stage3, stage4, gain, gain_glide;
};

// What a lane without samples in a run reads.
constexpr float silence[2 * chunk] {};
constexpr MoogFilter::Coefs no_coefs[chunk] {};
static_assert (sizeof (MoogFilter::Coefs) == 4 * sizeof (float) && std::is_standard_layout_v<MoogFilter::Coefs>);

// The stages below each hold their lanes' state in registers for a run, so one loop can
// step all six and their recursions overlap with the ladder's long one.

// Biquad::process_block's recursion in every lane.
struct BiquadStep
{
    explicit BiquadStep (const BiquadLanes& s) noexcept
        : b0 (s.b0.get()), b1 (s.b1.get()), b2 (s.b2.get()), a1 (s.a1.get()), a2 (s.a2.get()),
          x1 (s.x1.get()), x2 (s.x2.get()), y1 (s.y1.get()), y2 (s.y2.get())
    {
    }

    void save (BiquadLanes& s) const noexcept
    {
        s.x1.set (x1);
        s.x2.set (x2);
        s.y1.set (y1);
        s.y2.set (y2);
    }

    __m128 process (__m128 x) noexcept
    {
        const __m128 forward = _mm_add_ps (_mm_add_ps (_mm_mul_ps (b0, x), _mm_mul_ps (b1, x1)), _mm_mul_ps (b2, x2));
        const __m128 y = _mm_sub_ps (forward, _mm_add_ps (_mm_mul_ps (a1, y1), _mm_mul_ps (a2, y2)));
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

    const __m128 b0, b1, b2, a1, a2;
    __m128 x1, x2, y1, y2;
};

// AllPassPath::process in every lane.
template <int N>
struct SectionChain
{
    explicit SectionChain (const SectionLanes* s) noexcept
    {
        for (int i = 0; i < N; ++i)
        {
            c[i] = s[i].c.get();
            x[i] = s[i].x.get();
            y[i] = s[i].y.get();
        }
    }

    void save (SectionLanes* s) const noexcept
    {
        for (int i = 0; i < N; ++i)
        {
            s[i].x.set (x[i]);
            s[i].y.set (y[i]);
        }
    }

    __m128 process (__m128 in) noexcept
    {
        for (int i = 0; i < N; ++i)
        {
            const __m128 out = _mm_add_ps (_mm_mul_ps (_mm_sub_ps (in, y[i]), c[i]), x[i]);
            x[i] = in;
            y[i] = out;
            in = out;
        }
        return in;
    }

    __m128 c[N], x[N], y[N];
};

// Downsampler2x's output in every lane: half the sum of path a over the odd input and
// path b over the even one.
template <int NA, int NB>
struct DecimatorStep
{
    DecimatorStep (const SectionLanes* a, const SectionLanes* b) noexcept : path_a (a), path_b (b) {}

    void save (SectionLanes* a, SectionLanes* b) const noexcept
    {
        path_a.save (a);
        path_b.save (b);
    }

    __m128 process (__m128 even, __m128 odd) noexcept
    {
        const __m128 ya = path_a.process (odd);
        return _mm_mul_ps (_mm_set1_ps (0.5f), _mm_add_ps (ya, path_b.process (even)));
    }

    SectionChain<NA> path_a;
    SectionChain<NB> path_b;
};

inline __m128 magnitude (__m128 s) noexcept { return _mm_and_ps (s, _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff))); }

// max (-1, min (s, 1)) with std::min and std::max's choice of operand, NaN included.
inline __m128 limit (__m128 s) noexcept { return _mm_max_ps (_mm_min_ps (_mm_set1_ps (1.0f), s), _mm_set1_ps (-1.0f)); }

inline __m128 saturate (__m128 s) noexcept
{
    const __m128 e = _mm_sub_ps (s, limit (s));
    return _mm_sub_ps (s, _mm_mul_ps (_mm_mul_ps (_mm_set1_ps (0.5f), e), magnitude (e)));
}

// MoogFilter's recursion in every lane.
struct LadderStep
{
    explicit LadderStep (const LadderLanes& z) noexcept
        : previous_input (z.previous_input.get()), stage1 (z.stage1.get()), stage2 (z.stage2.get()),
          stage3 (z.stage3.get()), stage4 (z.stage4.get()), gain (z.gain.get()), gain_glide (z.gain_glide.get())
    {
    }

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
        gain = _mm_add_ps (gain, _mm_mul_ps (_mm_sub_ps (gain_target, gain), gain_glide));

        const __m128 c = limit (_mm_add_ps (stage4, _mm_set1_ps (0.125f)));
        const __m128 fb = _mm_sub_ps (_mm_add_ps (c, _mm_mul_ps (c, _mm_sub_ps (magnitude (c), _mm_mul_ps (c, c)))),
                                      _mm_set1_ps (0.138671875f));
        const __m128 in = _mm_sub_ps (x, _mm_mul_ps (feedback, fb));

        const __m128 s1 = saturate (stage1), s2 = saturate (stage2), s3 = saturate (stage3), s4 = saturate (stage4);
        stage1 = _mm_sub_ps (_mm_mul_ps (a, _mm_add_ps (previous_input, in)), _mm_mul_ps (b, s1));
        stage2 = _mm_sub_ps (_mm_mul_ps (a, _mm_add_ps (stage1, s1)), _mm_mul_ps (b, s2));
        stage3 = _mm_sub_ps (_mm_mul_ps (a, _mm_add_ps (stage2, s2)), _mm_mul_ps (b, s3));
        stage4 = _mm_sub_ps (_mm_mul_ps (a, _mm_add_ps (stage3, s3)), _mm_mul_ps (b, s4));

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
    // Sections of each resampler's two paths.
    static constexpr int softA = AllPassPath<3, 0>::length, softB = AllPassPath<3, 1>::length;
    static constexpr int sharpA = AllPassPath<8, 0>::length, sharpB = AllPassPath<8, 1>::length;

    BiquadLanes pre;
    SectionLanes up_a[softA], up_b[softB];
    LadderLanes ladder;
    SectionLanes sharp_a[sharpA], sharp_b[sharpB];
    BiquadLanes post;
    SectionLanes soft_a[softA], soft_b[softB];

    // As clear_buffers, with the ladder's gain given.
    void clear (int k, float gain) noexcept
    {
        for (auto* b : { &pre, &post })
        {
            for (auto* q : { &b->x1, &b->x2, &b->y1, &b->y2 })
                q->lane[k] = 0.0f;
            b->newest[(size_t) k] = 0;
        }
        const auto zero = [k] (auto& sections)
        {
            for (auto& s : sections)
                s.x.lane[k] = s.y.lane[k] = 0.0f;
        };
        zero (up_a);
        zero (up_b);
        zero (sharp_a);
        zero (sharp_b);
        zero (soft_a);
        zero (soft_b);
        for (auto* q : { &ladder.previous_input, &ladder.stage1, &ladder.stage2, &ladder.stage3, &ladder.stage4 })
            q->lane[k] = 0.0f;
        ladder.gain.lane[k] = gain;
    }

    // Voice samples pos .. pos + n of every job that has them; the others run on silence.
    void run (const Job* jobs, int count, int pos, int n) noexcept
    {
        const float* mix[lanes];
        const MoogFilter::Coefs* coefs[lanes];
        for (int k = 0; k < lanes; ++k)
        {
            const bool active = k < count && pos < jobs[k].length;
            mix[k] = active ? jobs[k].mix + 2 * pos : silence;
            coefs[k] = active ? jobs[k].coefs + pos : no_coefs;
        }
        const auto mix_sample = [&mix] (int i) { return _mm_setr_ps (mix[0][i], mix[1][i], mix[2][i], mix[3][i]); };

        BiquadStep pre_step (pre), post_step (post);
        SectionChain<softA> up_a_step (up_a);
        SectionChain<softB> up_b_step (up_b);
        LadderStep ladder_step (ladder);
        DecimatorStep<sharpA, sharpB> sharp (sharp_a, sharp_b);
        DecimatorStep<softA, softB> soft (soft_a, soft_b);
        alignas (16) float out[lanes * chunk];
        for (int j = 0; j < n; ++j)
        {
            __m128 a = _mm_loadu_ps (&coefs[0][j].a), b = _mm_loadu_ps (&coefs[1][j].a),
                   feedback = _mm_loadu_ps (&coefs[2][j].a), gain_target = _mm_loadu_ps (&coefs[3][j].a);
            _MM_TRANSPOSE4_PS (a, b, feedback, gain_target);

            const __m128 m0 = pre_step.process (mix_sample (2 * j));
            const __m128 m1 = pre_step.process (mix_sample (2 * j + 1));
            const __m128 u0 = ladder_step.process (up_a_step.process (m0), a, b, feedback, gain_target);
            const __m128 u1 = ladder_step.process (up_b_step.process (m0), a, b, feedback, gain_target);
            const __m128 u2 = ladder_step.process (up_a_step.process (m1), a, b, feedback, gain_target);
            const __m128 u3 = ladder_step.process (up_b_step.process (m1), a, b, feedback, gain_target);
            const __m128 d0 = post_step.process (sharp.process (u0, u1));
            const __m128 d1 = post_step.process (sharp.process (u2, u3));
            _mm_store_ps (out + lanes * j, soft.process (d0, d1));
        }
        pre_step.save (pre);
        up_a_step.save (up_a);
        up_b_step.save (up_b);
        ladder_step.save (ladder);
        sharp.save (sharp_a, sharp_b);
        post_step.save (post);
        soft.save (soft_a, soft_b);

        for (int k = 0; k < count; ++k)
            if (pos < jobs[k].length)
                for (int j = 0; j < n; ++j)
                    jobs[k].out[pos + j] = out[lanes * j + k];
    }
};

LadderPath::LadderPath()
{
    std::vector<double> sharp, soft;
    PolyphaseIir2Designer::compute_coefs (sharp, 0.01);
    PolyphaseIir2Designer::compute_coefs (soft, 0.2);
    filters_.sharp_decimator.set_coefs (sharp);
    filters_.soft_decimator.set_coefs (soft);
    filters_.upsampler.set_coefs (soft);
    set_sample_rate (44100.0f);
}

void LadderPath::set_sample_rate (float fs)
{
    const double twice = 2.0 * fs;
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

void LadderPath::load (Lanes& z, int k) const noexcept
{
    const auto biquad = [k] (BiquadLanes& s, const Biquad& f)
    {
        const auto newest = (size_t) f._newest;
        s.b0.lane[k] = f._b0;
        s.b1.lane[k] = f._b1;
        s.b2.lane[k] = f._b2;
        s.a1.lane[k] = f._a1;
        s.a2.lane[k] = f._a2;
        s.x1.lane[k] = f._x[newest];
        s.x2.lane[k] = f._x[newest ^ 1];
        s.y1.lane[k] = f._y[newest];
        s.y2.lane[k] = f._y[newest ^ 1];
        s.newest[(size_t) k] = f._newest;
    };
    // Path sections i use every second coefficient from `first`.
    const auto sections = [k] (SectionLanes* s, const auto& path, const auto& coefs, size_t first)
    {
        for (size_t i = 0; i < path.sections.size(); ++i)
        {
            s[i].c.lane[k] = coefs[first + 2 * i];
            s[i].x.lane[k] = path.sections[i].x;
            s[i].y.lane[k] = path.sections[i].y;
        }
    };
    const Filters& f = filters_;
    biquad (z.pre, f.pre_filter);
    sections (z.up_a, f.upsampler._path_a, f.upsampler._coefs, 0);
    sections (z.up_b, f.upsampler._path_b, f.upsampler._coefs, 1);
    const MoogFilter& m = f.ladder;
    z.ladder.previous_input.lane[k] = m.previous_input;
    z.ladder.stage1.lane[k] = m.stage1;
    z.ladder.stage2.lane[k] = m.stage2;
    z.ladder.stage3.lane[k] = m.stage3;
    z.ladder.stage4.lane[k] = m.stage4;
    z.ladder.gain.lane[k] = m.gain;
    z.ladder.gain_glide.lane[k] = m.gain_glide;
    sections (z.sharp_a, f.sharp_decimator._path_a, f.sharp_decimator._coefs, 0);
    sections (z.sharp_b, f.sharp_decimator._path_b, f.sharp_decimator._coefs, 1);
    biquad (z.post, f.post_filter);
    sections (z.soft_a, f.soft_decimator._path_a, f.soft_decimator._coefs, 0);
    sections (z.soft_b, f.soft_decimator._path_b, f.soft_decimator._coefs, 1);
}

void LadderPath::store (const Lanes& z, int k) noexcept
{
    // The biquads only ever run over even counts, which leave the ring's newest slot in place.
    const auto biquad = [k] (const BiquadLanes& s, Biquad& f)
    {
        f._newest = s.newest[(size_t) k];
        const auto newest = (size_t) f._newest;
        f._x[newest] = s.x1.lane[k];
        f._x[newest ^ 1] = s.x2.lane[k];
        f._y[newest] = s.y1.lane[k];
        f._y[newest ^ 1] = s.y2.lane[k];
    };
    const auto sections = [k] (const SectionLanes* s, auto& path)
    {
        for (size_t i = 0; i < path.sections.size(); ++i)
            path.sections[i] = { s[i].x.lane[k], s[i].y.lane[k] };
    };
    Filters& f = filters_;
    biquad (z.pre, f.pre_filter);
    sections (z.up_a, f.upsampler._path_a);
    sections (z.up_b, f.upsampler._path_b);
    MoogFilter& m = f.ladder;
    m.previous_input = z.ladder.previous_input.lane[k];
    m.stage1 = z.ladder.stage1.lane[k];
    m.stage2 = z.ladder.stage2.lane[k];
    m.stage3 = z.ladder.stage3.lane[k];
    m.stage4 = z.ladder.stage4.lane[k];
    m.gain = z.ladder.gain.lane[k];
    sections (z.sharp_a, f.sharp_decimator._path_a);
    sections (z.sharp_b, f.sharp_decimator._path_b);
    biquad (z.post, f.post_filter);
    sections (z.soft_a, f.soft_decimator._path_a);
    sections (z.soft_b, f.soft_decimator._path_b);
}

void LadderPath::process (Job* jobs, int count) noexcept
{
    Lanes z {};
    int longest = 0;
    std::array<int, lanes> next_clear {};
    for (int k = 0; k < count; ++k)
    {
        jobs[k].path->load (z, k);
        longest = std::max (longest, jobs[k].length);
    }

    // Runs end at every job's end and clear, so each lane stops and clears exactly there.
    for (int pos = 0;;)
    {
        int end = std::min (pos + chunk, longest);
        for (int k = 0; k < count; ++k)
        {
            const Job& job = jobs[k];
            if (pos > job.length)
                continue;
            int& c = next_clear[(size_t) k];
            for (; c < job.numClears && job.clears[c].position <= pos; ++c)
                z.clear (k, job.clears[c].gain);
            if (pos == job.length)
            {
                job.path->store (z, k);
                // From zero on silence the padding stays zero, never subnormal.
                z.clear (k, 0.0f);
                continue;
            }
            end = std::min (end, job.length);
            if (c < job.numClears)
                end = std::min (end, job.clears[c].position);
        }
        if (pos >= longest)
            break;
        z.run (jobs, count, pos, end - pos);
        pos = end;
    }
}

} // namespace dsp
