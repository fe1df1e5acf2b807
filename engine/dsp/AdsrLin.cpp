/*
 * Runs the envelope as straight ramps, each a per-sample increment and a countdown; when the
 * countdown ends, set_next_section sets up the following ramp. Times and the level are read as a
 * section begins, so a change made during one acts from the next.
 */
#include "engine/dsp/AdsrLin.h"

#include <algorithm>
#include <cmath>

namespace dsp
{
int64_t AdsrLin::samples_for (float seconds, float fs) noexcept
{
    // At least one sample, so the divisions by remaining never meet zero; 0.25 s at 44100 Hz gives
    // 11025.
    return std::max<int64_t> (1, (int64_t) (seconds * fs));
}

void AdsrLin::note_on() noexcept
{
    remaining = samples_for (attack_time, sample_rate);
    increment = (1.0 - value) / (double) remaining;
    section = attack;
}

void AdsrLin::note_off() noexcept
{
    if (section == idle || section == release)
        return;
    // Posing as a finished sustain lets the sustain case choose between a release from the current
    // value and idle.
    section = sustain;
    set_next_section();
}

void AdsrLin::set_next_section() noexcept
{
    switch (section)
    {
        case idle:
            remaining = unlimited;
            break;
        case attack:
            section = decay;
            remaining = samples_for (decay_time, sample_rate);
            // Setting the exact peak drops the rounding error gathered over the ramp.
            value = 1.0;
            increment = (sustain_level - 1.0) / (double) remaining;
            break;
        case decay:
            section = sustain;
            remaining = samples_for (sustain_time, sample_rate);
            value = sustain_level;
            increment = sustain_time >= 1998.0f ? 0.0 : -sustain_level / (double) remaining;
            break;
        case sustain:
            // A sustain that has sloped down to zero has nothing left to release.
            if (std::abs (value) >= 1e-9)
            {
                section = release;
                remaining = samples_for (release_time, sample_rate);
                increment = -value / (double) remaining;
            }
            else
            {
                clear();
            }
            break;
        default:
            clear();
            break;
    }
}

void AdsrLin::clear() noexcept
{
    value = 0.0;
    increment = 0.0;
    remaining = unlimited;
    section = idle;
}

void AdsrLin::restart_attack_from_zero() noexcept
{
    if (section != idle && section != attack)
        return;
    value = 0.0;
    increment = 1.0 / (double) remaining;
}
} // namespace dsp
