/*
 * Distorts up to two channels by oversampling, boosting with shelves, driving a soft clipper, and
 * then filtering and decimating back. The parameter setters set targets and coefficients;
 * advanceDrive yields the drive's start and end for a block, and process spreads that span over
 * the oversampled samples. Filtering happens twice per block, direction 0 before the clipper and
 * direction 1 after it. Each pass takes a sample-by-sample route while a shelf is gliding and a
 * vectorised route when both are steady. Both routes share the same filter states, so they can
 * alternate between blocks.
 */
#include "engine/dsp/DistortionCore.h"

#include "engine/dsp/StaggeredCascade.h"

#include <algorithm>
#include <cmath>

void KV_OversamplingFilter::prepare(float oversampledRate) noexcept
{
    // The section steps twice per sample, hence half the usual angle of pi times corner over rate.
    const double w = (juce::MathConstants<double>::pi / 2.0) / oversampledRate;
    const double k = (double) (float) (2.0 * std::sin(corner * w));

    // One section step {L += k B; H = in - L - B; B += k H} is the linear map
    // (L, B) -> A (L, B) + (0, k) in; two steps with the same input are A^2 and (A + 1)(0, k).
    const double a00 = 1.0, a01 = k, a10 = -k, a11 = 1.0 - k - k * k;
    // For k = 0.5 this gives m00 = 0.75, m01 = 0.625, m10 = -0.625, m11 = -0.1875, n0 = 0.25 and
    // n1 = 0.625. A constant input then settles at low = input and band = 0, so the filter has
    // unity gain at DC.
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
    low = {};
    band = {};
}

// The filter's four cascaded sections side by side in registers, one section to a lane. It is a
// working copy: the states return to the filter only through storeInto.
struct KV_OversamplingFilter::Lanes
{
    __m128 m00, m01, m10, m11, n0, n1;
    __m128 low, band;

    Lanes() = default;
    explicit Lanes(const KV_OversamplingFilter& f) noexcept
        : m00(_mm_set1_ps(f.m00)), m01(_mm_set1_ps(f.m01)), m10(_mm_set1_ps(f.m10)), m11(_mm_set1_ps(f.m11)),
          n0(_mm_set1_ps(f.n0)), n1(_mm_set1_ps(f.n1)), low(_mm_loadu_ps(f.low.data())),
          band(_mm_loadu_ps(f.band.data()))
    {
    }

    void storeInto(KV_OversamplingFilter& f) const noexcept
    {
        _mm_storeu_ps(f.low.data(), low);
        _mm_storeu_ps(f.band.data(), band);
    }

    __m128 step(__m128 in) noexcept
    {
        // The band update needs the old low value, so the new one waits in a temporary.
        const __m128 nextLow = _mm_add_ps(_mm_add_ps(_mm_mul_ps(m00, low), _mm_mul_ps(m01, band)), _mm_mul_ps(n0, in));
        band = _mm_add_ps(_mm_add_ps(_mm_mul_ps(m10, low), _mm_mul_ps(m11, band)), _mm_mul_ps(n1, in));
        low = nextLow;
        return low;
    }

    // Lanes outside the active mask get back their state from before the step, so a full-width
    // step leaves sections with no sample due untouched.
    void keepLanes(const Lanes& before, __m128 active) noexcept
    {
        low = dsp::staggered::select(active, low, before.low);
        band = dsp::staggered::select(active, band, before.band);
    }
};

namespace
{
using OversamplingStagger = dsp::staggered::Stagger<KV_OversamplingFilter::Lanes, 4>;
}

void KV_OversamplingFilter::process(float* samples, int count) noexcept
{
    std::array<OversamplingStagger, 1> cascade { { { Lanes(*this) } } };
    dsp::staggered::run(cascade, { samples }, count);
    cascade[0].sections.storeInto(*this);
}

void KV_OversamplingFilter::processPair(KV_OversamplingFilter& first, float* a, KV_OversamplingFilter& second,
                                        float* b, int count) noexcept
{
    // Each filter keeps its own coefficients and states; the pair merely shares one run. The two
    // filters must be distinct, or the second store would overwrite the first.
    std::array<OversamplingStagger, 2> cascades { { { Lanes(first) }, { Lanes(second) } } };
    dsp::staggered::run(cascades, { a, b }, count);
    cascades[0].sections.storeInto(first);
    cascades[1].sections.storeInto(second);
}

DistortionCore::DistortionCore()
    : toneCoefficients(new Coefficients(1.0f, 0.0f, 1.0f, 0.0f))
{
    // The placeholder coefficients pass the signal through until this call computes the real ones.
    // The object has to exist first, because updateToneFilter assigns into it.
    prepare(sampleRate);
}

void DistortionCore::prepare(float rate)
{
    // Rescales a drive glide under way so that it keeps its duration in seconds: going from 48000
    // to 96000 halves the increment. This must happen before sampleRate is overwritten.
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
    // The increment is an unsigned size per sample; advanceDrive picks the direction. The speed is
    // fixed rather than the duration, so a drive change of 0.5 takes half of driveRampTime and a
    // change of 1 takes all of it.
    driveIncrement = 1.0 / (driveRampTime * (double) sampleRate);
}

void DistortionCore::setTone(float value) noexcept
{
    // A value of 10 gives a = 0.56: pre shelf at 3240 with gain 24.72, post shelf at 3440 with
    // gain 26.22. The post shelf stays 200 above the pre shelf in frequency and 1.5 above it in
    // gain.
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
    // The two branches meet at 0.5, where 150 + 19850 = 20000, so the corner does not jump there.
    const float corner = toneAmount <= 0.5f ? 150.0f + 39700.0f * toneAmount : 20000.0f;
    *toneCoefficients = juce::dsp::IIR::ArrayCoefficients<float>::makeFirstOrderLowPass(sampleRate, corner);
}

// Moves the drive on by n samples and returns its values before and after, for process to
// interpolate between.
DistortionCore::DriveSpan DistortionCore::advanceDrive(int n) noexcept
{
    DriveSpan span { (float) driveValue, 0.0f };
    if (driveIncrement != 0.0)
    {
        const double step = driveIncrement * n;
        const double target = driveTarget;
        // When the step covers the remaining distance, the drive lands exactly on its target and
        // the zero increment ends the glide.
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
    // Samples beyond maxBlock are left unprocessed, so longer blocks have to be split by the
    // caller.
    n = std::min(n, maxBlock);
    const int count = n * factor;
    // After switching on, the drive climbs from zero instead of from its last value. The ramp
    // stops one step short of drive.end, which is where the next block's span starts.
    const float start = switchedOn ? 0.0f : drive.start;
    const float step = (drive.end - start) / (float) count;
    for (int i = 0; i < count; ++i)
        driveRamp[(size_t) i] = start + (float) i * step;

    numChannels = std::min(numChannels, 2);
    for (int c = 0; c < numChannels; ++c)
    {
        // Each input sample is followed by factor - 1 zeros. That divides the average level by
        // factor, so the input is scaled up by the same amount before the low-pass smooths out the
        // gaps.
        float* x = oversampled[(size_t) c].data();
        std::fill(x, x + count, 0.0f);
        for (int i = 0; i < n; ++i)
            x[factor * i] = (float) factor * channels[c][i];
    }
    filter(0, numChannels, count);
    for (int c = 0; c < numChannels; ++c)
    {
        float* x = oversampled[(size_t) c].data();
        // The gain runs from 0.4 at drive 0 to 24 at drive 1, that is (59 + 1) x 0.4.
        for (int i = 0; i < count; ++i)
            x[i] = (59.0f * driveRamp[(size_t) i] + 1.0f) * x[i] * 0.4f;
        shapers[(size_t) c].process_block(x, count);
    }
    // The low-pass at the end of this pass must come before the decimation below, or content above
    // the lower rate's range would fold back.
    filter(1, numChannels, count);
    for (int c = 0; c < numChannels; ++c)
        for (int i = 0; i < n; ++i)
            channels[c][i] = oversampled[(size_t) c][(size_t) (factor * i)];

    if (switchedOn)
    {
        // The fade finishes within this block even when the block is shorter than fadeInLength,
        // and its first sample is exactly zero.
        const int fade = std::min(n, fadeInLength);
        for (int c = 0; c < numChannels; ++c)
            for (int i = 0; i < fade; ++i)
                channels[c][i] *= (float) i / (float) fade;
    }
}

// The steady route reads the shelf coefficients once for the whole block, so it is valid only when
// neither shelf is gliding.
void DistortionCore::filter(int direction, int numChannels, int count) noexcept
{
    if (! lowShelves.isSteady() || ! highShelves.isSteady())
        filterGliding(direction, numChannels, count);
    else if (numChannels == 2)
        filterSteadily<2>(direction, count);
    else
        filterSteadily<1>(direction, count);
}

void DistortionCore::filterGliding(int direction, int numChannels, int count) noexcept
{
    auto resample = [&](std::array<KV_OversamplingFilter, 2>& filters)
    {
        if (numChannels == 2)
            KV_OversamplingFilter::processPair(filters[0], oversampled[0].data(), filters[1], oversampled[1].data(),
                                               count);
        else
            filters[0].process(oversampled[0].data(), count);
    };

    // The low-pass comes first on the way up and last on the way down, so the shelves and the tone
    // filter work at the oversampled rate in both directions.
    if (direction == 0)
        resample(upFilters);
    const float* tone = toneCoefficients->getRawCoefficients();
    for (int c = 0; c < numChannels; ++c)
    {
        float* x = oversampled[(size_t) c].data();
        if (direction == 0)
        {
            lowShelves.processPreReplacing(x, c, count);
            highShelves.processPreReplacing(x, c, count);
        }
        else
        {
            lowShelves.processPostReplacing(x, c, count);
            highShelves.processPostReplacing(x, c, count);
            auto& section = toneSections[(size_t) c];
            for (int i = 0; i < count; ++i)
                x[i] = section.stepFirstOrder(tone, x[i]);
            section.flush();
        }
    }
    if (direction == 1)
        resample(downFilters);
}

// Low shelf, high shelf and tone filter in one register, so that a single step advances all of
// them. The fourth lane is zero and unused.
struct DistortionCore::EmphasisLanes
{
    // Lane k holds section k; a first-order section has zero b2 and a2.
    __m128 b0, b1, b2, a1, a2;
    __m128 s1, s2;

    EmphasisLanes() = default;
    EmphasisLanes(const std::array<const float*, 3>& designs, const std::array<TdfSection*, 3>& sections) noexcept
    {
        const float* low = designs[0];
        const float* high = designs[1];
        const float* tone = designs[2];
        // The two layouts differ: a shelf lists b0, b1, b2, a1, a2, while the tone filter lists
        // b0, b1, a1. Its a1 therefore sits at index 2, where a shelf has b2.
        b0 = _mm_setr_ps(low[0], high[0], tone[0], 0.0f);
        b1 = _mm_setr_ps(low[1], high[1], tone[1], 0.0f);
        b2 = _mm_setr_ps(low[2], high[2], 0.0f, 0.0f);
        a1 = _mm_setr_ps(low[3], high[3], tone[2], 0.0f);
        a2 = _mm_setr_ps(low[4], high[4], 0.0f, 0.0f);
        s1 = _mm_setr_ps(sections[0]->s1, sections[1]->s1, sections[2]->s1, 0.0f);
        s2 = _mm_setr_ps(sections[0]->s2, sections[1]->s2, 0.0f, 0.0f);
    }

    // The first count sections' states back, flushed as after a block.
    void storeInto(const std::array<TdfSection*, 3>& sections, int count) const noexcept
    {
        alignas(16) float first[4], second[4];
        _mm_store_ps(first, s1);
        _mm_store_ps(second, s2);
        // Direction 0 passes a count of 2, which leaves the tone section's state alone, since that
        // filter runs in direction 1.
        for (int k = 0; k < count; ++k)
        {
            sections[(size_t) k]->s1 = first[k];
            sections[(size_t) k]->s2 = second[k];
            sections[(size_t) k]->flush();
        }
    }

    // TdfSection::stepSecondOrder in every lane; in a first-order lane, its second state stays
    // zero and the step is stepFirstOrder's.
    __m128 step(__m128 x) noexcept
    {
        // The order matters: the output uses the old s1, and s1 takes in the old s2 before s2 is
        // replaced.
        const __m128 y = _mm_add_ps(_mm_mul_ps(x, b0), s1);
        s1 = _mm_add_ps(_mm_sub_ps(_mm_mul_ps(x, b1), _mm_mul_ps(y, a1)), s2);
        s2 = _mm_sub_ps(_mm_mul_ps(x, b2), _mm_mul_ps(y, a2));
        return y;
    }

    void keepLanes(const EmphasisLanes& before, __m128 active) noexcept
    {
        s1 = dsp::staggered::select(active, s1, before.s1);
        s2 = dsp::staggered::select(active, s2, before.s2);
    }
};

std::array<TdfSection*, 3> DistortionCore::emphasisSectionsOf(int direction, int channel) noexcept
{
    // The order is that of the signal path and must match the designs array in filterSteadily, as
    // lane k pairs design k with section k.
    return { &lowShelves.sectionOf(direction, channel), &highShelves.sectionOf(direction, channel),
             &toneSections[(size_t) channel] };
}

// Copies coefficients and states into local cascades, runs low-pass and emphasis in a single pass
// over the samples, then stores the states back. Skipping a store would restart that filter from
// old history in the next block and cause a click.
template <int numChannels>
void DistortionCore::filterSteadily(int direction, int count) noexcept
{
    using dsp::staggered::Series;
    using dsp::staggered::Stagger;
    using UpAndPre = Series<OversamplingStagger, Stagger<EmphasisLanes, 2>>;
    using PostAndDown = Series<Stagger<EmphasisLanes, 3>, OversamplingStagger>;

    const std::array<const float*, 3> designs { lowShelves.coefficientsOf(direction),
                                                highShelves.coefficientsOf(direction),
                                                toneCoefficients->getRawCoefficients() };
    std::array<float*, numChannels> samples;
    for (size_t c = 0; c < (size_t) numChannels; ++c)
        samples[c] = oversampled[c].data();

    if (direction == 0)
    {
        // Signal order is low-pass, then low and high shelf; the tone filter takes no part in this
        // direction.
        std::array<UpAndPre, numChannels> cascades;
        for (size_t c = 0; c < (size_t) numChannels; ++c)
            cascades[c] = { { KV_OversamplingFilter::Lanes(upFilters[c]) }, { EmphasisLanes(designs, emphasisSectionsOf(0, (int) c)) } };
        dsp::staggered::run(cascades, samples, count);
        for (size_t c = 0; c < (size_t) numChannels; ++c)
        {
            cascades[c].first.sections.storeInto(upFilters[c]);
            cascades[c].second.sections.storeInto(emphasisSectionsOf(0, (int) c), 2);
        }
    }
    else
    {
        // Here the emphasis stage leads with all three sections, and the low-pass ahead of
        // decimation follows.
        std::array<PostAndDown, numChannels> cascades;
        for (size_t c = 0; c < (size_t) numChannels; ++c)
            cascades[c] = { { EmphasisLanes(designs, emphasisSectionsOf(1, (int) c)) }, { KV_OversamplingFilter::Lanes(downFilters[c]) } };
        dsp::staggered::run(cascades, samples, count);
        for (size_t c = 0; c < (size_t) numChannels; ++c)
        {
            cascades[c].first.sections.storeInto(emphasisSectionsOf(1, (int) c), 3);
            cascades[c].second.sections.storeInto(downFilters[c]);
        }
    }
}
