#pragma once

#include <cstdint>

// Integer pitch arithmetic shared by the wavetable oscillators. Pitches are
// signed 16.16 octaves; 0 is MIDI note 0 at the reference tuning.
namespace dsp::osc_pitch
{
constexpr int32_t one_octave = 65536;

// Pitch of half the oscillator rate at reference tuning ref (Hz).
int32_t compute_max_pitch (float sample_rate, float ref_freq);

// 2^31 * 2^(f / 2^32) for a 32-bit octave fraction f, within 0.08 cent.
constexpr uint64_t exp2_q31 (uint32_t f)
{
    constexpr uint64_t c1 = 1488921996u, c2 = 515396075u, c3 = 114532461u, c4 = 28633115u;
    const uint64_t x = f;
    uint64_t u = (x * c4) >> 32;
    u = ((u + c3) * x) >> 32;
    u = ((u + c2) * x) >> 32;
    return (uint64_t { 1 } << 31) | (((u + c1) * x) >> 32);
}

// Shifts that would run past the word width give 0 rather than undefined results.
constexpr uint64_t shift_right (uint64_t value, int64_t amount)
{
    return amount >= 64 ? 0 : value >> amount;
}

} // namespace dsp::osc_pitch
