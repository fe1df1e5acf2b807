#include "engine/dsp/SwitchCrossfade.h"

#include <algorithm>

float SwitchCrossfade::stepFor(double rate) const noexcept
{
    return (float) (1.0 / std::max(rate * fadeTime, 1.0));
}

void SwitchCrossfade::setSampleRate(double rate) noexcept
{
    const float oldStep = step;
    sampleRate = rate;
    step = stepFor(rate);
    if (step != 0.0f)
    {
        increment *= (double) oldStep / (double) step;
    }
    else
    {
        position = target;
        increment = 0.0;
    }
}

void SwitchCrossfade::setTarget(float newTarget) noexcept
{
    target = newTarget;
    if (step != 0.0f)
    {
        const double magnitude = 1.0 / ((double) step * referenceRate);
        increment = position < target ? magnitude : -magnitude;
        if (position == target)
            increment = 0.0;
    }
    else
    {
        position = target;
        increment = 0.0;
    }
}

double SwitchCrossfade::advance(long samples) noexcept
{
    if (increment != 0.0)
    {
        position += increment * (double) samples;
        if ((position - target) * increment >= 0.0)
        {
            position = target;
            increment = 0.0;
        }
    }
    return position;
}
