/*
 * Moves a crossfade position towards its target and alternates two slots so that a new selection
 * fades in. The increment is 0 until set_sample_rate or set_target computes it. advance then moves
 * by it per sample and stops exactly at the target.
 */
#include "engine/dsp/SwitchCrossfade.h"

#include <algorithm>

namespace dsp
{
void SwitchCrossfade::set_sample_rate (double rate) noexcept
{
    _sample_rate = rate;
    update_step();
}

void SwitchCrossfade::set_target (float target) noexcept
{
    _target = target;
    update_step();
}

void SwitchCrossfade::update_step() noexcept
{
    _step = static_cast<float> (1.0 / std::max (_sample_rate * fade_time, 1.0));
    _increment = 1.0 / (static_cast<double> (_step) * reference_rate);
}

double SwitchCrossfade::advance (int n) noexcept
{
    const double distance = _increment * n;
    if (_position < _target)
        _position = std::min (_position + distance, static_cast<double> (_target));
    else
        _position = std::max (_position - distance, static_cast<double> (_target));
    return _position;
}

void SwitchCrossfadeMulti::select (int value) noexcept
{
    if (value == _slots[(size_t) _current])
        return;
    // Selecting again mid-fade overwrites the slot being faded out and turns the position back
    // from where it stands.
    _current ^= 1;
    _slots[(size_t) _current] = value;
    _fade.set_target (static_cast<float> (_current));
}

} // namespace dsp
