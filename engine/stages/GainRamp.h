#pragma once

#include <algorithm>
#include <utility>

// A linear gain ramp advanced per block: a full change of 1 takes the ramp time, smaller
// changes proportionally less; it stops at its target.
class GainRamp
{
public:
    void setRate (double rate) noexcept { sampleRate = rate; }

    void setTarget (float value) noexcept
    {
        target = value;
        step = rampTime > 0.0 ? 1.0 / (rampTime * sampleRate) : 0.0;
        if (step == 0.0)
            current = target;
    }

    // The values at the start and the end of a block of n samples.
    std::pair<float, float> advance (int n) noexcept
    {
        const auto start = (float) current;
        const double distance = step * n;
        if (current < target)
            current = std::min (current + distance, (double) target);
        else
            current = std::max (current - distance, (double) target);
        if (current == target)
            step = 0.0;
        return { start, (float) current };
    }

    float getCurrent() const noexcept { return (float) current; }
    float getTarget() const noexcept { return target; }

    void snap() noexcept
    {
        current = target;
        step = 0.0;
    }


private:
    static constexpr double rampTime = 0.005;
    double sampleRate = 44100.0;
    float target = 0.0f;
    double current = 0.0;
    double step = 0.0;
};
