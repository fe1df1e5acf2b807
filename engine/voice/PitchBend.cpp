/*
 * Turns bend targets into a linear glide advanced per block and read as a fixed-point pitch.
 * setTarget publishes value then flag; advance consumes both.
 */
#include "engine/voice/PitchBend.h"

#include "engine/parameters/PendingFlag.h"

#include <cmath>

void PitchBend::setTarget (float semitones) noexcept
{
    requested.store (semitones, std::memory_order_relaxed);
    pending.store (true, std::memory_order_release);
}

void PitchBend::setSampleRate (float newRate) noexcept
{
    rate *= (double) sampleRate / (double) newRate;
    sampleRate = newRate;
}

void PitchBend::advance (int n) noexcept
{
    if (takePending (pending))
    {
        target = requested.load (std::memory_order_relaxed);
        // At 44100 Hz the glide takes 882 samples, so 0 to 2 semitones moves 2/882 per sample.
        rate = ((double) target - (double) (float) current) / ((double) time * sampleRate);
    }
    if (rate == 0.0)
        return;
    current += n * rate;
    // The product turns non-negative on reaching or passing the target in either direction.
    if ((current - target) * rate >= 0.0)
    {
        current = target;
        rate = 0.0;
    }
}

int32_t PitchBend::pitch() const noexcept
{
    return (int32_t) std::floor ((double) ((float) current * 5461.0f) + 0.5);
}
