#pragma once

#include "engine/dsp/Biquad.h"
#include "engine/dsp/Downsampler2x.h"
#include "engine/dsp/Upsampler2x.h"

#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace dsp::lanes
{
// Building blocks for running the filters of up to four voices together, a voice per SSE
// lane, each lane doing exactly the arithmetic of the scalar filter it stands for.

constexpr int width = 4;
// Voice samples per run of the stages, so their output fits on the stack.
constexpr int chunk = 64;

// One value per lane.
struct Quad
{
    alignas (16) float lane[width] {};

    __m128 get() const noexcept { return _mm_load_ps (lane); }
    void set (__m128 v) noexcept { _mm_store_ps (lane, v); }
};

struct BiquadLanes
{
    Quad b0, b1, b2, a1, a2, x1, x2, y1, y2;
    std::array<int32_t, width> newest {};
};

struct SectionLanes
{
    Quad c, x, y;
};

// What a lane without samples in a run reads.
inline constexpr float no_input[2 * chunk] {};

// A run's inputs from voice sample pos on: each lane's mix and coefficients, or silence for a
// lane whose job has no sample there.
template <class Job>
struct RunInputs
{
    using Coefs = std::remove_cv_t<std::remove_pointer_t<decltype (Job::coefs)>>;

    RunInputs (const Job* jobs, int count, int pos) noexcept
    {
        for (int k = 0; k < width; ++k)
        {
            const bool active = k < count && pos < jobs[k].length;
            mix[k] = active ? jobs[k].mix + 2 * pos : no_input;
            coefs[k] = active ? jobs[k].coefs + pos : no_coefs;
        }
    }

    // The 2 fs sample i of every lane.
    __m128 mix_sample (int i) const noexcept { return _mm_setr_ps (mix[0][i], mix[1][i], mix[2][i], mix[3][i]); }

    static constexpr Coefs no_coefs[chunk] {};
    const float* mix[width];
    const Coefs* coefs[width];
};

// std::min (a, b), std::max (a, b) and std::clamp (v, lo, hi) in every lane, with their
// choice of operand when one is NaN.
inline __m128 min_of (__m128 a, __m128 b) noexcept { return _mm_min_ps (b, a); }
inline __m128 max_of (__m128 a, __m128 b) noexcept { return _mm_max_ps (b, a); }
inline __m128 clamp_of (__m128 v, __m128 lo, __m128 hi) noexcept { return _mm_min_ps (hi, _mm_max_ps (lo, v)); }
inline __m128 select (__m128 mask, __m128 if_set, __m128 if_clear) noexcept
{
    return _mm_or_ps (_mm_and_ps (mask, if_set), _mm_andnot_ps (mask, if_clear));
}
inline __m128 magnitude (__m128 s) noexcept { return _mm_and_ps (s, _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff))); }

// A biquad's coefficients in every lane.
struct BiquadCoefs
{
    __m128 b0, b1, b2, a1, a2;
};

// Biquad::process_block's recursion in every lane; it holds the lanes' state in registers
// for a run, so one loop can step several stages and their recursions overlap.
struct BiquadStep
{
    explicit BiquadStep (const BiquadLanes& s) noexcept
        : coefs { s.b0.get(), s.b1.get(), s.b2.get(), s.a1.get(), s.a2.get() },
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

    __m128 process (__m128 x) noexcept { return process (x, coefs); }

    // With the coefficients of this sample.
    __m128 process (__m128 x, const BiquadCoefs& k) noexcept
    {
        const __m128 forward = _mm_add_ps (_mm_add_ps (_mm_mul_ps (k.b0, x), _mm_mul_ps (k.b1, x1)), _mm_mul_ps (k.b2, x2));
        const __m128 y = _mm_sub_ps (forward, _mm_add_ps (_mm_mul_ps (k.a1, y1), _mm_mul_ps (k.a2, y2)));
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

    const BiquadCoefs coefs;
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

// A half-band resampler's two paths in lanes.
template <int NC>
struct ResamplerLanes
{
    static constexpr int lengthA = AllPassPath<NC, 0>::length, lengthB = AllPassPath<NC, 1>::length;
    SectionLanes a[lengthA], b[lengthB];

    void clear (int k) noexcept
    {
        for (auto& s : a)
            s.x.lane[k] = s.y.lane[k] = 0.0f;
        for (auto& s : b)
            s.x.lane[k] = s.y.lane[k] = 0.0f;
    }
};

// A decimator over a resampler's lanes: construct with (z.a, z.b), save to the same.
template <int NC>
using DownsamplerStep = DecimatorStep<ResamplerLanes<NC>::lengthA, ResamplerLanes<NC>::lengthB>;

inline void clear (BiquadLanes& b, int k) noexcept
{
    for (auto* q : { &b.x1, &b.x2, &b.y1, &b.y2 })
        q->lane[k] = 0.0f;
    b.newest[(size_t) k] = 0;
}

// Moves the scalar filters' states into lane k and back; it is their friend.
struct StateAccess
{
    static void load (BiquadLanes& s, const Biquad& f, int k) noexcept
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
    }

    // The lanes only ever run a biquad over even counts, which leave the ring's newest
    // slot in place.
    static void store (const BiquadLanes& s, Biquad& f, int k) noexcept
    {
        f._newest = s.newest[(size_t) k];
        const auto newest = (size_t) f._newest;
        f._x[newest] = s.x1.lane[k];
        f._x[newest ^ 1] = s.x2.lane[k];
        f._y[newest] = s.y1.lane[k];
        f._y[newest ^ 1] = s.y2.lane[k];
    }

    // The coefficients Biquad::set_design leaves, in order b0, b1, b2, a1, a2.
    static std::array<float, 5> coefs (const Biquad& f) noexcept { return { f._b0, f._b1, f._b2, f._a1, f._a2 }; }
    static void set_coefs (Biquad& f, const std::array<float, 5>& c) noexcept
    {
        f._b0 = c[0];
        f._b1 = c[1];
        f._b2 = c[2];
        f._a1 = c[3];
        f._a2 = c[4];
    }

    template <int NC>
    static void load (ResamplerLanes<NC>& s, const Upsampler2x<NC>& f, int k) noexcept
    {
        load_paths (s, f._path_a, f._path_b, f._coefs.data(), k);
    }
    template <int NC>
    static void load (ResamplerLanes<NC>& s, const Downsampler2x<NC>& f, int k) noexcept
    {
        load_paths (s, f._path_a, f._path_b, f._coefs.data(), k);
    }
    template <int NC>
    static void store (const ResamplerLanes<NC>& s, Upsampler2x<NC>& f, int k) noexcept
    {
        store_path (s.a, f._path_a, k);
        store_path (s.b, f._path_b, k);
    }
    template <int NC>
    static void store (const ResamplerLanes<NC>& s, Downsampler2x<NC>& f, int k) noexcept
    {
        store_path (s.a, f._path_a, k);
        store_path (s.b, f._path_b, k);
    }

private:
    // Path sections i use every second coefficient from the path's first.
    template <int NC, typename PathA, typename PathB>
    static void load_paths (ResamplerLanes<NC>& s, const PathA& a, const PathB& b, const float* coefs, int k) noexcept
    {
        for (size_t i = 0; i < a.sections.size(); ++i)
        {
            s.a[i].c.lane[k] = coefs[2 * i];
            s.a[i].x.lane[k] = a.sections[i].x;
            s.a[i].y.lane[k] = a.sections[i].y;
        }
        for (size_t i = 0; i < b.sections.size(); ++i)
        {
            s.b[i].c.lane[k] = coefs[1 + 2 * i];
            s.b[i].x.lane[k] = b.sections[i].x;
            s.b[i].y.lane[k] = b.sections[i].y;
        }
    }

    template <typename Path>
    static void store_path (const SectionLanes* s, Path& path, int k) noexcept
    {
        for (size_t i = 0; i < path.sections.size(); ++i)
            path.sections[i] = { s[i].x.lane[k], s[i].y.lane[k] };
    }
};

// Runs 1 .. width jobs in `lanes`, each to its own end: loads each job's path into its lane,
// applies every clear at its position, stores each lane at its job's end and runs the
// stages in runs of at most `chunk` voice samples that end at every job's end and clear.
// Lanes gives load (job, k), store (job, k), clear (k, clear), silence (k) and
// run (jobs, count, pos, n); a silenced lane must stay free of subnormals on silence. Lanes
// without a job are silenced first.
template <typename Lanes, typename Job>
void process_jobs (Lanes& z, const Job* jobs, int count) noexcept
{
    int longest = 0;
    std::array<int, width> next_clear {};
    for (int k = count; k < width; ++k)
        z.silence (k);
    for (int k = 0; k < count; ++k)
    {
        z.load (jobs[k], k);
        longest = std::max (longest, jobs[k].length);
    }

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
                z.clear (k, job.clears[c]);
            if (pos == job.length)
            {
                z.store (job, k);
                z.silence (k);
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

// Stores the lanes' outputs of a run into the jobs that have samples there.
template <typename Job>
void scatter (const float* out, const Job* jobs, int count, int pos, int n) noexcept
{
    for (int k = 0; k < count; ++k)
        if (pos < jobs[k].length)
            for (int j = 0; j < n; ++j)
                jobs[k].out[pos + j] = out[width * j + k];
}

} // namespace dsp::lanes
