#pragma once

#include <cstdint>
#include <limits>

namespace dsp
{
/** Linear-segment ADSR with a sloped sustain, advanced one sample at a time. Its owner
    writes the times (seconds) and the level directly; each section ramps from the current
    value, so a retrigger or a release continues from wherever the output is. */
class AdsrLin
{
public:
    enum Section : uint32_t { idle = 0, attack = 1, decay = 2, sustain = 3, release = 4 };

    static constexpr int64_t unlimited = std::numeric_limits<int64_t>::max();

    float sample_rate = 44100.0f;
    float attack_time = 0.01f;
    float decay_time = 0.1f;
    float sustain_level = 0.85f;
    float sustain_time = 4.0f; // 1998 s or more holds the level
    float release_time = 0.25f;

    void note_on() noexcept;
    void note_off() noexcept;
    /** Advances one sample. */
    void step() noexcept
    {
        value += increment;
        if (remaining-- <= 1)
            set_next_section();
    }
    void set_next_section() noexcept;
    void clear() noexcept;
    /** Restarts an attack in progress (or an idle envelope) from 0, keeping its planned end. */
    void restart_attack_from_zero() noexcept;

    double get_value() const noexcept { return value; }
    /** Asks the cache for the running state (level, step and section), ahead of a pass over many. */
    void prefetch_state() const noexcept { __builtin_prefetch (&value); }
    uint32_t get_section() const noexcept { return section; }
    int64_t get_remaining() const noexcept { return remaining; }

private:
    static int64_t samples_for (float seconds, float fs) noexcept;

    double value = 0.0;
    double increment = 0.0;
    int64_t remaining = unlimited;
    uint32_t section = idle;
};
} // namespace dsp
