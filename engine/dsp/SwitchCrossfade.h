#pragma once

#include <cstddef>
#include <array>

namespace dsp
{
// Linear crossfade position between 0 and 1 that moves towards its target.
// The increment per sample is max(rate x fade time, 1) / 44100, so a full
// switch takes 50 samples at 44.1 kHz.
class SwitchCrossfade
{
public:
    virtual ~SwitchCrossfade() = default;

    void set_sample_rate (double rate) noexcept;
    void set_target (float target) noexcept;

    // Moves the position by n samples' worth, stopping at the target.
    double advance (int n) noexcept;
    void snap_to_target() noexcept { _position = _target; }

    double get_position() const noexcept { return _position; }
    float get_target() const noexcept { return _target; }
    bool is_fading() const noexcept { return _position != _target; }

private:
    static constexpr float reference_rate = 44100.0f;
    static constexpr double fade_time = 0.02;

    void update_step() noexcept;

    double _sample_rate = 44100.0;
    float _step = 0.0f;
    float _target = 0.0f;
    double _position = 0.0;
    double _increment = 0.0;
};

// A crossfade between two slots holding a selection (such as a filter
// type): a new selection goes into the idle slot, which becomes current,
// and the position fades towards it. Position 0 is slot 0, 1 is slot 1.
class SwitchCrossfadeMulti
{
public:
    explicit SwitchCrossfadeMulti (int initial) noexcept : _slots { initial, initial } {}

    void set_sample_rate (double rate) noexcept { _fade.set_sample_rate (rate); }

    void select (int value) noexcept;

    int get_slot (int index) const noexcept { return _slots[(size_t) index]; }
    int current_slot() const noexcept { return _current; }
    int current() const noexcept { return _slots[(size_t) _current]; }

    SwitchCrossfade& fade() noexcept { return _fade; }
    const SwitchCrossfade& fade() const noexcept { return _fade; }

private:
    SwitchCrossfade _fade;
    std::array<int, 2> _slots;
    int _current = 0;
};

} // namespace dsp
