#include "engine/dsp/DistortionCore.h"

#include <algorithm>
#include <cmath>

void KV_OversamplingFilter::prepare(float oversampledRate) noexcept
{
    const double w = (juce::MathConstants<double>::pi / 2.0) / oversampledRate;
    const double k = (double) (float) (2.0 * std::sin(corner * w));

    // One section step {L += k B; H = in - L - B; B += k H} is the linear map
    // (L, B) -> A (L, B) + (0, k) in; two steps with the same input are A^2 and (A + 1)(0, k).
    const double a00 = 1.0, a01 = k, a10 = -k, a11 = 1.0 - k - k * k;
    m00 = (float) (a00 * a00 + a01 * a10);
    m01 = (float) (a00 * a01 + a01 * a11);
    m10 = (float) (a10 * a00 + a11 * a10);
    m11 = (float) (a10 * a01 + a11 * a11);
    n0 = (float) (a01 * k);
    n1 = (float) ((a11 + 1.0) * k);
    reset();
}

void KV_OversamplingFilter::reset() noexcept
{
    state = {};
}

float KV_OversamplingFilter::step(float x, State& s) const noexcept
{
    for (size_t k = 0; k < 4; ++k)
    {
        float& l = s.low[k];
        float& b = s.band[k];
        const float nextLow = m00 * l + m01 * b + n0 * x;
        b = m10 * l + m11 * b + n1 * x;
        x = l = nextLow;
    }
    return x;
}

void KV_OversamplingFilter::process(float* samples, int count) noexcept
{
    State s = state;
    for (int i = 0; i < count; ++i)
        samples[i] = step(samples[i], s);
    state = s;
}

void KV_OversamplingFilter::processPair(KV_OversamplingFilter& first, float* a, KV_OversamplingFilter& second,
                                        float* b, int count) noexcept
{
    State s = first.state, t = second.state;
    for (int i = 0; i < count; ++i)
    {
        a[i] = first.step(a[i], s);
        b[i] = second.step(b[i], t);
    }
    first.state = s;
    second.state = t;
}

DistortionCore::DistortionCore()
    : toneCoefficients(new Coefficients(1.0f, 0.0f, 1.0f, 0.0f))
{
    prepare(sampleRate);
}

void DistortionCore::prepare(float rate)
{
    driveIncrement *= (double) sampleRate / (double) rate;
    sampleRate = rate;

    lowShelves.prepareToPlay(rate, 0);
    lowShelves.setPreFrequency(100.0f);
    lowShelves.setPostFrequency(300.0f);
    lowShelves.setPreGain(6.0f);
    lowShelves.setPostGain(7.5f);
    highShelves.prepareToPlay(rate, 0);

    // The tone corner depends on the rate, so a new rate recomputes it.
    updateToneFilter();
    for (auto& section : toneSections)
        section.reset();

    for (size_t c = 0; c < 2; ++c)
    {
        upFilters[c].prepare(rate * (float) factor);
        downFilters[c].prepare(rate * (float) factor);
        shapers[c].reset();
        oversampled[c].fill(0.0f);
    }
}

void DistortionCore::setDrive(float value) noexcept
{
    driveTarget = 0.2f * value;
    driveIncrement = 1.0 / (driveRampTime * (double) sampleRate);
}

void DistortionCore::setTone(float value) noexcept
{
    const float a = 0.056f * value;
    const float preFrequency = 1000.0f + 4000.0f * a;
    const float preGain = 18.0f + 12.0f * a;
    highShelves.setPreFrequency(preFrequency);
    highShelves.setPostFrequency(preFrequency + 200.0f);
    highShelves.setPreGain(preGain);
    highShelves.setPostGain(preGain + 1.5f);
    toneAmount = a;
    updateToneFilter();
}

void DistortionCore::updateToneFilter() noexcept
{
    const float corner = toneAmount <= 0.5f ? 150.0f + 39700.0f * toneAmount : 20000.0f;
    *toneCoefficients = juce::dsp::IIR::ArrayCoefficients<float>::makeFirstOrderLowPass(sampleRate, corner);
}

DistortionCore::DriveSpan DistortionCore::advanceDrive(int n) noexcept
{
    DriveSpan span { (float) driveValue, 0.0f };
    if (driveIncrement != 0.0)
    {
        const double step = driveIncrement * n;
        const double target = driveTarget;
        if (std::abs(target - driveValue) <= step)
        {
            driveValue = target;
            driveIncrement = 0.0;
        }
        else
        {
            driveValue += driveValue < target ? step : -step;
        }
    }
    span.end = (float) driveValue;
    return span;
}

void DistortionCore::process(float* const* channels, int numChannels, int n, DriveSpan drive,
                             bool switchedOn) noexcept
{
    n = std::min(n, maxBlock);
    const int count = n * factor;
    const float start = switchedOn ? 0.0f : drive.start;
    const float step = (drive.end - start) / (float) count;
    for (int i = 0; i < count; ++i)
        driveRamp[(size_t) i] = start + (float) i * step;

    numChannels = std::min(numChannels, 2);
    for (int c = 0; c < numChannels; ++c)
    {
        float* x = oversampled[(size_t) c].data();
        std::fill(x, x + count, 0.0f);
        for (int i = 0; i < n; ++i)
            x[factor * i] = (float) factor * channels[c][i];
    }
    resample(upFilters, numChannels, count);
    emphasise(0, numChannels, count);
    for (int c = 0; c < numChannels; ++c)
    {
        float* x = oversampled[(size_t) c].data();
        for (int i = 0; i < count; ++i)
            x[i] = (59.0f * driveRamp[(size_t) i] + 1.0f) * x[i] * 0.4f;
        shapers[(size_t) c].process_block(x, count);
    }
    emphasise(1, numChannels, count);
    resample(downFilters, numChannels, count);
    for (int c = 0; c < numChannels; ++c)
        for (int i = 0; i < n; ++i)
            channels[c][i] = oversampled[(size_t) c][(size_t) (factor * i)];

    if (switchedOn)
    {
        const int fade = std::min(n, fadeInLength);
        for (int c = 0; c < numChannels; ++c)
            for (int i = 0; i < fade; ++i)
                channels[c][i] *= (float) i / (float) fade;
    }
}

void DistortionCore::emphasise(int direction, int numChannels, int count) noexcept
{
    const bool post = direction == 1;
    const float* tone = toneCoefficients->getRawCoefficients();
    if (! lowShelves.isSteady() || ! highShelves.isSteady())
    {
        for (int c = 0; c < numChannels; ++c)
        {
            float* x = oversampled[(size_t) c].data();
            if (post)
            {
                lowShelves.processPostReplacing(x, c, count);
                highShelves.processPostReplacing(x, c, count);
                auto& section = toneSections[(size_t) c];
                for (int i = 0; i < count; ++i)
                    x[i] = section.stepFirstOrder(tone, x[i]);
                section.flush();
            }
            else
            {
                lowShelves.processPreReplacing(x, c, count);
                highShelves.processPreReplacing(x, c, count);
            }
        }
        return;
    }

    if (numChannels == 2)
        emphasiseSteadily<2>(direction, count);
    else
        emphasiseSteadily<1>(direction, count);
}

template <int numChannels>
void DistortionCore::emphasiseSteadily(int direction, int count) noexcept
{
    // The same sections in the same order per channel, the recursions of all interleaved.
    const bool post = direction == 1;
    const float* toneDesign = toneCoefficients->getRawCoefficients();
    const float* lowDesign = lowShelves.coefficientsOf(direction);
    const float* highDesign = highShelves.coefficientsOf(direction);
    std::array<TdfSection, numChannels> lows, highs, tones;
    for (int c = 0; c < numChannels; ++c)
    {
        lows[(size_t) c] = lowShelves.sectionOf(direction, c);
        highs[(size_t) c] = highShelves.sectionOf(direction, c);
        tones[(size_t) c] = toneSections[(size_t) c];
    }
    for (int i = 0; i < count; ++i)
        for (size_t c = 0; c < (size_t) numChannels; ++c)
        {
            float& x = oversampled[c][(size_t) i];
            const float y = highs[c].stepSecondOrder(highDesign, lows[c].stepSecondOrder(lowDesign, x));
            x = post ? tones[c].stepFirstOrder(toneDesign, y) : y;
        }
    for (int c = 0; c < numChannels; ++c)
    {
        for (auto* section : { &lows[(size_t) c], &highs[(size_t) c], &tones[(size_t) c] })
            section->flush();
        lowShelves.sectionOf(direction, c) = lows[(size_t) c];
        highShelves.sectionOf(direction, c) = highs[(size_t) c];
        if (post)
            toneSections[(size_t) c] = tones[(size_t) c];
    }
}

void DistortionCore::resample(std::array<KV_OversamplingFilter, 2>& filters, int numChannels, int count) noexcept
{
    if (numChannels == 2)
        KV_OversamplingFilter::processPair(filters[0], oversampled[0].data(), filters[1], oversampled[1].data(), count);
    else
        filters[0].process(oversampled[0].data(), count);
}
