/*
 * Mixes a voice's four sources, works out the filter cutoff and records inputs, coefficients and
 * gains for MixerOutput, which renders the sound. The cutoff and gain setters store targets that
 * record picks up once per sub-block. process either does the whole chain at once or, between
 * beginDeferredBlock and finishDeferredBlock, just records and leaves the steps to
 * renderDeferredStep. Steady four-pole and ladder designs are cached by cutoff, with -1 in
 * designedCutoffs as the mark that forces a new one.
 */
#include "engine/stages/MixerStage.h"

#include "engine/dsp/BasicMixing.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float q14 = 1.0f / 16384.0f;
// Scale for the product of two samples that each use the q14 scale: 16384 * 16384 * q28 = 1.
constexpr float q28 = 1.0f / 268435456.0f;
constexpr float skipThreshold = 2e-5f;
constexpr float steadyCutoffFloor = 16.0f;
constexpr float modulatedCutoffFloor = 1.0f; // keeps the bilinear designs finite
constexpr float quarterPi = 0.785398163f;

// A cubic approximation of 2^x near 0.
float exp2Polynomial (float x) noexcept { return ((0.05550411f * x + 0.27025482f) * x + 0.6931472f) * x + 1.0f; }

float ramped (float start, float end, int i, int n) noexcept { return start + (float) i * ((end - start) / (float) n); }
} // namespace

MixerStage::MixerStage()
{
    tuning.applyTo (twoPole.get());
    setResonance (0.5f);
    // A default rate gives the limits and smoothing factor usable values before the real rate
    // arrives.
    setSampleRate (44100.0f);
}

void MixerStage::setSampleRate (float fs)
{
    sampleRate = fs;
    twoPole.sampleRate = fs;
    const double twice = 2.0 * fs;
    // mix advances the levels by 2 * n per sub-block, so they run at twice the voice rate; the two
    // VCA smoothers advance by n.
    for (auto& level : levels)
        level.setRate (twice);
    vcaGain.setRate (fs);
    vcaAmount.setRate (fs);
    output.setSampleRate (fs);
    // At 44100 Hz, 0.48 * fs is 21168, so the 21000 limit applies; at 32000 Hz the limit is 15360.
    maximumCutoff = std::min (0.48f * fs, 21000.0f);
    highPassLimit = 0.42f * fs;
    setHighPassCutoff (highPassCutoff);
    types.set_sample_rate (fs);
    // Leaves 1 % of the distance to the target after 0.1 s: at 48000 Hz that is a factor of about
    // 0.99904 applied 4800 times.
    smootherFactor = (float) std::exp (std::log (0.01) / (0.1 * fs));
    designedCutoffs.fill (-1.0f);
}

void MixerStage::setBuffers (WorkBufferBank& b) noexcept
{
    bank = &b;
    sourceSlots = { noiseSlot, 3, 4, 6 };
    ringInsteadOfNoise = false;
    vcaEnvelopeSlot = arSlot;
}

void MixerStage::clearBuffers() noexcept
{
    if (bank != nullptr)
        for (int s : clearedSlots)
            std::fill (slot (s), slot (s) + (*bank)[(size_t) s].size(), 0.0f);
    clearState();
}

void MixerStage::clearState() noexcept
{
    clearFilterStates();
    snapSmoothers();
    // With start and end equal, the first sub-block after a clear does not ramp from the old gain.
    previousVelocityGain = velocityGain;
}

void MixerStage::clearFilterStates() noexcept
{
    output.getFourPole().clear ({ 0 });
    auto& ladder = output.getLadder();
    ladder.clear ({ 0, ladder.get().ladder().get_gain_target() });
    output.getTwoPole().clear ({ 0 });
    // The settings the next reset keeps.
    tuning.applyTo (twoPole.get());
    output.clearHighPass();
}

void MixerStage::snapSmoothers() noexcept
{
    for (auto& level : levels)
        level.snap();
    vcaGain.snap();
    vcaAmount.snap();
    cutoffBase = cutoffTarget;
    types.fade().snap_to_target();
    designedCutoffs.fill (-1.0f);
}

void MixerStage::setResonance (float r) noexcept
{
    prototypes4075 = dsp::BiquadPrototype::lowpass_4075 (r);
    designedCutoffs[model4075] = -1.0f;
    output.getLadder().get().set_resonance (r);
    const float q = 1.0f - r;
    // The damping falls from 2.6 at r = 0 through 0.525 at r = 0.5 to 0 at r = 1.
    twoPoleDamping = 0.1f * q + 1.7f * q * q + 0.8f * q * q * q * q;
}

void MixerStage::setCutoffTarget (float hertz) noexcept { cutoffTarget = hertz; }
void MixerStage::setVelocityOffset (float octaves) noexcept { velocityOffset = octaves; }
void MixerStage::setModulationExponent (float octaves) noexcept { modulationExponent = octaves; }
void MixerStage::setAudioRateTracking (float d) noexcept
{
    // Tracking overwrites the ladder's coefficients without updating designedCutoffs, so a change
    // of mode in either direction drops the cached designs.
    if ((d != 0.0f) != (audioRateTracking != 0.0f))
        designedCutoffs.fill (-1.0f);
    audioRateTracking = d;
}

void MixerStage::setHighPassCutoff (float hertz) noexcept
{
    const float fc = std::min (hertz, highPassLimit);
    // Compares with the old cutoff, so it must run before the store below. A fall from 100 to 20
    // Hz passes a history scale of 0.2; from 100 to 60 Hz it passes 1.
    output.setHighPass (fc, sampleRate, fc < 0.5f * highPassCutoff ? fc / highPassCutoff : 1.0f);
    highPassCutoff = fc;
}

void MixerStage::setVelocityGain (float g, bool active) noexcept
{
    velocityGain = g;
    velocityGainActive = active;
}

void MixerStage::process (int n) noexcept
{
    if (deferring)
    {
        record (n);
        return;
    }
    // This drops the earlier records, so deferred steps must be rendered before process is next
    // called directly.
    output.beginBlock();
    record (n);
    output.runPathsAlone();
    renderDeferredStep (slot (outputSlot));
}

void MixerStage::beginDeferredBlock() noexcept
{
    output.beginBlock();
    deferring = true;
}

void MixerStage::finishDeferredBlock() noexcept
{
    output.finishPaths();
    deferring = false;
}

void MixerStage::renderDeferredStep (float* out) noexcept
{
    // Nothing non-finite reaches the effects, and the filters start again from clean states.
    if (! output.renderStep (out))
        tuning.applyTo (twoPole.get());
}

void MixerStage::record (int n) noexcept
{
    // recordModel copies the mix slot and reads the cutoffs, so both have to be ready before it.
    mix (2 * n);
    computeCutoffs (n);

    MixerOutput::Step step;
    step.position = output.getRecordedLength();
    step.n = n;
    if (types.fade().is_fading())
    {
        step.sources[0] = recordModel (types.get_slot (0), n);
        step.sources[1] = recordModel (types.get_slot (1), n);
        step.fading = true;
        // Read before advance moves the fade on, so the step gets both ends of its ramp.
        step.fadeStart = (float) types.fade().get_position();
        step.fadeEnd = (float) types.fade().advance (n);
    }
    else
    {
        step.sources[0] = recordModel (types.current(), n);
    }
    recordAmplifier (step);
    output.addStep (step);
}

void MixerStage::mix (int m) noexcept
{
    float* out = slot (mixSlot);
    bool written = false;
    for (int c = 0; c < 4; ++c)
    {
        // Advancing before the skip test keeps the ramp of a silent channel moving.
        const auto [g0, g1] = levels[(size_t) c].advance (m);
        if (g0 + g1 <= skipThreshold)
            continue;
        if (c == 0 && ringInsteadOfNoise)
        {
            const int16_t* a = sixteenBit (3);
            const int16_t* b = sixteenBit (5);
            for (int i = 0; i < m; ++i)
            {
                const float v = (float) ((int32_t) a[i] * (int32_t) b[i]) * q28 * ramped (g0, g1, i, m);
                out[i] = written ? out[i] + v : v;
            }
        }
        else if (c == 0)
        {
            const float* noise = slot (noiseSlot);
            if (written)
                dsp::BasicMixing::mix_1_1_vlrauto (out, noise, m, g0, g1);
            else
                dsp::BasicMixing::copy_1_1_vlrauto (out, noise, m, g0, g1);
        }
        else
        {
            const int16_t* source = sixteenBit (sourceSlots[(size_t) c]);
            if (written)
                dsp::BasicMixing::mix_1_1_vlrauto (out, source, m, g0 * q14, g1 * q14);
            else
                dsp::BasicMixing::copy_1_1_vlrauto (out, source, m, g0 * q14, g1 * q14);
        }
        // Later channels add to the slot. The first audible one has to overwrite it, since it
        // still holds earlier samples.
        written = true;
    }
    if (! written)
        dsp::BasicMixing::fill (out, m, 0.0f);

    // A tiny offset keeps the filter recursions out of the denormal range while every source is silent.
    out[0] += 5e-20f;
    out[m / 2] -= 1e-20f;
}

void MixerStage::computeCutoffs (int n) noexcept
{
    const float scale = std::exp2 (modulationExponent + velocityOffset);
    if (audioRateTracking != 0.0f)
    {
        // The slot holds two samples per voice sample, hence the index 2 * j.
        const float* follow = slot (sampleHoldMixSlot);
        for (int j = 0; j < n; ++j)
        {
            cutoffBase = cutoffTarget + (cutoffBase - cutoffTarget) * smootherFactor;
            // The polynomial stands in for an exact power at each sample: at 0.5 octaves it gives
            // about 1.4211 instead of 1.4142.
            const float fc = cutoffBase * scale * exp2Polynomial (audioRateTracking * follow[2 * j]);
            cutoffs[(size_t) j] = std::clamp (fc, modulatedCutoffFloor, maximumCutoff);
        }
    }
    else
    {
        if (cutoffBase != cutoffTarget)
        {
            // Raising the factor to n gives what n single steps of the tracking branch would,
            // apart from rounding.
            cutoffBase = cutoffTarget + (cutoffBase - cutoffTarget) * std::pow (smootherFactor, (float) n);
            // Snapping within 0.01 % of the target ends the smoothing; otherwise tiny cutoff
            // changes would go on forcing new filter designs.
            if (std::abs (cutoffBase - cutoffTarget) <= 1e-4f * cutoffTarget)
                cutoffBase = cutoffTarget;
        }
        // Steady mode fills entry 0 alone, and its readers must use no other. A base of 1000 Hz
        // with exponent 1 and velocity offset -0.5 gives 1000 * 2^0.5, about 1414 Hz.
        cutoffs[0] = std::max (std::min (cutoffBase * scale, maximumCutoff), steadyCutoffFloor);
    }
    lastCutoff = cutoffs[audioRateTracking != 0.0f ? (size_t) (n - 1) : 0];
}

MixerOutput::Source MixerStage::recordModel (int model, int n) noexcept
{
    switch (model)
    {
        case model4035: return { MixerOutput::Path::ladder, recordLadderInput (n) };
        case model4023: return { MixerOutput::Path::twoPole, recordTwoPoleInput (n) };
        default: return { MixerOutput::Path::fourPole, recordFourPoleInput (n) };
    }
}

int MixerStage::recordFourPoleInput (int n) noexcept
{
    float* input = nullptr;
    dsp::FourPolePath::Coefs* coefs = nullptr;
    const int offset = output.getFourPole().append (n, input, coefs);
    std::copy (slot (mixSlot), slot (mixSlot) + 2 * n, input);

    // A tracked cutoff changes at every voice sample.
    const double rate = 2.0 * sampleRate;
    if (audioRateTracking != 0.0f)
    {
        for (int j = 0; j < n; ++j)
            coefs[j] = dsp::FourPolePath::design (prototypes4075, cutoffs[(size_t) j], rate);
        return offset;
    }
    if (designedCutoffs[model4075] != cutoffs[0])
    {
        steady4075 = dsp::FourPolePath::design (prototypes4075, cutoffs[0], rate);
        designedCutoffs[model4075] = cutoffs[0];
    }
    std::fill_n (coefs, n, steady4075);
    return offset;
}

int MixerStage::recordLadderInput (int n) noexcept
{
    float* input = nullptr;
    dsp::MoogFilter::Coefs* coefs = nullptr;
    auto& path = output.getLadder();
    const int offset = path.append (n, input, coefs);
    std::copy (slot (mixSlot), slot (mixSlot) + 2 * n, input);

    auto& ladder = path.get().ladder();
    if (audioRateTracking != 0.0f)
    {
        for (int j = 0; j < n; ++j)
        {
            // The ladder holds one set of coefficients, so each is copied out before the next
            // cutoff replaces it.
            ladder.set_cutoff_modulated (cutoffs[(size_t) j]);
            coefs[j] = ladder.get_coefs();
        }
        return offset;
    }
    if (designedCutoffs[model4035] != cutoffs[0])
    {
        ladder.set_cutoff_steady (cutoffs[0]);
        designedCutoffs[model4035] = cutoffs[0];
    }
    std::fill_n (coefs, n, ladder.get_coefs());
    return offset;
}

int MixerStage::recordTwoPoleInput (int n) noexcept
{
    float* input = nullptr;
    dsp::TwoPolePath::Coefs* coefs = nullptr;
    const int offset = output.getTwoPole().append (n, input, coefs);
    std::copy (slot (mixSlot), slot (mixSlot) + 2 * n, input);

    // The coefficient becomes 2 * sin(pi * fc / (4 * fs)): 1000 Hz at 48000 Hz gives about 0.0327.
    // It is computed afresh for each sub-block, so a new damping needs no cache reset.
    const float perHertz = quarterPi / twoPole.sampleRate;
    if (audioRateTracking != 0.0f)
        for (int j = 0; j < n; ++j)
            coefs[j] = { 2.0f * std::sin (cutoffs[(size_t) j] * perHertz), twoPoleDamping };
    else
        std::fill_n (coefs, n, dsp::TwoPolePath::Coefs { 2.0f * std::sin (cutoffs[0] * perHertz), twoPoleDamping });
    return offset;
}

void MixerStage::recordAmplifier (MixerOutput::Step& step) noexcept
{
    const int n = step.n;
    const auto [g0, g1] = vcaGain.advance (n);
    const auto [a0, a1] = vcaAmount.advance (n);
    step.gainStart = g0;
    step.gainEnd = g1;
    step.depthStart = a0;
    step.depthEnd = a1;
    // Both ends of the depth ramp must exceed the threshold; otherwise the envelope is left out of
    // this sub-block and the gain ramp applies alone.
    step.envelope = a0 > 1e-5f && a1 > 1e-5f;
    if (step.envelope)
    {
        const float* e = slot (vcaEnvelopeSlot);
        // Copied because a deferred render comes after later sub-blocks may have reused the slot.
        std::copy_n (e, n, output.envelopeCopy (step.position));
        lastGain = e[n - 1] * a1 + g1;
    }
    else
    {
        lastGain = g1;
    }
    step.velocity = velocityGainActive;
    step.velocityStart = previousVelocityGain;
    step.velocityEnd = velocityGain;
    // Updated even while the velocity gain is inactive, so the next ramp starts from the latest
    // value.
    previousVelocityGain = velocityGain;
}
