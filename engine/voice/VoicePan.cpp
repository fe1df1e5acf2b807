#include "engine/voice/VoicePan.h"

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

void VoicePan::render (const float* mono, float* left, float* right, int n, float spread) noexcept
{
    target = clampedTarget (spread);
    const double start = current;
    rate = 1.0 / ((double) glideTime * sampleRate);

    const double distance = rate * n;
    current = current < target ? std::min (current + distance, (double) target)
                               : std::max (current - distance, (double) target);
    if (current == (double) target)
        rate = 0.0;
    const double end = current;

    const auto startPan = (float) start;
    if (start == end)
    {
        const float gl = 1.0f - startPan, gr = 1.0f + startPan;
        for (int i = 0; i < n; ++i)
        {
            left[i] = mono[i] * gl;
            right[i] = mono[i] * gr;
        }
        return;
    }
    const float step = (float) (end - start) / (float) n;
    for (int i = 0; i < n; ++i)
    {
        const float pan = startPan + (float) i * step;
        left[i] = mono[i] * (1.0f - pan);
        right[i] = mono[i] * (1.0f + pan);
    }
}
