/*
 * Finishes a voice's recorded sub-blocks: it blends the filter outputs, applies the high-pass and
 * multiplies by the amplifier gains. A block starts with beginBlock and is filled by addStep; then
 * its filter paths run, and renderStep is called once per step in the recorded order. High-pass
 * changes are queued with the step they precede, so they act at the same place in the signal
 * although rendering comes later. The records live in vectors sized at construction, with counters
 * for the used part.
 */
#include "engine/stages/MixerOutput.h"

#include <algorithm>
#include <limits>

namespace
{
// The end value belongs to i = n: 0 to 1 over 4 samples gives 0, 0.25, 0.5, 0.75, and the next
// ramp can start from 1.
float ramped (float start, float end, int i, int n) noexcept { return start + (float) i * ((end - start) / (float) n); }

const dsp::BiquadPrototype highPassPrototype = dsp::BiquadPrototype::highpass (0.70710677);
} // namespace

MixerOutput::MixerOutput (dsp::IFilter2PoleType1& twoPoleFilter)
    : twoPole (capacity, twoPoleFilter), envelope ((size_t) capacity), steps ((size_t) capacity),
      highPassChanges (2 * (size_t) capacity + 8)
{
}

void MixerOutput::setSampleRate (float fs)
{
    // The two-pole filter belongs to the owner, which sets its rate itself.
    fourPole.get().set_sample_rate (fs);
    ladder.get().set_sample_rate (fs);
}

void MixerOutput::beginBlock() noexcept
{
    // Nothing of the last block waits any more: what it left applies now.
    applyHighPassChanges (std::numeric_limits<int>::max());
    numHighPassChanges = appliedHighPassChanges = 0;
    numSteps = nextStep = 0;
    fourPole.begin();
    ladder.begin();
    twoPole.begin();
}

void MixerOutput::addStep (const Step& step) noexcept
{
    // There is no bounds check: the vector suffices while each step has at least one sample and
    // the block keeps to capacity samples.
    steps[numSteps++] = step;
}

void MixerOutput::setHighPass (float cutoff, float sampleRate, float historyScale) noexcept
{
    if (numHighPassChanges == highPassChanges.size())
    {
        // Unreachable in practice (a few changes per sub-block): the latest design counts.
        auto& last = highPassChanges[numHighPassChanges - 1];
        last.cutoff = cutoff;
        last.sampleRate = sampleRate;
        last.historyScale *= historyScale;
        return;
    }
    highPassChanges[numHighPassChanges++] = { (int) numSteps, false, cutoff, sampleRate, historyScale };
}

void MixerOutput::clearHighPass() noexcept
{
    if (numHighPassChanges == highPassChanges.size())
    {
        highPassChanges[numHighPassChanges - 1].clear = true;
        return;
    }
    highPassChanges[numHighPassChanges++] = { (int) numSteps, true, 0.0f, 0.0f, 1.0f };
}

void MixerOutput::applyHighPassChanges (int upToStep) noexcept
{
    for (; appliedHighPassChanges < numHighPassChanges; ++appliedHighPassChanges)
    {
        const auto& change = highPassChanges[appliedHighPassChanges];
        // Changes are queued in rising step order, so the first later one ends the scan and stays
        // pending. With changes at steps 0 and 2, rendering step 1 stops at the second.
        if (change.step > upToStep)
            return;
        if (change.clear)
        {
            highPassFilter.clear_buffers();
            continue;
        }
        if (change.historyScale != 1.0f)
            highPassFilter.scale_output_history (change.historyScale);
        highPassFilter.set_design (highPassPrototype, change.cutoff, change.sampleRate);
    }
}

void MixerOutput::finishPaths() noexcept
{
    fourPole.finish();
    ladder.finish();
    twoPole.finish();
}

void MixerOutput::runPathsAlone() noexcept
{
    fourPole.runAlone();
    ladder.runAlone();
    twoPole.runAlone();
}

const float* MixerOutput::source (const Step& s, int slot) noexcept
{
    const auto& from = s.sources[(size_t) slot];
    switch (from.path)
    {
        case Path::ladder: return ladder.output (from.offset);
        case Path::twoPole: return twoPole.output (from.offset);
        case Path::fourPole: break;
    }
    return fourPole.output (from.offset);
}

bool MixerOutput::renderStep (float* out) noexcept
{
    const int index = (int) nextStep;
    const Step& s = steps[nextStep++];
    const int n = s.n;
    applyHighPassChanges (index);

    if (s.fading)
    {
        const float* first = source (s, 0);
        const float* second = source (s, 1);
        for (int i = 0; i < n; ++i)
        {
            // Using i + 1 makes the last sample land on fadeEnd, unlike the gain ramps.
            const float x = ramped (s.fadeStart, s.fadeEnd, i + 1, n);
            out[i] = first[i] + (second[i] - first[i]) * x;
        }
    }
    else
    {
        std::copy_n (source (s, 0), n, out);
    }
    highPassFilter.process_block (out, n);
    amplify (s, out);

    // Any infinity or NaN turns the sum into NaN.
    float probe = 0.0f;
    // The test needs strict floating-point rules: a compiler allowed to fold x * 0 to 0 would
    // remove it.
    for (int i = 0; i < n; ++i)
        probe += out[i] * 0.0f;
    if (probe == 0.0f)
        return true;
    std::fill (out, out + n, 0.0f);
    highPassFilter.clear_buffers();
    fourPole.get().clear_buffers();
    ladder.get().clear_buffers();
    twoPole.get().clear_buffers();
    return false;
}

void MixerOutput::amplify (const Step& s, float* out) const noexcept
{
    const int n = s.n;
    if (s.envelope)
    {
        // With envelope 0.5, depth 0.8 and gain 0.1 the factor is 0.5 * 0.8 + 0.1 = 0.5; the gain
        // is what remains when the envelope is at 0.
        const float* e = envelope.data() + s.position;
        for (int i = 0; i < n; ++i)
            out[i] *= e[i] * ramped (s.depthStart, s.depthEnd, i, n) + ramped (s.gainStart, s.gainEnd, i, n);
    }
    else
    {
        for (int i = 0; i < n; ++i)
            out[i] *= ramped (s.gainStart, s.gainEnd, i, n);
    }
    if (s.velocity)
        for (int i = 0; i < n; ++i)
            out[i] *= ramped (s.velocityStart, s.velocityEnd, i, n);
}
