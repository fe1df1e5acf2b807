/*
 * Moves a pitch along a decaying exponential whose distance to an asymptote just beyond 1 is kept
 * in delta. Setters recompute the coefficient and re-aim from the current progress, so a change
 * never makes the pitch jump, and advance consumes the sample count aimFrom prepared.
 */
#include "engine/voice/Glide.h"

#include <cmath>

bool Glide::hasEnded() const noexcept
{
    return from == to || std::abs (delta) <= threshold;
}

void Glide::aimFrom (float p) noexcept
{
    target = 1.0f;
    threshold = thresholdLevel;
    const float h = p - target;
    if (std::abs (h) <= 0.05f && std::abs (h) <= threshold)
    {
        overshoot = target;
        delta = 0.0f;
        remaining = coefficient >= 1.0f ? endless : 0;
        return;
    }
    // Aiming past 1 lets the curve cross it in finite time, exactly when delta has shrunk to the
    // threshold.
    overshoot = h > 0.0f ? target - threshold : target + threshold;
    delta = p - overshoot;
    if (coefficient >= 1.0f)
        remaining = endless;
    else if (delta == 0.0f)
        remaining = 0;
    else
    {
        // From progress 0 with threshold 0.01, delta is -1.01; a glide time of 1000 samples gives
        // ceil(1002.16) = 1003. A coefficient of 0 gives 0, so the next advance lands.
        const double samples = std::ceil (std::log ((double) threshold / std::abs ((double) delta))
                                          / std::log ((double) coefficient));
        remaining = samples < (double) INT32_MAX ? (int64_t) (int32_t) samples : (int64_t) INT32_MAX;
    }
}

void Glide::computeCoefficient() noexcept
{
    coefficient = time > 0.0f ? std::exp (std::log (thresholdLevel) / (time * sampleRate)) : 0.0f;
}

void Glide::setTime (float seconds) noexcept
{
    time = seconds;
    computeCoefficient();
    aimFrom (progress());
}

void Glide::setSampleRate (float rate) noexcept
{
    sampleRate = rate;
    computeCoefficient();
    aimFrom (progress());
}

void Glide::setThresholdLevel (float level) noexcept
{
    thresholdLevel = level;
    computeCoefficient();
    aimFrom (progress());
}

void Glide::retarget (float newPitch) noexcept
{
    // Must be read before the new target replaces the old one.
    from = pitch();
    to = newPitch;
    aimFrom (0.0f);
}

void Glide::advance (int64_t n) noexcept
{
    if (remaining > n)
    {
        remaining -= n;
        if (coefficient != 1.0f)
        {
            // coefficient^n by repeated squaring
            float factor = 1.0f, base = coefficient;
            // For n = 5 the factors are base^1 and base^4.
            for (auto e = (uint64_t) n; e != 0; e >>= 1)
            {
                if (e & 1u)
                    factor *= base;
                base *= base;
            }
            delta *= factor;
        }
        return;
    }
    delta = 1.0f - overshoot;
    remaining = 0;
}
