#pragma once

#include "engine/dsp/Interpolator.h"
#include "engine/dsp/OscPitch.h"
#include "engine/dsp/WavetableData.h"
#include "engine/dsp/WavetableLanes.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>

namespace dsp
{
// A band-limited saw and pulse oscillator reading a shared multi-level
// wavetable with two readers: saw = reader A, pulse = A - B + offset, where
// B trails A by the pulse width. Integer arithmetic throughout: 32.32 phases
// in table samples, 16-bit samples. Each reading interpolates the four samples
// around its phase. Owns no memory.
template <class Interp, int MaxLog2, int MinLog2, typename T, long GuardBefore, long GuardAfter>
class OscWavetableSub
{
public:
    using Layout = WavetableData<MaxLog2, MinLog2, T, GuardBefore, GuardAfter>;

    // A width request as the owner hands it over: width word and pulse offset.
    struct PulseWidth
    {
        uint32_t width;
        int16_t offset;

        // w is the width of the low part, 0 < w < 1.
        static PulseWidth from_fraction (float w)
        {
            const auto word = static_cast<uint32_t> (w * 4294967296.0f);
            return { word, static_cast<int16_t> (16384 - static_cast<int32_t> (word >> 17)) };
        }
    };

    // A table in Layout's form.
    void set_wavetable (const T* table) noexcept
    {
        _table = table;
        _level_samples = table + Layout::_table_index[(size_t) _level];
    }

    void set_max_pitch (int32_t max_pitch) noexcept { _max_pitch = max_pitch; }
    int32_t get_max_pitch() const noexcept { return _max_pitch; }

    // Picks the table level so no harmonic reaches half the rate and sets
    // the increment. Pitches at or above the maximum play just below it.
    void set_pitch (int32_t pitch) noexcept
    {
        const int64_t d = static_cast<int64_t> (std::min (pitch, _max_pitch - 1)) - _max_pitch;
        const int64_t octaves = (osc_pitch::one_octave - 1 - d) >> 16;
        const int level = static_cast<int> (std::min<int64_t> (octaves, Layout::max_level));
        const int64_t extra = octaves - level;

        _level = level;
        _level_samples = _table + Layout::_table_index[(size_t) level];
        _table_size_log2 = Layout::_table_size_log2[(size_t) level];
        _table_size = Layout::_table_size[(size_t) level];
        _index_mask = _table_size - 1;

        const uint64_t e = osc_pitch::exp2_q31 (static_cast<uint32_t> (static_cast<uint64_t> (d) << 16));
        _step = osc_pitch::shift_right (e, extra) << (_table_size_log2 - level);
        _phase_b = wrap (_phase - pw_offset_in_phase (_pw));
    }

    // Applies a width unless its new edge would cross the current phase;
    // returns false while the request has to wait.
    bool apply_pulse_width (PulseWidth request) noexcept
    {
        const uint32_t x = normalised_phase() + (uint32_t { 1 } << 26);
        if (_pw < x && x < request.width)
            return false;
        _pw = request.width;
        _pw_offset = request.offset;
        _phase_b = wrap (_phase - pw_offset_in_phase (_pw));
        return true;
    }

    // The same samples as n calls of process_sample, eight at a time where the processor
    // allows; the state lives in locals, since a store through the outputs could otherwise
    // alias the members.
    void process_block (T* saw, T* pulse, int64_t n) noexcept
    {
        const T* samples = _level_samples;
        const int64_t index_mask = _index_mask;
        const uint64_t mask = phase_mask();
        const uint64_t step = _step;
        const int32_t offset = _pw_offset;
        uint64_t phase_a = _phase, phase_b = _phase_b;
        int64_t i = 0;
        if constexpr (std::is_same_v<T, short> && std::is_same_v<Interp, Interpolator::CubicHermite>)
            if (n >= 8 && wavetable_lanes::available())
            {
                i = n & ~int64_t { 7 };
                wavetable_lanes::read_saw_pulse (samples, phase_a, phase_b, step, mask, offset, saw, pulse, i);
            }
        for (; i < n; ++i)
        {
            const int32_t a = read (samples, index_mask, phase_a);
            const int32_t b = read (samples, index_mask, phase_b);
            saw[i] = static_cast<T> (a);
            pulse[i] = static_cast<T> (a + offset - b);
            phase_a = (phase_a + step) & mask;
            phase_b = (phase_b + step) & mask;
        }
        _phase = phase_a;
        _phase_b = phase_b;
    }

    void process_sample (T& saw, T& pulse) noexcept
    {
        render (saw, pulse);
        advance();
    }

    // Samples at the current phases, without advancing.
    void render (T& saw, T& pulse) const noexcept
    {
        const int32_t a = read_a (_phase);
        saw = static_cast<T> (a);
        pulse = static_cast<T> (a + _pw_offset - read_b (_phase_b));
    }

    void advance() noexcept
    {
        _phase = wrap (_phase + _step);
        _phase_b = wrap (_phase_b + _step);
    }

    // Advances the phases as rendering n samples would, rendering nothing: the phase
    // arithmetic is modular, so the oscillator later sounds as if it had never rested.
    void skip (int64_t n) noexcept
    {
        _phase = wrap (_phase + static_cast<uint64_t> (n) * _step);
        _phase_b = wrap (_phase_b + static_cast<uint64_t> (n) * _step);
    }

    // The phase as a 32-bit fraction of one cycle.
    uint32_t normalised_phase() const noexcept { return static_cast<uint32_t> (_phase >> _table_size_log2); }

    // Hard-sync restart: the phase continues from `phase` (a cycle fraction).
    void restart_at (uint32_t phase) noexcept
    {
        _phase = static_cast<uint64_t> (phase) << _table_size_log2;
        _phase_b = wrap (_phase - pw_offset_in_phase (_pw));
    }

    uint64_t phase_of (uint32_t normalised) const noexcept { return static_cast<uint64_t> (normalised) << _table_size_log2; }
    uint64_t phase_b_of (uint64_t phase_a) const noexcept { return wrap (phase_a - pw_offset_in_phase (_pw)); }
    int32_t read_a (uint64_t phase) const noexcept { return read (_level_samples, _index_mask, phase); }
    int32_t read_b (uint64_t phase) const noexcept { return read (_level_samples, _index_mask, phase); }
    int32_t first_sample() const noexcept { return _level_samples[0]; }

    int32_t get_level() const noexcept { return _level; }
    uint64_t get_step() const noexcept { return _step; }
    uint32_t get_pulse_width() const noexcept { return _pw; }
    int16_t get_pulse_offset() const noexcept { return _pw_offset; }

private:
    uint64_t pw_offset_in_phase (uint32_t pw) const noexcept { return static_cast<uint64_t> (pw) << _table_size_log2; }
    uint64_t phase_mask() const noexcept { return (static_cast<uint64_t> (_table_size) << 32) - 1; }
    uint64_t wrap (uint64_t phase) const noexcept { return phase & phase_mask(); }

    static int32_t read (const T* level, int64_t index_mask, uint64_t phase) noexcept
    {
        const int64_t i = static_cast<int64_t> (phase >> 32) & index_mask;
        return Interp::evaluate (Interp::segment (level + i), static_cast<uint32_t> (phase));
    }

    int32_t _max_pitch = 0;
    uint32_t _pw = 0x80000000u;
    int16_t _pw_offset = 0;
    int32_t _level = Layout::max_level;
    int32_t _table_size_log2 = Layout::_table_size_log2[Layout::max_level];
    int64_t _table_size = Layout::_table_size[Layout::max_level];
    int64_t _index_mask = Layout::_table_size[Layout::max_level] - 1;
    uint64_t _phase = 0;
    uint64_t _phase_b = (static_cast<uint64_t> (Layout::level_length) << 32) - (uint64_t { 0x80000000u } << MinLog2);
    uint64_t _step = 0;
    const T* _table = nullptr;
    const T* _level_samples = nullptr;
};

} // namespace dsp
