/*
 * Evaluates an arctan curve and its antiderivative, for single values and for blocks of samples.
 * The same lane code is included twice, once over two SSE2 doubles and once over four AVX2
 * doubles, each time on top of small wrappers with the same names. process_block takes the widest
 * groups the processor allows, then pairs, then a last odd sample. Its calls run in sample order
 * and are given the same x1, A1 and threshold members.
 */
#include "engine/dsp/Arctan.h"

#include "engine/dsp/CpuFeatures.h"

#include <immintrin.h>

namespace
{
constexpr double twoOverPi = 0.6366197723675814;
constexpr double pi = 3.141592653589793;

// The operations both widths spell alike, from their intrinsics' prefix and integer type.
#define MORVEX_SHARED_LANE_OPERATIONS(prefix, integer)                                                       \
    inline Lanes set(double d) noexcept { return prefix##_set1_pd(d); }                                       \
    inline Lanes add(Lanes a, Lanes b) noexcept { return prefix##_add_pd(a, b); }                             \
    inline Lanes sub(Lanes a, Lanes b) noexcept { return prefix##_sub_pd(a, b); }                             \
    inline Lanes mul(Lanes a, Lanes b) noexcept { return prefix##_mul_pd(a, b); }                             \
    inline Lanes div(Lanes a, Lanes b) noexcept { return prefix##_div_pd(a, b); }                             \
    inline Lanes bitAnd(Lanes a, Lanes b) noexcept { return prefix##_and_pd(a, b); }                          \
    inline Lanes bitAndNot(Lanes a, Lanes b) noexcept { return prefix##_andnot_pd(a, b); }                    \
    inline Lanes bitOr(Lanes a, Lanes b) noexcept { return prefix##_or_pd(a, b); }                            \
    inline Lanes mantissaOf(Lanes u) noexcept                                                                 \
    {                                                                                                         \
        const auto bits = prefix##_and_##integer(prefix##_castpd_##integer(u), prefix##_set1_epi64x(0x000FFFFFFFFFFFFFll)); \
        return prefix##_cast##integer##_pd(prefix##_or_##integer(bits, prefix##_set1_epi64x(0x3FF0000000000000ll))); \
    }                                                                                                         \
    /* The exponent's bits under the exponent of 2^52, less 2^52. */                                          \
    inline Lanes exponentOf(Lanes u) noexcept                                                                 \
    {                                                                                                         \
        const auto shifted = prefix##_srli_epi64(prefix##_castpd_##integer(u), 52);                           \
        return sub(prefix##_cast##integer##_pd(prefix##_or_##integer(shifted, prefix##_set1_epi64x(0x4330000000000000ll))), \
                   set(4503599627370496.0));                                                                  \
    }

namespace twoLanes
{
using Lanes = __m128d;
constexpr int width = 2;
// mantissaOf puts the fraction bits under the exponent of 1.0, which gives a value from 1 up to 2;
// exponentOf returns the exponent with its bias of 1023 still in it. For 12 = 1.5 * 2^3 they give
// 1.5 and 1026. exponentOf needs an input without a sign bit, which would be shifted in with the
// exponent.
MORVEX_SHARED_LANE_OPERATIONS(_mm, si128)
inline Lanes greater(Lanes a, Lanes b) noexcept { return _mm_cmpgt_pd(a, b); }
inline Lanes atLeast(Lanes a, Lanes b) noexcept { return _mm_cmpge_pd(a, b); }
inline bool allSet(Lanes mask) noexcept { return _mm_movemask_pd(mask) == 3; }
// Moves the lanes up by one and puts last in front: 4 and {5, 6} give {4, 5}.
inline Lanes previous(double last, Lanes v) noexcept { return _mm_unpacklo_pd(_mm_set_sd(last), v); }
inline double lastLane(Lanes v) noexcept { return _mm_cvtsd_f64(_mm_unpackhi_pd(v, v)); }
// Reads exactly two floats, so the last pair of a buffer is not overrun.
inline Lanes load(const float* v) noexcept { return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(v)))); }
// The result is narrowed to float before the gain is applied, as in the four-lane version.
inline void storeTimes(float* v, Lanes y, float gain) noexcept
{
    _mm_storel_epi64(reinterpret_cast<__m128i*>(v), _mm_castps_si128(_mm_mul_ps(_mm_cvtpd_ps(y), _mm_set1_ps(gain))));
}
#include "engine/dsp/ArctanLanes.inl"
} // namespace twoLanes

// The functions up to the end marker use AVX2 instructions, so call them only where hasAvx2() has
// returned true, as process_block does.
MORVEX_BEGIN_AVX2_CODE
namespace fourLanes
{
using Lanes = __m256d;
constexpr int width = 4;
MORVEX_SHARED_LANE_OPERATIONS(_mm256, si256)
// The SSE2 comparisons' predicates: ordered, signalling.
inline Lanes greater(Lanes a, Lanes b) noexcept { return _mm256_cmp_pd(a, b, _CMP_GT_OS); }
inline Lanes atLeast(Lanes a, Lanes b) noexcept { return _mm256_cmp_pd(a, b, _CMP_GE_OS); }
inline bool allSet(Lanes mask) noexcept { return _mm256_movemask_pd(mask) == 15; }
inline Lanes previous(double last, Lanes v) noexcept
{
    // The permutation gives {v0, v0, v1, v2}; the blend then replaces lane 0 with last.
    return _mm256_blend_pd(_mm256_permute4x64_pd(v, _MM_SHUFFLE(2, 1, 0, 0)), _mm256_set1_pd(last), 1);
}
inline double lastLane(Lanes v) noexcept
{
    // The unpack works within 128-bit halves, so the upper half is taken out first to reach lane
    // 3.
    const __m128d high = _mm256_extractf128_pd(v, 1);
    return _mm_cvtsd_f64(_mm_unpackhi_pd(high, high));
}
inline Lanes load(const float* v) noexcept { return _mm256_cvtps_pd(_mm_loadu_ps(v)); }
inline void storeTimes(float* v, Lanes y, float gain) noexcept { _mm_storeu_ps(v, _mm_mul_ps(_mm256_cvtpd_ps(y), _mm_set1_ps(gain))); }
#include "engine/dsp/ArctanLanes.inl"
} // namespace fourLanes
MORVEX_END_AVX2_CODE
#undef MORVEX_SHARED_LANE_OPERATIONS
} // namespace

double KV_Arctan::func(double x) const noexcept
{
    // Both lanes hold x, and the lower result is returned.
    return _mm_cvtsd_f64(twoLanes::curve(_mm_set1_pd(x)));
}

double KV_Arctan::func_AD1(double x) const noexcept
{
    return _mm_cvtsd_f64(twoLanes::antiderivative(_mm_set1_pd(x)));
}

// A block of one sample, which goes through the odd-sample branch and so uses the same members as
// longer blocks.
float KV_Arctan::process(float v) noexcept
{
    process_block(&v, 1);
    return v;
}

// Shapes the samples in place. With AVX2, a count of 11 is split into 8 samples in fours, 2 as a
// pair and 1 alone; without it, into 10 in pairs and 1 alone.
void KV_Arctan::process_block(float* v, int count) noexcept
{
    int done = 0;
    if (dsp::cpu::hasAvx2())
    {
        done = count - count % fourLanes::width;
        fourLanes::shapeGroups(v, done, x1, A1, threshold);
    }
    // The integer division drops an odd sample, so pairs is the index where the paired part ends.
    const int pairs = done + (count - done) / 2 * 2;
    twoLanes::shapeGroups(v + done, pairs - done, x1, A1, threshold);
    if (pairs < count)
    {
        // The last odd sample, twice: the second lane's step is 0, and its output is left out.
        float last[2] { v[pairs], v[pairs] };
        twoLanes::shapeGroups(last, 2, x1, A1, threshold);
        v[pairs] = last[0];
    }
}
