/*
 * Filters a channel in place through a shelf whose gain and corner glide to targets set from other
 * threads. A setter stores its target and raises a flag; updateCoeffs takes one glide step and
 * rebuilds the direction's coefficients, which both channels share. process does this per sample
 * until the glide ends, then finishes the block on fixed coefficients. prepareToPlay must come
 * first, since it sets the ramp length and replaces the constructor's pass-through coefficients.
 */
#include "engine/dsp/PreEmphasis.h"

#include <cmath>

KV_PreEmphasis::SmoothedValue::SmoothedValue(float initial) noexcept
    : target(initial), current(initial), lastTarget(initial)
{
}

void KV_PreEmphasis::SmoothedValue::setTarget(float value) noexcept
{
    if (value != target.load())
    {
        // Target first, then the flag: a step that sees the flag reads this value or a newer one.
        target.store(value);
        changed.store(true);
    }
}

void KV_PreEmphasis::SmoothedValue::prepare(float sampleRate) noexcept
{
    // At 48 kHz 4.8 rounds down to 4 steps; below 10 kHz the count is 0 and step jumps straight to
    // the target.
    rampSteps = (int) std::floor(rampTime * sampleRate);
    current = lastTarget = target.load();
    remaining = 0;
    // Raised even without a new target, so that the updateCoeffs calls in prepareToPlay do not
    // return early and the coefficients fit the new rate.
    changed.store(true);
}

float KV_PreEmphasis::SmoothedValue::step() noexcept
{
    if (changed.exchange(false))
    {
        const float t = target.load();
        if (t != lastTarget)
        {
            lastTarget = t;
            // A target that changes mid-glide starts a full new ramp from the current value.
            remaining = rampSteps;
            if (rampSteps <= 0)
                current = t;
            else
                increment = (t - current) / (float) rampSteps;
        }
    }

    if (remaining <= 0)
        return lastTarget;
    // The last step lands on the target itself, so rounding in the increments leaves no residue.
    if (remaining-- == 1)
        return current = lastTarget;
    return current += increment;
}

KV_PreEmphasis::KV_PreEmphasis(FilterType type)
    : preCoefficients(new Coefficients(1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f)),
      postCoefficients(new Coefficients(1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f)),
      filterType(type)
{
}

void KV_PreEmphasis::prepareToPlay(float rate, int)
{
    sampleRate = rate;
    for (auto* f : { &preSections[0], &preSections[1], &postSections[0], &postSections[1] })
        f->reset();
    for (auto* v : { &preGain, &postGain, &preFrequency, &postFrequency })
        v->prepare(rate);
    updateCoeffs(0);
    updateCoeffs(1);
}

void KV_PreEmphasis::updateCoeffs(int direction) noexcept
{
    auto& gain = direction == 0 ? preGain : postGain;
    auto& frequency = direction == 0 ? preFrequency : postFrequency;
    if (! gain.needsStep() && ! frequency.needsStep())
        return;

    const float g = gain.step();
    const float fr = frequency.step();
    float G;
    // The post direction negates its gain: 6 dB gives a factor of about 2.0 in pre and 0.5 in
    // post.
    if (direction == 0)
        G = g <= -100.0f ? 0.0f : std::pow(10.0f, g / 20.0f);
    else
        G = g >= 100.0f ? 0.0f : std::pow(10.0f, -g / 20.0f);

    using Maker = juce::dsp::IIR::ArrayCoefficients<float>;
    auto& target = direction == 0 ? *preCoefficients : *postCoefficients;
    if (filterType == lowShelf)
        target = Maker::makeLowShelf(sampleRate, fr, Q, G);
    else
        target = Maker::makeHighShelf(sampleRate, fr, Q, G);
}

bool KV_PreEmphasis::isGliding(int direction) const noexcept
{
    return direction == 0 ? preGain.needsStep() || preFrequency.needsStep()
                          : postGain.needsStep() || postFrequency.needsStep();
}

const float* KV_PreEmphasis::coefficientsOf(int direction) const noexcept
{
    return (direction == 0 ? preCoefficients : postCoefficients)->getRawCoefficients();
}

TdfSection& KV_PreEmphasis::sectionOf(int direction, int channel) noexcept
{
    return (direction == 0 ? preSections : postSections)[channel];
}

void KV_PreEmphasis::process(TdfSection& section, int direction, float* samples, int count) noexcept
{
    // Per-sample coefficient updates only while a value glides; otherwise one block pass,
    // whose end flushes tiny states.
    int i = 0;
    for (; i < count && isGliding(direction); ++i)
    {
        updateCoeffs(direction);
        samples[i] = section.stepSecondOrder(coefficientsOf(direction), samples[i]);
    }
    if (i < count)
    {
        // Fetched once, as nothing rewrites the coefficients in this loop; a target set meanwhile
        // waits for the next block.
        const float* c = coefficientsOf(direction);
        for (; i < count; ++i)
            samples[i] = section.stepSecondOrder(c, samples[i]);
        section.flush();
    }
}

void KV_PreEmphasis::processPreReplacing(float* samples, int channel, int count) noexcept
{
    process(preSections[channel], 0, samples, count);
}

void KV_PreEmphasis::processPostReplacing(float* samples, int channel, int count) noexcept
{
    process(postSections[channel], 1, samples, count);
}
