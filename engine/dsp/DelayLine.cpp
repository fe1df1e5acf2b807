/*
 * Runs an echo through a power-of-two ring in chunks of at most 128 samples. Each chunk goes
 * through begin_block, which picks the delay and the transition, then read_block, which reads the
 * echo, then finish_block, which writes input plus feedback to the ring and mixes the echo into
 * the output. The count given to read_block must not exceed what begin_block returned. The
 * transition position, write position and count of fresh samples carry over from chunk to chunk.
 */
#include "engine/dsp/DelayLine.h"

#include <algorithm>
#include <cmath>

namespace dsp
{
void DelayLineData::update_buffer_size()
{
    if (sampleRate <= 0.0f || maximumTime <= 0.0f)
        return;

    // One second at 48000 with 128 extra gives longest = 48127 and a ring of 65536. The power of
    // two lets a mask wrap any index, negative ones included.
    const long longest = extra + (long) std::ceil(maximumTime * sampleRate) - 1;
    size = 1;
    while (size <= longest)
        size <<= 1;

    storage.assign((size_t) size, 0.0f);
    ring = storage.data();
    mask = size - 1;
}

void DelayGainRamp::setTarget(float newTarget) noexcept
{
    goal = newTarget;
    increment = ((double) newTarget - current) / rampLength;
}

void DelayGainRamp::jumpToTarget() noexcept
{
    current = goal;
    increment = 0.0;
}

void DelayGainRamp::advance(long samples) noexcept
{
    if (increment == 0.0)
        return;

    current += (double) samples * increment;
    // The product is non-negative once the target is reached or passed, whether the ramp rises or
    // falls, so the gain never overshoots.
    if ((current - goal) * increment >= 0.0)
        jumpToTarget();
}
} // namespace dsp

DelayLine::DelayLine()
{
    feedback.setTarget(0.5f);
    feedback.jumpToTarget();
}

void DelayLine::prepare(float rate, float maximumTimeSeconds)
{
    sampleRate = rate;
    data.sampleRate = rate;
    data.maximumTime = maximumTimeSeconds;
    data.update_buffer_size();
    maximumDelay = (long) std::ceil(maximumTimeSeconds * rate);
    clear();
}

void DelayLine::Reader::start(double position, double speed) noexcept
{
    // Rounding down keeps the fraction non-negative for positions before the ring's start: -100.25
    // becomes index -101 and fraction 0.75. The cap keeps the conversion within 32 bits.
    const double whole = std::floor(position);
    index = (long) whole;
    fraction = (uint32_t) std::min((position - whole) * 4294967296.0, 4294967295.0);

    // A glide can read backwards, so the speed is split the same way: -0.5 becomes a step of -1
    // plus 0.5.
    const double speedWhole = std::floor(speed);
    stepIndex = (long) speedWhole;
    stepFraction = (uint32_t) std::min((speed - speedWhole) * 4294967296.0, 4294967295.0);
}

void DelayLine::Reader::advance() noexcept
{
    const uint64_t sum = (uint64_t) fraction + stepFraction;
    fraction = (uint32_t) sum;
    index += stepIndex + (long) (sum >> 32);
}

template <bool CheckStale>
float DelayLine::tap(long index) const noexcept
{
    // The masked difference is the sample's age, 1 for the last one written. Anything older than
    // the fresh count predates the clear.
    if constexpr (CheckStale)
        if (((writePosition - index) & data.mask) > freshSamples)
            return 0.0f;
    return data.ring[index & data.mask];
}

template <bool CheckStale>
float DelayLine::interpolate(const Reader& r) const noexcept
{
    const float x0 = tap<CheckStale>(r.index);
    const float x1 = tap<CheckStale>(r.index + 1);
    return x0 + (x1 - x0) * r.weight() + 1e-20f;
}

long DelayLine::begin_block() noexcept
{
    // A new delay time is taken up only between transitions; one set during a glide or crossfade
    // waits until its 128 samples are done.
    if (transitionPosition == 0)
    {
        oldDelay = newDelay;
        oldSpeed = newSpeed;
        // Clamped to what the ring holds: a longer time would read a younger, stale echo.
        newDelay = std::clamp(delayTime * sampleRate, (float) shortestDelay, (float) maximumDelay);

        if (newDelay == oldDelay)
        {
            newSpeed = 1.0f;
            transitionMode = 0;
        }
        else
        {
            // Reading at speed f for 128 samples changes the delay by exactly the wanted amount:
            // 64 samples longer gives f = 0.5. The limit admits glides up to about 385 samples
            // longer or 129 shorter.
            const float f = 1.0f - (newDelay - oldDelay) / (float) chunkLength;
            if (std::abs(f) <= 2.01f)
            {
                transitionMode = 1;
                newSpeed = f;
            }
            else
            {
                transitionMode = 2;
                // Straight after a glide, both readers start with the glide's speed. d is how far
                // the delay drifts in 128 samples at that speed; a reader that would leave the
                // allowed range falls back to speed 1.
                const float d = (1.0f - oldSpeed) * (float) chunkLength;
                if (oldDelay + d < (float) shortestDelay || oldDelay + d > (float) maximumDelay)
                    oldSpeed = 1.0f;
                if (newDelay - d < (float) shortestDelay || newDelay - d > (float) maximumDelay)
                    newSpeed = 1.0f;
            }
        }
    }

    // The chunk ends at the transition's end or the ring's end, whichever is nearer, so
    // finish_block can write without wrapping.
    return std::min(chunkLength - transitionPosition, std::min(data.size - writePosition, chunkLength));
}

template <bool CheckStale>
void DelayLine::readChunk(float* out, long count) noexcept
{
    const double w = (double) writePosition;
    const double t = (double) transitionPosition;
    Reader reader;

    if (transitionMode == 0)
    {
        reader.start(w - newDelay, 1.0);
        for (long i = 0; i < count; ++i, reader.advance())
            out[i] = interpolate<CheckStale>(reader);
        return;
    }

    if (transitionMode == 1)
    {
        // The position is derived afresh from t for each chunk. At t = 128 the speed term equals
        // oldDelay - newDelay, so the glide ends exactly on the new delay.
        reader.start(w - oldDelay + t * (newSpeed - 1.0), newSpeed);
        for (long i = 0; i < count; ++i, reader.advance())
            out[i] = interpolate<CheckStale>(reader);
        return;
    }

    Reader fresh;
    reader.start(w - oldDelay + t * (oldSpeed - 1.0), oldSpeed);
    // The offset shrinks to zero at t = 128, so the incoming reader arrives at newDelay just as
    // its weight reaches 1.
    fresh.start(w - newDelay + (t - (double) chunkLength) * (newSpeed - 1.0), newSpeed);
    float c = (float) (t / (double) chunkLength);
    const float dc = 1.0f / (float) chunkLength;
    for (long i = 0; i < count; ++i, reader.advance(), fresh.advance(), c += dc)
    {
        const float o = interpolate<CheckStale>(reader);
        const float n = interpolate<CheckStale>(fresh);
        out[i] = o + (n - o) * c;
    }
}

void DelayLine::read_block(float* out, long count) noexcept
{
    // Once the whole ring has been rewritten nothing is stale, and the per-sample age test is
    // dropped.
    if (freshSamples < data.size)
        readChunk<true>(out, count);
    else
        readChunk<false>(out, count);

    if (transitionMode != 0)
    {
        transitionPosition += count;
        if (transitionPosition >= chunkLength)
            transitionPosition = 0;
    }
    blockCount = count;
}

void DelayLine::finish_block(float* io, const float* delayed) noexcept
{
    const long n = blockCount;
    if (n <= 0)
        return;

    // The dry input must reach the ring before the echo is added to io, or the wet signal would
    // feed back as well.
    float* ring = data.ring + writePosition;
    if (fadeInPending)
    {
        for (long i = 0; i < n; ++i)
            ring[i] = io[i] * (float) i / (float) n;
        fadeInPending = false;
    }
    else
    {
        std::copy(io, io + n, ring);
    }

    const auto rampedAdd = [n](float* dest, const float* source, dsp::DelayGainRamp& ramp) {
        const float start = (float) ramp.value();
        ramp.advance(n);
        const float step = ((float) ramp.value() - start) / (float) n;
        for (long i = 0; i < n; ++i)
            dest[i] += source[i] * (start + (float) i * step);
    };
    rampedAdd(ring, delayed, feedback);
    rampedAdd(io, delayed, wet);

    writePosition = (writePosition + n) & data.mask;
    freshSamples = std::min(freshSamples + n, data.size);
    blockCount = 0;
}

void DelayLine::skip_block(long n) noexcept
{
    feedback.advance(n);
    wet.advance(n);
}

void DelayLine::clear() noexcept
{
    // The ring is not zeroed; a fresh count of zero is what silences it.
    wet.jumpToTarget();
    feedback.jumpToTarget();
    transitionPosition = 0;
    oldDelay = newDelay;
    newSpeed = oldSpeed = 1.0f;
    transitionMode = 0;
    blockCount = 0;
    writePosition = 0;
    freshSamples = 0;
    fadeInPending = false;
}

void DelayLine::forgetContent() noexcept
{
    freshSamples = 0;
    fadeInPending = true;
}
