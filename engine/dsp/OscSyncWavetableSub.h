#pragma once

#include "engine/dsp/OscWavetableSub.h"

#include <array>
#include <cstdint>

namespace dsp
{
// A hard-sync slave: wraps one wavetable oscillator, restarts it whenever the
// master's cycle ends (tracked as a 32.32 countdown of samples) and smooths
// each jump with a band-limited step added into two output rings. While sync
// runs, the outputs lag the slave by half the step length.
template <class Interp, int MaxLog2, int MinLog2, int StepLength, int StepRowsLog2, typename T, long GuardBefore, long GuardAfter>
class OscSyncWavetableSub
{
public:
    using Slave = OscWavetableSub<Interp, MaxLog2, MinLog2, T, GuardBefore, GuardAfter>;

    void set_tables (const T* wavetable, const T* step_table) noexcept
    {
        _slave.set_wavetable (wavetable);
        _step_table = step_table;
    }

    // The maximum pitch of the slave, which also scales the master's period.
    void set_max_pitch (int32_t max_pitch) noexcept { _slave.set_max_pitch (max_pitch); }

    // The slave's pitch; also its increment as a cycle fraction.
    void set_pitch (int32_t pitch) noexcept
    {
        _slave.set_pitch (pitch);
        const int64_t d = static_cast<int64_t> (std::min (pitch, _slave.get_max_pitch() - 1)) - _slave.get_max_pitch();
        const uint64_t e = osc_pitch::exp2_q31 (static_cast<uint32_t> (static_cast<uint64_t> (d) << 16));
        const int64_t shift = (osc_pitch::one_octave - 1 - d) >> 16;
        _slave_norm_step = shift >= 32 ? 0 : static_cast<uint32_t> (e >> shift);
    }

    // The master's pitch (already limited below the maximum) sets its period.
    void set_master_pitch (int32_t master_pitch) noexcept
    {
        const int64_t m = static_cast<int64_t> (_slave.get_max_pitch()) - master_pitch;
        const uint64_t e = osc_pitch::exp2_q31 (static_cast<uint32_t> (static_cast<uint64_t> (m) << 16));
        // Periods beyond about 2^23 samples would overflow the countdown arithmetic.
        const int64_t shift = std::clamp<int64_t> ((m >> 16) + 2, 0, max_period_shift);
        _master_period = static_cast<int64_t> (e << shift);
    }

    // Aligns the countdown with the master's phase (a cycle fraction).
    void align (uint32_t master_phase) noexcept
    {
        const int64_t remaining = (int64_t { 1 } << 20) - static_cast<int64_t> (master_phase >> 12);
        _countdown = (remaining * (_master_period >> 12)) >> 8;
    }

    // Handles a master cycle end that fell less than one sample ago.
    void check_and_handle_sync_point() noexcept
    {
        constexpr int64_t one_sample = int64_t { 1 } << 32;
        if (_countdown > 0 || _countdown <= -one_sample)
            return;

        const auto since = static_cast<uint64_t> (-_countdown);
        const auto back = static_cast<uint32_t> (((static_cast<uint64_t> (_countdown) >> 12) * (_slave_norm_step >> 12)) >> 8);

        const uint64_t at_sync = _slave.phase_of (_slave.normalised_phase() + back);
        const int32_t pre_saw = _slave.read_a (at_sync);
        const int32_t pre_pulse = _slave.get_pulse_offset() + pre_saw - _slave.read_b (_slave.phase_b_of (at_sync));

        _slave.restart_at (static_cast<uint32_t> (0u - back));
        const int32_t post_saw = _slave.first_sample();
        const int32_t post_pulse = _slave.get_pulse_offset() + post_saw - _slave.read_b (_slave.phase_b_of (0));

        const int32_t jump_saw = post_saw - static_cast<T> (pre_saw);
        const int32_t jump_pulse = static_cast<T> (post_pulse) - static_cast<T> (pre_pulse);
        const T* step = _step_table + (since >> (32 - StepRowsLog2)) * StepLength;
        for (int i = 0; i < StepLength; ++i)
        {
            const size_t slot = ring_slot (_ring_pos - StepLength / 2 + i);
            _ring_saw[slot] = static_cast<T> (_ring_saw[slot] + ((jump_saw * step[i]) >> 14));
            _ring_pulse[slot] = static_cast<T> (_ring_pulse[slot] + ((jump_pulse * step[i]) >> 14));
        }
        _countdown += _master_period;
    }

    // Renders with sync; the slave's own process_block renders without it.
    void process_block (T* saw, T* pulse, int64_t n) noexcept
    {
        for (int64_t i = 0; i < n; ++i)
            process_sample (saw[i], pulse[i]);
    }

    void process_sample (T& saw, T& pulse) noexcept
    {
        check_and_handle_sync_point();
        T s, p;
        _slave.render (s, p);
        const size_t now = ring_slot (_ring_pos);
        _ring_saw[now] = static_cast<T> (_ring_saw[now] + s);
        _ring_pulse[now] = static_cast<T> (_ring_pulse[now] + p);
        const size_t out = ring_slot (_ring_pos - StepLength / 2);
        saw = _ring_saw[out];
        pulse = _ring_pulse[out];
        const size_t ahead = ring_slot (_ring_pos + ring_size / 2);
        _ring_saw[ahead] = 0;
        _ring_pulse[ahead] = 0;
        _slave.advance();
        _ring_pos = static_cast<int64_t> (ring_slot (_ring_pos + 1));
        _countdown -= int64_t { 1 } << 32;
    }

    Slave& slave() noexcept { return _slave; }
    const Slave& slave() const noexcept { return _slave; }
    int64_t get_master_period() const noexcept { return _master_period; }

private:
    static constexpr int ring_size = 128;
    static constexpr int64_t max_period_shift = 23;
    static constexpr size_t ring_slot (int64_t pos) noexcept { return static_cast<size_t> (pos & (ring_size - 1)); }

    int64_t _countdown = 0;
    int64_t _master_period = 0;
    Slave _slave;
    uint64_t _slave_norm_step = 0;
    const T* _step_table = nullptr;
    std::array<T, ring_size> _ring_saw {};
    std::array<T, ring_size> _ring_pulse {};
    int64_t _ring_pos = 0;
};

} // namespace dsp
