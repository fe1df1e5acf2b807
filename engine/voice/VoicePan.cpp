/*
 * Glides a pan position linearly towards a target and weights mono samples with it. startNote sets
 * the target, and each advance moves the position by one block and returns the span that apply
 * needs for the same samples.
 */
#include "engine/voice/VoicePan.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>

void VoicePan::setSampleRate (float newRate) noexcept
{
    // A glide in progress keeps its duration.
    rate = rate * sampleRate / newRate;
    sampleRate = newRate;
}

float VoicePan::clampedTarget (float spread) const noexcept
{
    return std::clamp (position * spread, -1.0f, 1.0f);
}

void VoicePan::startNote (float notePosition, float spread, bool fresh) noexcept
{
    position = notePosition;
    target = clampedTarget (spread);
    if (fresh || glideTime == 0.0f)
    {
        current = target;
        rate = 0.0;
        return;
    }
    rate = 1.0 / ((double) glideTime * sampleRate);
}

void VoicePan::snap() noexcept
{
    current = target;
    rate = 0.0;
}

VoicePan::Span VoicePan::advance (int n, float spread) noexcept
{
    target = clampedTarget (spread);
    const double start = current;
    // At 44100 Hz and 0.01 s this is 1/441 per sample, so a block of 64 moves by about 0.145.
    rate = 1.0 / ((double) glideTime * sampleRate);

    const double distance = rate * n;
    // Limiting to the target prevents overshoot and makes the exact comparison below reliable.
    current = current < target ? std::min (current + distance, (double) target)
                               : std::max (current - distance, (double) target);
    if (current == (double) target)
        rate = 0.0;
    const double end = current;

    if (start == end)
        return { (float) start, 0.0f, true };
    // The last sample stops one step short of end, where the next span begins. With n at zero
    // nothing moves, so the steady return above avoids the division.
    return { (float) start, (float) (end - start) / (float) n, false };
}

void VoicePan::apply (const Span& span, const float* mono, float* left, float* right, int n) noexcept
{
    if (span.steady)
    {
        juce::FloatVectorOperations::multiply (left, mono, 1.0f - span.start, n);
        juce::FloatVectorOperations::multiply (right, mono, 1.0f + span.start, n);
        return;
    }
    for (int i = 0; i < n; ++i)
    {
        const float pan = span.start + (float) i * span.step;
        left[i] = mono[i] * (1.0f - pan);
        right[i] = mono[i] * (1.0f + pan);
    }
}
