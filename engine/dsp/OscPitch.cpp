/*
 * Converts half the sample rate to a rounded 16.16 octave pitch.
 */
#include "engine/dsp/OscPitch.h"

#include <cmath>

namespace dsp::osc_pitch
{
int32_t compute_max_pitch (float sample_rate, float ref_freq)
{
    const float half_rate = 0.5f * sample_rate;
    // 5.75 octaves is 69 semitones, placing ref_freq at MIDI note 69.
    const auto octaves = static_cast<float> (std::log2 (static_cast<double> (half_rate) * (1.0 / ref_freq)) + 5.75);
    const float scaled = octaves * static_cast<float> (one_octave);
    return static_cast<int32_t> (std::floor (static_cast<double> (scaled) + 0.5));
}

} // namespace dsp::osc_pitch
