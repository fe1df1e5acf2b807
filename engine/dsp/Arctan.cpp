#include "engine/dsp/Arctan.h"

#include <array>

#include <emmintrin.h>

namespace
{
constexpr double twoOverPi = 0.6366197723675814;
constexpr double pi = 3.141592653589793;

inline __m128d select(__m128d mask, __m128d whereSet, __m128d elsewhere) noexcept
{
    return _mm_or_pd(_mm_and_pd(mask, whereSet), _mm_andnot_pd(mask, elsewhere));
}

// c[0] + c[1] z + c[2] z^2 + ..., in Estrin's order: pairs, then pairs of pairs, so the
// chain is a few steps deep instead of one step per coefficient.
template <std::size_t N>
inline __m128d polynomial(__m128d z, const std::array<double, N>& c) noexcept
{
    std::array<__m128d, (N + 1) / 2> terms;
    for (std::size_t k = 0; k < N; k += 2)
        terms[k / 2] = k + 1 < N ? _mm_add_pd(_mm_set1_pd(c[k]), _mm_mul_pd(z, _mm_set1_pd(c[k + 1]))) : _mm_set1_pd(c[k]);
    __m128d power = _mm_mul_pd(z, z);
    for (std::size_t count = terms.size(); count > 1; count = (count + 1) / 2)
    {
        for (std::size_t k = 0; k < count; k += 2)
            terms[k / 2] = k + 1 < count ? _mm_add_pd(terms[k], _mm_mul_pd(power, terms[k + 1])) : terms[k];
        power = _mm_mul_pd(power, power);
    }
    return terms[0];
}

// atan in both lanes to within a few units in the last place: above 1 through
// pi/2 - atan(1/x), then around the nearest tan(k pi/12), where the series converges fast.
inline __m128d arctangent(__m128d x) noexcept
{
    // (-1)^k / (2k + 1), k = 1 .. 10: enough for |t| <= tan(pi/24).
    static constexpr std::array<double, 10> series { -1.0 / 3.0,  1.0 / 5.0,  -1.0 / 7.0,  1.0 / 9.0,  -1.0 / 11.0,
                                                     1.0 / 13.0, -1.0 / 15.0, 1.0 / 17.0, -1.0 / 19.0, 1.0 / 21.0 };
    const __m128d signBit = _mm_set1_pd(-0.0);
    const __m128d one = _mm_set1_pd(1.0);
    const __m128d a = _mm_andnot_pd(signBit, x);
    const __m128d inverted = _mm_cmpgt_pd(a, one);
    const __m128d r = select(inverted, _mm_div_pd(one, a), a);

    const __m128d near1 = _mm_cmpgt_pd(r, _mm_set1_pd(0.13165249758739585)); // tan(pi/24)
    const __m128d near2 = _mm_cmpgt_pd(r, _mm_set1_pd(0.41421356237309505)); // tan(3 pi/24)
    const __m128d near3 = _mm_cmpgt_pd(r, _mm_set1_pd(0.76732698797895998)); // tan(5 pi/24)
    const __m128d centre = select(near3, one, select(near2, _mm_set1_pd(0.57735026918962576),
                                                     _mm_and_pd(near1, _mm_set1_pd(0.26794919243112270))));
    const __m128d angle = select(near3, _mm_set1_pd(pi / 4.0), select(near2, _mm_set1_pd(pi / 6.0),
                                                                      _mm_and_pd(near1, _mm_set1_pd(pi / 12.0))));
    const __m128d t = _mm_div_pd(_mm_sub_pd(r, centre), _mm_add_pd(one, _mm_mul_pd(r, centre)));
    const __m128d t2 = _mm_mul_pd(t, t);
    const __m128d reduced = _mm_add_pd(angle, _mm_add_pd(t, _mm_mul_pd(_mm_mul_pd(t, t2), polynomial(t2, series))));
    const __m128d magnitude = select(inverted, _mm_sub_pd(_mm_set1_pd(pi / 2.0), reduced), reduced);
    return _mm_or_pd(magnitude, _mm_and_pd(x, signBit));
}

// Natural logarithm in both lanes of finite u >= 1, to within a few units in the last
// place: u = 2^e m with m in [sqrt(1/2), sqrt(2)], log m = 2 atanh((m - 1) / (m + 1)).
inline __m128d logarithm(__m128d u) noexcept
{
    // 1 / (2k + 1), k = 1 .. 11: enough for |s| <= (sqrt(2) - 1) / (sqrt(2) + 1).
    static constexpr std::array<double, 11> series { 1.0 / 3.0,  1.0 / 5.0,  1.0 / 7.0,  1.0 / 9.0,
                                                     1.0 / 11.0, 1.0 / 13.0, 1.0 / 15.0, 1.0 / 17.0,
                                                     1.0 / 19.0, 1.0 / 21.0, 1.0 / 23.0 };
    const __m128i bits = _mm_castpd_si128(u);
    const __m128i mantissaBits = _mm_set1_epi64x(0x000FFFFFFFFFFFFFll);
    const __m128i exponentOfOne = _mm_set1_epi64x(0x3FF0000000000000ll);
    __m128d m = _mm_castsi128_pd(_mm_or_si128(_mm_and_si128(bits, mantissaBits), exponentOfOne));
    // The biased exponents sit in the low halves of the two 64-bit lanes.
    const __m128i biased = _mm_shuffle_epi32(_mm_srli_epi64(bits, 52), _MM_SHUFFLE(3, 1, 2, 0));
    const __m128d large = _mm_cmpgt_pd(m, _mm_set1_pd(1.4142135623730951));
    m = select(large, _mm_mul_pd(m, _mm_set1_pd(0.5)), m);
    const __m128d one = _mm_set1_pd(1.0);
    const __m128d e = _mm_add_pd(_mm_sub_pd(_mm_cvtepi32_pd(biased), _mm_set1_pd(1023.0)), _mm_and_pd(large, one));

    const __m128d s = _mm_div_pd(_mm_sub_pd(m, one), _mm_add_pd(m, one));
    const __m128d twice = _mm_add_pd(s, s);
    const __m128d s2 = _mm_mul_pd(s, s);
    const __m128d logM = _mm_add_pd(twice, _mm_mul_pd(_mm_mul_pd(twice, s2), polynomial(s2, series)));
    return _mm_add_pd(_mm_mul_pd(e, _mm_set1_pd(0.6931471805599453)), logM);
}

inline __m128d curve(__m128d x) noexcept
{
    return _mm_mul_pd(_mm_set1_pd(twoOverPi), arctangent(_mm_mul_pd(_mm_set1_pd(1.8), x)));
}

inline __m128d antiderivative(__m128d x) noexcept
{
    const __m128d slope = _mm_mul_pd(x, arctangent(_mm_mul_pd(_mm_set1_pd(1.8), x)));
    const __m128d squared = _mm_mul_pd(_mm_mul_pd(_mm_set1_pd(3.24), x), x);
    const __m128d area = _mm_mul_pd(_mm_set1_pd(0.277776), logarithm(_mm_add_pd(_mm_set1_pd(1.0), squared)));
    return _mm_mul_pd(_mm_set1_pd(twoOverPi), _mm_sub_pd(slope, area));
}
} // namespace

double KV_Arctan::func(double x) const noexcept
{
    return _mm_cvtsd_f64(curve(_mm_set1_pd(x)));
}

double KV_Arctan::func_AD1(double x) const noexcept
{
    return _mm_cvtsd_f64(antiderivative(_mm_set1_pd(x)));
}

float KV_Arctan::process(float v) noexcept
{
    process_block(&v, 1);
    return v;
}

void KV_Arctan::process_block(float* v, int count) noexcept
{
    const __m128d signBit = _mm_set1_pd(-0.0);
    const __m128d minimumStep = _mm_set1_pd(threshold);
    for (int i = 0; i < count; i += 2)
    {
        const bool pair = i + 1 < count;
        const __m128d x0 = _mm_set_pd(pair ? (double) v[i + 1] : (double) v[i], (double) v[i]);
        const __m128d A0 = antiderivative(x0);
        // Each lane's previous input and antiderivative: the last pair's, then lane 0's.
        const __m128d previousX = _mm_unpacklo_pd(_mm_set_sd(x1), x0);
        const __m128d previousA = _mm_unpacklo_pd(_mm_set_sd(A1), A0);
        const __m128d step = _mm_sub_pd(x0, previousX);
        const __m128d meanSlope = _mm_div_pd(_mm_sub_pd(A0, previousA), step);
        // Too small a step would divide rounding noise: the curve at the midpoint instead,
        // which is rare enough to be worked out only when a lane needs it.
        const __m128d wideEnough = _mm_cmpge_pd(_mm_andnot_pd(signBit, step), minimumStep);
        const __m128d y = _mm_movemask_pd(wideEnough) == 3
                              ? meanSlope
                              : select(wideEnough, meanSlope,
                                       curve(_mm_mul_pd(_mm_add_pd(previousX, x0), _mm_set1_pd(0.5))));

        alignas(16) std::array<double, 2> out, inputs, antiderivatives;
        _mm_store_pd(out.data(), y);
        _mm_store_pd(inputs.data(), x0);
        _mm_store_pd(antiderivatives.data(), A0);
        const std::size_t lanes = pair ? 2 : 1;
        for (std::size_t k = 0; k < lanes; ++k)
            v[(std::size_t) i + k] = (float) out[k] * 1.8f;
        x1 = inputs[lanes - 1];
        A1 = antiderivatives[lanes - 1];
    }
}
