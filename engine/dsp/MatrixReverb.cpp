/*
 * Delays the input, sends each channel through a network of eight modulated delay lines and
 * returns the wet signal. process fills the predelay rings, derives the feedback gain and one
 * modulation curve for the block, then calls processBlock per channel, which runs the shared
 * network code on either SSE or AVX2 lane operations. setSampleRate allocates the rings and
 * records where they are. Each ring counts how much of it was written, so startClear and clearStep
 * can zero just that part in slices; process has to wait until clearStep returns true.
 */
#include "engine/dsp/MatrixReverb.h"

#include "engine/dsp/CpuFeatures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <immintrin.h>

namespace
{
constexpr float twoPi = 6.283185307179586f;
// Seconds at the smallest size. In milliseconds they are distinct primes, so the lines' echoes
// seldom coincide.
constexpr std::array<float, 8> baseDelays { 0.007f, 0.011f, 0.013f, 0.017f, 0.019f, 0.023f, 0.029f, 0.031f };
constexpr float outputGain = 0.35f;

// Zeroes with stores that pass the caches by: a clear runs while the voices play, and
// ordinary stores would push their state out of the caches, a quarter megabyte a block.
void zeroPastTheCaches(float* data, size_t count) noexcept
{
    size_t i = 0;
    // Streaming stores fault on an address that is not 16-byte aligned, so single stores lead up
    // to the first aligned one.
    for (; i < count && (reinterpret_cast<std::uintptr_t>(data + i) & 15) != 0; ++i)
        data[i] = 0.0f;
    const __m128 zero = _mm_setzero_ps();
    for (; i + 4 <= count; i += 4)
        _mm_stream_ps(data + i, zero);
    // At most three floats remain after the groups of four.
    for (; i < count; ++i)
        data[i] = 0.0f;
}

// The network's lines as a block's loop holds them, in locals: they share size and write
// position, and stores to the buffers cannot alias what the loop reads.
struct LineSet
{
    // Start of each line's buffer, owned by the reverb's own lines; this set only borrows it for
    // the block.
    std::array<float*, 8> data;
    int size;
    int maximumDelay;
    float sampleRate;
    // Shared by all eight lines; processBlock copies it back to each of them after the block.
    int writePosition;
};

// Asks for the cache lines the next count frames of a line read and write: the live part
// of the lines outgrows the cache, and misses taken one frame at a time would stall the
// feedback loop in turn.
inline void prefetch(const SimpleDelay& line, float delaySeconds, int count) noexcept
{
    constexpr int floatsPerCacheLine = 16;
    const float* b = line.buffer.data();
    // The same clamp as in readPositions, so the guess stays inside the ring. Being only a hint, a
    // guess that modulation later makes wrong costs time and not correctness.
    const int d = (int) std::clamp(delaySeconds * line.sampleRate, 0.0f, (float) line.maximumDelay);
    // One sample lower because a fractional delay reads between two samples: writing at 500 with a
    // delay of 100.5 reads at 399.5, whose lower sample is 399 = 500 - 100 - 1.
    const int start = line.writePosition - d - 1;
    const int firstRead = start < 0 ? start + line.size : start;
    // Three more than count, for the taps beyond the read position. One request per 16 floats is
    // enough, as a 64-byte cache line holds that many.
    for (int offset = 0; offset <= count + 3; offset += floatsPerCacheLine)
    {
        const int read = firstRead + offset;
        const int write = line.writePosition + offset;
        __builtin_prefetch(b + (read >= line.size ? read - line.size : read));
        // The last argument announces a write, so the cache line is fetched ready to be modified.
        __builtin_prefetch(b + (write >= line.size ? write - line.size : write), 1);
    }
}

// Eight lines in two SSE registers, lines 0-3 and 4-7.
namespace twoRegisters
{
struct Lanes
{
    __m128 low, high;
};

// XOR with a mask that holds only sign bits negates the chosen lanes exactly and leaves the others
// untouched.
inline __m128 flipSigns(__m128 v, __m128 mask) noexcept { return _mm_xor_ps(v, mask); }
// INT32_MIN is the sign bit alone. The intrinsic lists the highest lane first, so lanes 1 and 3
// are the ones flipped.
inline __m128 oddSigns() noexcept { return _mm_castsi128_ps(_mm_set_epi32(INT32_MIN, 0, INT32_MIN, 0)); }

inline Lanes load(const float* v) noexcept { return { _mm_loadu_ps(v), _mm_loadu_ps(v + 4) }; }
inline void store(float* v, Lanes x) noexcept
{
    _mm_storeu_ps(v, x.low);
    _mm_storeu_ps(v + 4, x.high);
}
inline Lanes broadcast(float v) noexcept { return { _mm_set1_ps(v), _mm_set1_ps(v) }; }
inline Lanes add(Lanes a, Lanes b) noexcept { return { _mm_add_ps(a.low, b.low), _mm_add_ps(a.high, b.high) }; }
inline Lanes sub(Lanes a, Lanes b) noexcept { return { _mm_sub_ps(a.low, b.low), _mm_sub_ps(a.high, b.high) }; }
inline Lanes mul(Lanes a, Lanes b) noexcept { return { _mm_mul_ps(a.low, b.low), _mm_mul_ps(a.high, b.high) }; }
// Gives +v to even lines and -v to odd ones, the sign pattern processBlock uses for its prefetch.
inline Lanes alternating(float v) noexcept
{
    const __m128 x = flipSigns(_mm_set1_ps(v), oddSigns());
    return { x, x };
}
inline float firstLane(Lanes v) noexcept { return _mm_cvtss_f32(v.low); }
inline Lanes withFirstLane(Lanes v, float x) noexcept { return { _mm_move_ss(v.low, _mm_set_ss(x)), v.high }; }

// Each line's four taps around its read position and the fraction between the middle two.
struct Reading
{
    Lanes m1, p0, p1, p2, fraction;
};

// Unnormalised Sylvester Hadamard transform: every output the same sum or difference of
// the same two values as the butterflies one line at a time, so the result is identical.
inline Lanes hadamard8(Lanes v) noexcept
{
    const __m128 upperSigns = _mm_castsi128_ps(_mm_set_epi32(INT32_MIN, INT32_MIN, 0, 0));
    auto spans12 = [&](__m128 x)
    {
        // Sums and differences of neighbours: 1, 2, 3, 4 become 3, -1, 7, -1.
        x = _mm_add_ps(_mm_shuffle_ps(x, x, _MM_SHUFFLE(2, 2, 0, 0)),
                       flipSigns(_mm_shuffle_ps(x, x, _MM_SHUFFLE(3, 3, 1, 1)), oddSigns()));
        // The same across a distance of two: 3, -1, 7, -1 become 10, -2, -4, 0.
        return _mm_add_ps(_mm_shuffle_ps(x, x, _MM_SHUFFLE(1, 0, 1, 0)),
                          flipSigns(_mm_shuffle_ps(x, x, _MM_SHUFFLE(3, 2, 3, 2)), upperSigns));
    };
    const __m128 a = spans12(v.low), b = spans12(v.high);
    // The last span pairs line k with line k + 4. Without normalisation the transform stretches a
    // vector's length by the square root of 8, about 2.83, which the gain around it has to absorb.
    return { _mm_add_ps(a, b), _mm_sub_ps(a, b) };
}

// Read positions of four lines: the integer sample, the fraction, and the wrapped
// neighbours the cubic needs.
struct ReadPositions
{
    __m128i before, at, after, twoAfter;
    __m128 fraction;
};

inline ReadPositions readPositions(__m128 delaySeconds, const LineSet& lines) noexcept
{
    // Clamping to the range 0 to maximumDelay keeps each index inside the ring after one wrap. The
    // product stands first in the maximum because that instruction returns its second operand for
    // NaN, which turns a NaN delay into 0.
    const __m128 d = _mm_min_ps(_mm_max_ps(_mm_mul_ps(delaySeconds, _mm_set1_ps(lines.sampleRate)), _mm_setzero_ps()),
                                _mm_set1_ps((float) lines.maximumDelay));
    const __m128 sizeF = _mm_set1_ps((float) lines.size);
    __m128 pos = _mm_sub_ps(_mm_set1_ps((float) lines.writePosition), d);
    // The comparison yields all ones or all zeros, so the AND adds either size or nothing. Writing
    // at 10 with a delay of 12.25 in a ring of 1000 gives -2.25, then 997.75.
    pos = _mm_add_ps(pos, _mm_and_ps(_mm_cmplt_ps(pos, _mm_setzero_ps()), sizeF));
    // pos is not negative here, so truncation equals floor: 997.75 gives sample 997 and fraction
    // 0.75.
    __m128i k = _mm_cvttps_epi32(pos);
    ReadPositions r;
    // Taken before k is wrapped, because wrapping moves k by a whole size and would spoil the
    // difference.
    r.fraction = _mm_sub_ps(pos, _mm_cvtepi32_ps(k));

    const __m128i size = _mm_set1_epi32(lines.size);
    const __m128i last = _mm_set1_epi32(lines.size - 1);
    const __m128i one = _mm_set1_epi32(1);
    auto wrapDown = [&](__m128i x) { return _mm_sub_epi32(x, _mm_and_si128(_mm_cmpgt_epi32(x, last), size)); };
    // A tiny negative position plus size can round to size itself, one past the end, and has to
    // become 0.
    k = wrapDown(k);
    const __m128i after = _mm_add_epi32(k, one);
    r.at = k;
    // Sample 0 has the ring's last sample before it, so lanes with k below 1 get size added.
    r.before = _mm_add_epi32(_mm_sub_epi32(k, one), _mm_and_si128(_mm_cmplt_epi32(k, one), size));
    r.after = wrapDown(after);
    // Built from the unwrapped neighbour: with k = size - 1 these are size and size + 1, and one
    // subtraction makes them 0 and 1.
    r.twoAfter = wrapDown(_mm_add_epi32(after, one));
    return r;
}

template <int lane>
int laneOf(__m128i v) noexcept
{
    // Only lane 0 can be moved out directly, so the wanted lane is copied there first. The shuffle
    // needs its lane at compile time, hence the template parameter.
    return _mm_cvtsi128_si32(_mm_shuffle_epi32(v, _MM_SHUFFLE(lane, lane, lane, lane)));
}

// Four lines' taps, a line per lane: the samples before, at, after and two after the read
// position.
struct FourTaps
{
    __m128 m1, p0, p1, p2;
};

// Away from the ring's ends the taps lie side by side and come in one load per line; the
// wrapped ones, a few per second, come one by one.
inline FourTaps taps(float* const* data, const ReadPositions& r, int size) noexcept
{
    const int at[4] = { laneOf<0>(r.at), laneOf<1>(r.at), laneOf<2>(r.at), laneOf<3>(r.at) };
    // True for 1 <= at <= size - 3, where at - 1 and at + 2 both lie in the buffer.
    const __m128i inside = _mm_and_si128(_mm_cmpgt_epi32(r.at, _mm_setzero_si128()),
                                         _mm_cmplt_epi32(r.at, _mm_set1_epi32(size - 2)));
    __m128 m1, p0, p1, p2;
    // All sixteen byte flags must be set: a single line near its ring's end sends all four through
    // the slower branch.
    if (_mm_movemask_epi8(inside) == 0xFFFF)
    {
        // Up to the transpose each register holds all four taps of one line; afterwards each holds
        // one tap of four lines, as its name says.
        m1 = _mm_loadu_ps(data[0] + at[0] - 1);
        p0 = _mm_loadu_ps(data[1] + at[1] - 1);
        p1 = _mm_loadu_ps(data[2] + at[2] - 1);
        p2 = _mm_loadu_ps(data[3] + at[3] - 1);
        _MM_TRANSPOSE4_PS(m1, p0, p1, p2);
    }
    else
    {
        auto gather = [data](__m128i index)
        {
            return _mm_setr_ps(data[0][laneOf<0>(index)], data[1][laneOf<1>(index)], data[2][laneOf<2>(index)],
                               data[3][laneOf<3>(index)]);
        };
        m1 = gather(r.before);
        p0 = gather(r.at);
        p1 = gather(r.after);
        p2 = gather(r.twoAfter);
    }
    return { m1, p0, p1, p2 };
}

inline void writeFour(const LineSet& lines, size_t first, __m128 x) noexcept
{
    // The four values go to four separate buffers at the same index, so they are stored one by
    // one.
    const int w = lines.writePosition;
    lines.data[first][w] = _mm_cvtss_f32(x);
    lines.data[first + 1][w] = _mm_cvtss_f32(_mm_shuffle_ps(x, x, _MM_SHUFFLE(1, 1, 1, 1)));
    lines.data[first + 2][w] = _mm_cvtss_f32(_mm_shuffle_ps(x, x, _MM_SHUFFLE(2, 2, 2, 2)));
    lines.data[first + 3][w] = _mm_cvtss_f32(_mm_shuffle_ps(x, x, _MM_SHUFFLE(3, 3, 3, 3)));
}

inline void writeLines(const LineSet& lines, Lanes input) noexcept
{
    writeFour(lines, 0, input.low);
    writeFour(lines, 4, input.high);
}

inline Reading readTaps(const LineSet& lines, Lanes delaySeconds) noexcept
{
    const ReadPositions low = readPositions(delaySeconds.low, lines), high = readPositions(delaySeconds.high, lines);
    const FourTaps a = taps(lines.data.data(), low, lines.size), b = taps(lines.data.data() + 4, high, lines.size);
    return { { a.m1, b.m1 }, { a.p0, b.p0 }, { a.p1, b.p1 }, { a.p2, b.p2 }, { low.fraction, high.fraction } };
}

#include "engine/dsp/MatrixReverbNetwork.inl"
} // namespace twoRegisters

// What follows up to the closing macro may run only behind processBlock's hasAvx2 check, since
// these instructions fault on a processor without them. It mirrors the names and signatures of the
// two-register version because both include the same network source; a change in one set of
// operations belongs in the other too.
MORVEX_BEGIN_AVX2_CODE
// Eight lines in one AVX register: the same operations on each lane, so the same bits.
namespace oneRegister
{
using Lanes = __m256;

inline __m256 flipSigns(__m256 v, __m256 mask) noexcept { return _mm256_xor_ps(v, mask); }
inline __m256 oddSigns() noexcept
{
    return _mm256_castsi256_ps(_mm256_set_epi32(INT32_MIN, 0, INT32_MIN, 0, INT32_MIN, 0, INT32_MIN, 0));
}

inline Lanes load(const float* v) noexcept { return _mm256_loadu_ps(v); }
inline void store(float* v, Lanes x) noexcept { _mm256_storeu_ps(v, x); }
inline Lanes broadcast(float v) noexcept { return _mm256_set1_ps(v); }
inline Lanes add(Lanes a, Lanes b) noexcept { return _mm256_add_ps(a, b); }
inline Lanes sub(Lanes a, Lanes b) noexcept { return _mm256_sub_ps(a, b); }
inline Lanes mul(Lanes a, Lanes b) noexcept { return _mm256_mul_ps(a, b); }
inline Lanes alternating(float v) noexcept { return flipSigns(_mm256_set1_ps(v), oddSigns()); }
inline float firstLane(Lanes v) noexcept { return _mm256_cvtss_f32(v); }
// Mask 1 takes lane 0 from the new value and the other seven from v.
inline Lanes withFirstLane(Lanes v, float x) noexcept { return _mm256_blend_ps(v, _mm256_set1_ps(x), 1); }

struct Reading
{
    Lanes m1, p0, p1, p2, fraction;
};

// The two-register transform with both halves' first two spans in one register; the last
// span adds and subtracts the halves, swapped across.
inline Lanes hadamard8(Lanes v) noexcept
{
    const __m256 upperSigns = _mm256_castsi256_ps(_mm256_set_epi32(INT32_MIN, INT32_MIN, 0, 0, INT32_MIN, INT32_MIN, 0, 0));
    __m256 x = _mm256_add_ps(_mm256_shuffle_ps(v, v, _MM_SHUFFLE(2, 2, 0, 0)),
                             flipSigns(_mm256_shuffle_ps(v, v, _MM_SHUFFLE(3, 3, 1, 1)), oddSigns()));
    x = _mm256_add_ps(_mm256_shuffle_ps(x, x, _MM_SHUFFLE(1, 0, 1, 0)),
                      flipSigns(_mm256_shuffle_ps(x, x, _MM_SHUFFLE(3, 2, 3, 2)), upperSigns));
    const __m256 swapped = _mm256_permute2f128_ps(x, x, 1);
    // With halves a and b, x holds a, b and swapped holds b, a. The low half takes a + b, and the
    // high half swapped - x, which is a - b there; the reverse order would flip its sign. Mask
    // 0xF0 picks the upper four lanes from the difference.
    return _mm256_blend_ps(_mm256_add_ps(x, swapped), _mm256_sub_ps(swapped, x), 0xF0);
}

struct ReadPositions
{
    __m256i before, at, after, twoAfter;
    __m256 fraction;
};

// Lanes at or past the ring's end, a size back.
inline __m256i wrapDown(__m256i x, __m256i size) noexcept
{
    return _mm256_sub_epi32(x, _mm256_and_si256(_mm256_cmpgt_epi32(x, _mm256_sub_epi32(size, _mm256_set1_epi32(1))), size));
}

inline ReadPositions readPositions(__m256 delaySeconds, const LineSet& lines) noexcept
{
    const __m256 zero = _mm256_setzero_ps();
    // As in the SSE version, the product comes first so that a NaN delay becomes 0.
    const __m256 d = _mm256_min_ps(_mm256_max_ps(_mm256_mul_ps(delaySeconds, _mm256_set1_ps(lines.sampleRate)), zero),
                                   _mm256_set1_ps((float) lines.maximumDelay));
    const __m256 sizeF = _mm256_set1_ps((float) lines.size);
    __m256 pos = _mm256_sub_ps(_mm256_set1_ps((float) lines.writePosition), d);
    pos = _mm256_add_ps(pos, _mm256_and_ps(_mm256_cmp_ps(pos, zero, _CMP_LT_OS), sizeF));
    __m256i k = _mm256_cvttps_epi32(pos);
    ReadPositions r;
    r.fraction = _mm256_sub_ps(pos, _mm256_cvtepi32_ps(k));

    const __m256i size = _mm256_set1_epi32(lines.size);
    const __m256i one = _mm256_set1_epi32(1);
    // Needed for the same rounding case as before: a position just below zero can land on size
    // exactly. The fraction is already taken.
    k = wrapDown(k, size);
    const __m256i after = _mm256_add_epi32(k, one);
    r.at = k;
    // AVX2 compares integers only for equal and greater, so k < 1 is written as 1 > k.
    r.before = _mm256_add_epi32(_mm256_sub_epi32(k, one), _mm256_and_si256(_mm256_cmpgt_epi32(one, k), size));
    r.after = wrapDown(after, size);
    r.twoAfter = wrapDown(_mm256_add_epi32(after, one), size);
    return r;
}

// Line k's four taps in the low half, line k + 4's in the high half.
inline __m256 tapPair(float* const* data, const int* at, int k) noexcept
{
    return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(data[k] + at[k] - 1)),
                                _mm_loadu_ps(data[k + 4] + at[k + 4] - 1), 1);
}

inline __m256 lowPairs(__m256 a, __m256 b) noexcept
{
    // Treats two neighbouring floats as one double to move them together; the casts reinterpret
    // bits and convert nothing.
    return _mm256_castpd_ps(_mm256_unpacklo_pd(_mm256_castps_pd(a), _mm256_castps_pd(b)));
}

inline __m256 highPairs(__m256 a, __m256 b) noexcept
{
    return _mm256_castpd_ps(_mm256_unpackhi_pd(_mm256_castps_pd(a), _mm256_castps_pd(b)));
}

inline __m256 gather(float* const* data, __m256i index) noexcept
{
    // The indices go through memory because each lane reads from a different buffer; the aligned
    // store needs the 32-byte alignment.
    alignas(32) int i[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(i), index);
    return _mm256_setr_ps(data[0][i[0]], data[1][i[1]], data[2][i[2]], data[3][i[3]], data[4][i[4]], data[5][i[5]],
                          data[6][i[6]], data[7][i[7]]);
}

inline Reading readTaps(const LineSet& lines, Lanes delaySeconds) noexcept
{
    float* const* data = lines.data.data();
    const ReadPositions r = readPositions(delaySeconds, lines);
    const int size = lines.size;
    alignas(32) int at[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(at), r.at);
    const __m256i inside = _mm256_and_si256(_mm256_cmpgt_epi32(r.at, _mm256_setzero_si256()),
                                            _mm256_cmpgt_epi32(_mm256_set1_epi32(size - 2), r.at));
    // -1 means all 32 byte flags are set. One line near its ring's end sends all eight to gather,
    // which uses the wrapped indices.
    if (_mm256_movemask_epi8(inside) != -1)
        return { gather(data, r.before), gather(data, r.at), gather(data, r.after), gather(data, r.twoAfter), r.fraction };

    // A 4x4 transpose in each half.
    const __m256 r0 = tapPair(data, at, 0), r1 = tapPair(data, at, 1), r2 = tapPair(data, at, 2), r3 = tapPair(data, at, 3);
    // t0 holds, per half, the before and at taps of the first two lines interleaved, and t1 their
    // after and two-after taps; t2 and t3 hold the same for the other two lines.
    const __m256 t0 = _mm256_unpacklo_ps(r0, r1), t1 = _mm256_unpackhi_ps(r0, r1);
    const __m256 t2 = _mm256_unpacklo_ps(r2, r3), t3 = _mm256_unpackhi_ps(r2, r3);
    return { lowPairs(t0, t2), highPairs(t0, t2), lowPairs(t1, t3), highPairs(t1, t3), r.fraction };
}

inline void writeLines(const LineSet& lines, Lanes input) noexcept
{
    alignas(32) float values[8];
    _mm256_store_ps(values, input);
    for (size_t k = 0; k < 8; ++k)
        lines.data[k][lines.writePosition] = values[k];
}

#include "engine/dsp/MatrixReverbNetwork.inl"
} // namespace oneRegister
MORVEX_END_AVX2_CODE
} // namespace

void MatrixReverb8x8::setSampleRate(float rate)
{
    for (auto& line : lines)
    {
        line.sampleRate = rate;
        line.maximumDelay = (int) (line.maximumTime * rate);
        // At the longest delay the read sample is two past the write position, going round, and
        // its earlier neighbour one past. Two extra samples thus keep the oldest tap clear of the
        // slot being written.
        line.size = line.maximumDelay + 2;
        // May allocate, so a rate change does not belong in the audio callback. It can also move
        // the buffer, which is why MatrixReverb collects its regions anew afterwards.
        line.buffer.assign((size_t) line.size, 0.0f);
    }
    lowPassFactor = highPassFactor = twoPi / rate;
    // Corners are at least 20 Hz, so -1 matches none and the next block recomputes both
    // coefficients for the new rate.
    lowPassFrequency = highPassFrequency = -1.0f;
    // At full size processBlock multiplies the delays by up to 10, making the longest 0.31 s.
    // Lines that hold this much leave the limit at 1; lines half as long give 0.5.
    sizeLimit = std::min(1.0f, ((float) lines[0].maximumDelay / rate) * 0.1f / 0.031f);
    reset();
}

void MatrixReverb8x8::resetState() noexcept
{
    // Leaves the buffers as they are: reset has already zeroed them, and startClear leaves that
    // work to clearStep. Filter coefficients are kept too, as they depend on settings and not on
    // the signal.
    for (auto& line : lines)
        line.writePosition = 0;
    feedbackState.fill(0.0f);
    lineZeroDamping.lowPassState = lineZeroDamping.highPassState = 0.0f;
}

void MatrixReverb8x8::reset() noexcept
{
    for (auto& line : lines)
    {
        std::fill(line.buffer.begin(), line.buffer.end(), 0.0f);
        line.written = 0;
    }
    resetState();
}

void MatrixReverb8x8::processBlock(const float* in, float size, float feedbackGain, const float* modulation,
                                   float damping, float offset, float* out, int count) noexcept
{
    // Positive damping raises the high-pass corner and negative damping lowers the low-pass
    // corner. At 0 they are 20 and 20000 Hz, at 1 the high-pass sits at 2000 Hz, and at -0.5 the
    // low-pass sits at 19980 * 0.25 + 20 = 5015 Hz.
    const float t = std::clamp(damping, -1.0f, 1.0f);
    const float high = std::max(0.0f, t);
    const float low = std::min(1.0f, t + 1.0f);
    const float highCorner = 1980.0f * high * high + 20.0f;
    const float lowCorner = 19980.0f * low * low + 20.0f;
    const float scale = 1.0f + 9.0f * sizeLimit * size;

    // The exponential is recomputed only when the corner changes; an exact comparison works
    // because equal settings give equal bits.
    if (highCorner != highPassFrequency)
    {
        highPassFrequency = highCorner;
        lineZeroDamping.highPassCoefficient = 1.0f - std::exp(-highPassFactor * highCorner);
    }
    if (lowCorner != lowPassFrequency)
    {
        lowPassFrequency = lowCorner;
        lineZeroDamping.lowPassCoefficient = 1.0f - std::exp(-lowPassFactor * lowCorner);
    }

    // Before the rings are sized there is nothing to read, so the output is silence.
    if (lines[0].buffer.empty())
    {
        std::fill(out, out + count, 0.0f);
        return;
    }

    alignas(16) std::array<float, 8> base;
    for (size_t k = 0; k < 8; ++k)
        base[k] = scale * baseDelays[k];
    // The prefetch needs one delay per line, so it uses the first frame's modulation, with
    // opposite signs on even and odd lines.
    const float firstShift = offset + modulation[0];
    for (size_t k = 0; k < 8; ++k)
        prefetch(lines[k], base[k] + ((k & 1) == 0 ? firstShift : -firstShift), count);

    LineSet set { {}, lines[0].size, lines[0].maximumDelay, lines[0].sampleRate, lines[0].writePosition };
    for (size_t k = 0; k < 8; ++k)
        set.data[k] = lines[k].buffer.data();
    if (dsp::cpu::hasAvx2())
        oneRegister::runNetwork(set, feedbackState.data(), lineZeroDamping, base.data(), in, modulation, offset,
                                feedbackGain, out, count);
    else
        twoRegisters::runNetwork(set, feedbackState.data(), lineZeroDamping, base.data(), in, modulation, offset,
                                 feedbackGain, out, count);
    for (auto& line : lines)
    {
        line.writePosition = set.writePosition;
        // Writing starts at index 0 after each reset, so the first written samples cover all that
        // was touched; once round the ring the count stays at size.
        line.written = std::min(line.size, line.written + count);
    }
}

MatrixReverb::MatrixReverb()
{
    for (int k = 0; k < tableSize; ++k)
        sineTable[(size_t) k] = std::sin(twoPi * (float) k / (float) tableSize);
    setSampleRate(44100.0f);
}

void MatrixReverb::setSampleRate(float rate)
{
    for (auto& network : networks)
        network.setSampleRate(rate);

    for (auto& ring : predelays)
    {
        ring.sampleRate = rate;
        // One second of predelay plus a sample: at the longest delay the read position is then the
        // oldest sample and not the one just written.
        ring.size = (int) rate + 1;
        ring.maximumDelay = (int) rate;
        ring.buffer.assign((size_t) ring.size, 0.0f);
        ring.writePosition = 0;
        ring.written = 0;
    }
    // Cycles per sample at 1 Hz; process multiplies it by the modulation rate.
    lfoPhaseIncrement = 1.0f / rate;
    // The rings are freshly zeroed, so a clear still in progress has nothing left to do.
    clearing = false;
    collectRegions();
}

void MatrixReverb::collectRegions()
{
    // takeWrittenRegions walks the rings in this same order and relies on it to put each length
    // beside the right pointer.
    size_t r = 0;
    for (auto& network : networks)
        for (auto& line : network.getLines())
            regions[r++] = { line.buffer.data(), line.buffer.size() };
    for (auto& ring : predelays)
        regions[r++] = { ring.buffer.data(), ring.buffer.size() };
}

void MatrixReverb::process(const float* const* in, float* const* wet, int numChannels, int n,
                           const Settings& settings) noexcept
{
    // Frames past maxChunk are left out of both input and output, so a caller with longer blocks
    // has to split them.
    n = std::min(n, maxChunk);

    for (int c = 0; c < numChannels; ++c)
    {
        auto& ring = predelays[(size_t) c];
        const int d = std::clamp((int) (ring.sampleRate * settings.predelaySeconds), 0, ring.maximumDelay);
        float* b = ring.buffer.data();
        for (int i = 0; i < n; ++i)
        {
            // Storing before reading lets a delay of 0 return the current sample, and lets wet
            // share its memory with in.
            b[ring.writePosition] = in[c][i];
            const int read = ring.writePosition - d;
            wet[c][i] = b[read < 0 ? read + ring.size : read];
            if (++ring.writePosition >= ring.size)
                ring.writePosition = 0;
        }
        ring.written = std::min(ring.size, ring.written + n);
    }

    const float inverse = 1.0f - settings.decay;
    // A cubic curve: decay 0 gives 0, 0.5 gives 0.35 * 0.875 = 0.306, and 1 gives 0.35. That
    // maximum times hadamard8's stretch of 2.83 is 0.99, just under one.
    const float feedbackGain = 0.35f * (1.0f - inverse * inverse * inverse);

    const float indexScale = (float) (tableSize - 1);
    const float phaseStep = lfoPhaseIncrement * settings.modulationRate;
    // Depth is given in milliseconds, while the delays are in seconds.
    const float depth = settings.modulationDepth * 0.001f;
    for (int i = 0; i < n; ++i)
    {
        const float x = lfoPhase * indexScale;
        // Stops one entry short of the last so that k + 1 is still in the table.
        const int k = std::clamp((int) x, 0, tableSize - 2);
        const float a = sineTable[(size_t) k];
        modulation[(size_t) i] = (a + (sineTable[(size_t) k + 1] - a) * (x - (float) k)) * depth;
        lfoPhase += phaseStep;
        // One correction is enough as long as a step is under a cycle; the second branch serves a
        // negative rate.
        if (lfoPhase >= 1.0f)
            lfoPhase -= 1.0f;
        else if (lfoPhase < 0.0f)
            lfoPhase += 1.0f;
    }

    // Half a millisecond either way, about 22 samples at 44100 Hz, so that two channels with equal
    // input still sound different. The array also bounds numChannels at two.
    constexpr std::array<float, 2> offsets { -0.0005f, 0.0005f };
    for (int c = 0; c < numChannels; ++c)
        networks[(size_t) c].processBlock(wet[c], settings.size, feedbackGain, modulation.data(),
                                          settings.damping, offsets[(size_t) c], wet[c], n);
}

void MatrixReverb::takeWrittenRegions() noexcept
{
    size_t r = 0;
    for (auto& network : networks)
        for (auto& line : network.getLines())
        {
            // The count moves into the region and starts again from 0, so writes after this clear
            // are counted for the next one.
            regions[r++].length = (size_t) line.written;
            line.written = 0;
        }
    for (auto& ring : predelays)
    {
        regions[r++].length = (size_t) ring.written;
        ring.written = 0;
    }
}

void MatrixReverb::startClear() noexcept
{
    // Nothing is written while a clear runs: a clear begun again keeps the regions it has.
    if (!clearing)
        takeWrittenRegions();
    // Write positions go back to 0 because the written counts are measured from the start of each
    // ring.
    for (auto& network : networks)
        network.resetState();
    for (auto& ring : predelays)
        ring.writePosition = 0;
    clearRegion = 0;
    clearOffset = 0;
    clearing = true;
}

bool MatrixReverb::clearStep(int n) noexcept
{
    // At least one frame's worth, so a call with n = 0 still makes progress.
    size_t budget = (size_t) std::max(n, 1) * (size_t) clearSamplesPerSample;
    while (clearing && budget > 0)
    {
        const Region& region = regions[clearRegion];
        const size_t count = std::min(budget, region.length - clearOffset);
        zeroPastTheCaches(region.data + clearOffset, count);
        budget -= count;
        clearOffset += count;
        // An untouched ring has length 0 and is passed over here without using any budget.
        if (clearOffset >= region.length)
        {
            clearOffset = 0;
            if (++clearRegion >= regions.size())
                clearing = false;
        }
    }
    // Streaming stores are weakly ordered; the fence puts them ahead of whatever is stored after
    // this call.
    _mm_sfence();
    // Also true when no clear was running.
    return !clearing;
}
