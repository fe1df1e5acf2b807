#pragma once

#include "engine/dsp/Biquad.h"

#include <atomic>
#include <cstdint>

namespace dsp
{
// A voice's noise source: a 32-bit linear congruential generator turned
// into floats by bit masking, coloured by one of two fixed second-order
// filters (pink for noise type 0, white otherwise).
class NoiseGen
{
public:
    NoiseGen() = default;
    virtual ~NoiseGen() = default;
    NoiseGen (const NoiseGen&) = delete;
    NoiseGen& operator= (const NoiseGen&) = delete;

    // Designs both colours for the rate; histories are kept.
    void set_sample_freq (float fs);

    // 0 selects pink, any other value white. Safe from any thread: the
    // next rendered block picks it up.
    void set_noise_type (int type) noexcept;

    void process_block (float* out, int64_t count) noexcept;
    float process_sample() noexcept;

    // Zeroes both filters' histories; the generator state runs on.
    void clear_buffers() noexcept;

private:
    float next_raw() noexcept;
    Biquad& filter() noexcept;

    uint32_t _state = 1;
    uint32_t _bits = 0x3F000000u;
    Biquad _white;
    Biquad _pink;
    std::atomic<bool> _pink_selected { false };
};

} // namespace dsp
