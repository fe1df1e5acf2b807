#pragma once

#include <cstdint>

namespace dsp::wavetable_lanes
{
// Whether this processor reads a wavetable eight samples at a time (AVX2); decided once.
bool available() noexcept;

// The saw and pulse samples of OscWavetableSub::process_block, bit for bit, for n a multiple
// of 8, eight consecutive samples to a register: both readers' phases (masked by mask, one
// less than the table length in 32.32 form) advance by n steps. Only where available().
void read_saw_pulse (const short* level, uint64_t& phase_a, uint64_t& phase_b, uint64_t step, uint64_t mask,
                     int32_t pulse_offset, short* saw, short* pulse, int64_t n) noexcept;
} // namespace dsp::wavetable_lanes
