#include "engine/dsp/WavetableLanes.h"

#include "engine/dsp/CpuFeatures.h"

#include <immintrin.h>

namespace dsp::wavetable_lanes
{
namespace
{
#define MORVEX_AVX2 __attribute__ ((target ("avx2")))

// The high 32 bits of signed c times unsigned f, per 32-bit lane: the unsigned products of
// the even and the odd lanes, less f where c is negative. fOdd is f shifted down by 32.
MORVEX_AVX2 inline __m256i high_product (__m256i c, __m256i f, __m256i fOdd) noexcept
{
    const __m256i highHalves = _mm256_set1_epi64x ((long long) 0xFFFFFFFF00000000ull);
    const __m256i even = _mm256_mul_epu32 (c, f);
    const __m256i odd = _mm256_mul_epu32 (_mm256_srli_epi64 (c, 32), fOdd);
    const __m256i unsignedHigh = _mm256_or_si256 (_mm256_srli_epi64 (even, 32), _mm256_and_si256 (odd, highHalves));
    return _mm256_sub_epi32 (unsignedHigh, _mm256_and_si256 (_mm256_srai_epi32 (c, 31), f));
}

// Eight readings' segments, one coefficient to a register, and their fractions.
struct Fetched
{
    __m256i x0, c1, c2, c3, fraction;
};

// v / 2 as C++ divides, towards zero.
MORVEX_AVX2 inline __m256i halved (__m256i v) noexcept
{
    return _mm256_srai_epi32 (_mm256_add_epi32 (v, _mm256_srli_epi32 (v, 31)), 1);
}

// Four 16-bit samples from p, widened to 32 bits.
MORVEX_AVX2 inline __m128i widened (const char* p) noexcept
{
    return _mm_cvtepi16_epi32 (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (p)));
}

// Phases of samples {0, 1, 4, 5} in low and {2, 3, 6, 7} in high: the in-lane shuffles below
// then give fractions and indices in sample order. Each reading's four samples x[-1] .. x[2]
// load as one 64-bit word and widen to 32 bits; Interpolator::CubicHermite::segment then
// runs in every lane.
MORVEX_AVX2 inline Fetched fetch (const short* level, __m256i low, __m256i high) noexcept
{
    const __m256 l = _mm256_castsi256_ps (low), h = _mm256_castsi256_ps (high);
    Fetched r;
    r.fraction = _mm256_castps_si256 (_mm256_shuffle_ps (l, h, _MM_SHUFFLE (2, 0, 2, 0)));
    const __m256i byteOffsets = _mm256_slli_epi32 (_mm256_castps_si256 (_mm256_shuffle_ps (l, h, _MM_SHUFFLE (3, 1, 3, 1))), 1);
    alignas (32) uint32_t offsets[8];
    _mm256_store_si256 ((__m256i*) offsets, byteOffsets);
    const auto* base = reinterpret_cast<const char*> (level - 1);
    __m256i s[4];
    for (int k = 0; k < 4; ++k)
        s[k] = _mm256_inserti128_si256 (_mm256_castsi128_si256 (widened (base + offsets[k])), widened (base + offsets[k + 4]), 1);
    const __m256i t0 = _mm256_unpacklo_epi32 (s[0], s[1]), t1 = _mm256_unpacklo_epi32 (s[2], s[3]);
    const __m256i t2 = _mm256_unpackhi_epi32 (s[0], s[1]), t3 = _mm256_unpackhi_epi32 (s[2], s[3]);
    const __m256i xm1 = _mm256_unpacklo_epi64 (t0, t1);
    const __m256i x0 = _mm256_unpackhi_epi64 (t0, t1);
    const __m256i x1 = _mm256_unpacklo_epi64 (t2, t3);
    const __m256i x2 = _mm256_unpackhi_epi64 (t2, t3);
    r.x0 = x0;
    r.c1 = halved (_mm256_sub_epi32 (x1, xm1));
    const __m256i fall = _mm256_sub_epi32 (x0, x1);
    r.c3 = _mm256_add_epi32 (_mm256_add_epi32 (r.c1, halved (_mm256_sub_epi32 (x2, x0))), _mm256_add_epi32 (fall, fall));
    r.c2 = _mm256_sub_epi32 (_mm256_sub_epi32 (_mm256_sub_epi32 (x1, x0), r.c1), r.c3);
    return r;
}

// CubicHermite::evaluate in every lane; the table's coefficients and partial sums stay far
// inside 32 bits.
MORVEX_AVX2 inline __m256i evaluate (const Fetched& g) noexcept
{
    const __m256i fOdd = _mm256_srli_epi64 (g.fraction, 32);
    __m256i u = high_product (g.c3, g.fraction, fOdd);
    u = high_product (_mm256_add_epi32 (u, g.c2), g.fraction, fOdd);
    u = high_product (_mm256_add_epi32 (u, g.c1), g.fraction, fOdd);
    return _mm256_add_epi32 (g.x0, u);
}

// The low 16 bits, sign-extended: the wrap of a cast to short.
MORVEX_AVX2 inline __m256i wrapped (__m256i v) noexcept { return _mm256_srai_epi32 (_mm256_slli_epi32 (v, 16), 16); }

MORVEX_AVX2 inline __m256i phases (uint64_t p, uint64_t step, uint64_t mask, int a, int b, int c, int d) noexcept
{
    const auto at = [=] (int k) { return (long long) ((p + (uint64_t) k * step) & mask); };
    return _mm256_set_epi64x (at (d), at (c), at (b), at (a));
}

MORVEX_AVX2 void read_avx2 (const short* level, uint64_t& phase_a, uint64_t& phase_b, uint64_t step,
                            uint64_t mask, int32_t pulse_offset, short* saw, short* pulse, int64_t n) noexcept
{
    __m256i aLow = phases (phase_a, step, mask, 0, 1, 4, 5), aHigh = phases (phase_a, step, mask, 2, 3, 6, 7);
    __m256i bLow = phases (phase_b, step, mask, 0, 1, 4, 5), bHigh = phases (phase_b, step, mask, 2, 3, 6, 7);
    const __m256i eightSteps = _mm256_set1_epi64x ((long long) (8 * step));
    const __m256i wrap = _mm256_set1_epi64x ((long long) mask);
    const __m256i offset = _mm256_set1_epi32 (pulse_offset);
    // The next eight samples' segments load while these eight evaluate; the last loads read
    // one group past the end, still inside the table.
    Fetched a = fetch (level, aLow, aHigh), b = fetch (level, bLow, bHigh);
    for (int64_t i = 0; i < n; i += 8)
    {
        aLow = _mm256_and_si256 (_mm256_add_epi64 (aLow, eightSteps), wrap);
        aHigh = _mm256_and_si256 (_mm256_add_epi64 (aHigh, eightSteps), wrap);
        bLow = _mm256_and_si256 (_mm256_add_epi64 (bLow, eightSteps), wrap);
        bHigh = _mm256_and_si256 (_mm256_add_epi64 (bHigh, eightSteps), wrap);
        const Fetched nextA = fetch (level, aLow, aHigh), nextB = fetch (level, bLow, bHigh);
        const __m256i sawValues = evaluate (a);
        const __m256i pulseValues = _mm256_sub_epi32 (_mm256_add_epi32 (sawValues, offset), evaluate (b));
        const __m256i packed = _mm256_permute4x64_epi64 (_mm256_packs_epi32 (wrapped (sawValues), wrapped (pulseValues)),
                                                         _MM_SHUFFLE (3, 1, 2, 0));
        _mm_storeu_si128 (reinterpret_cast<__m128i*> (saw + i), _mm256_castsi256_si128 (packed));
        _mm_storeu_si128 (reinterpret_cast<__m128i*> (pulse + i), _mm256_extracti128_si256 (packed, 1));
        a = nextA;
        b = nextB;
    }
    phase_a = (phase_a + (uint64_t) n * step) & mask;
    phase_b = (phase_b + (uint64_t) n * step) & mask;
}
} // namespace

bool available() noexcept
{
    return cpu::hasAvx2();
}

void read_saw_pulse (const short* level, uint64_t& phase_a, uint64_t& phase_b, uint64_t step, uint64_t mask,
                     int32_t pulse_offset, short* saw, short* pulse, int64_t n) noexcept
{
    read_avx2 (level, phase_a, phase_b, step, mask, pulse_offset, saw, pulse, n);
}
} // namespace dsp::wavetable_lanes
