/*
 * Feeds seven parameter followers into an oscillator module and forms the output from depth,
 * polarity, fade-in gain and the module's value. The setters convert beats to seconds at the
 * current tempo, tick advances the module and the fade while the LFO is active, and getValue reads
 * both without advancing them. Notes may wait while the LFO is silent, so methods that change the
 * sample rate, tempo or buffers apply them first.
 */
#include "engine/parameters/XLfo.h"

#include "engine/parameters/ParameterIDs.h"

#include "engine/dsp/IntegerPower.h"

#include <cmath>

// Each index maps to itself, and setShape relies on there being an entry for 0 to 9.
const std::array<int, 10> XLfo::WF_TYPE { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 };

XLfo::XLfo (XModParameter& ownerParameter, vaxo::TimeUnit& tempoService)
    : Modulator (ownerParameter), timeUnit (tempoService)
{
}

void XLfo::attachParameters (juce::AudioProcessorValueTreeState& tree, const juce::String& parentId)
{
    using namespace ParameterIDs;
    initialiseParameter (tree, rate, parentId + LfoRate, [this] (float v) { setRate (v); });
    initialiseParameter (tree, depthFollower, parentId + LfoDepth, [this] (float v) { setDepth (v); });
    initialiseParameter (tree, shape, parentId + LfoShape, [this] (float v) { setShape (v); });
    initialiseParameter (tree, sampleHold, parentId + LfoSampleHold, [this] (float v) { module.set_sample_hold_time (v); });
    initialiseParameter (tree, smoothing, parentId + LfoSmoothing, [this] (float v) { module.set_smoothing_time (v); });
    initialiseParameter (tree, resync, parentId + LfoResync, [this] (float v) { setResync (v); });
    initialiseParameter (tree, fadeIn, parentId + LfoFadeIn, [this] (float v) { setFadeIn (v); });

    // Handed its present value again, every setter leaves the LFO as it is, but the rate's
    // with the chaos shape, whose wait a new period restarts (setShape follows that).
    for (Parameter* p : std::initializer_list<Parameter*> { &rate, &depthFollower, &shape, &sampleHold, &smoothing, &resync, &fadeIn })
        p->ignoreRepeatedValues();

    // The shape follower does not queue itself when attached: take the stored shape over now.
    shape.tick (0.0f);
}

float XLfo::getValue()
{
    if (! (depth > 0.0f && isActive()))
        return 0.0f;
    return depth * (float) ((double) (module.get_value() * polarity) * fadeGain);
}

void XLfo::setSampleRate (float newRate)
{
    // A waiting note sets the fade gain from the fade time and sample rate, so it must be applied
    // before they change.
    applyWaitingNotes();
    sampleRate = newRate;
    module.set_sample_freq (newRate);
    fadeSampleRate = newRate;
    updateFadeCoefficient();
    for (auto* p : subParameters)
        p->setSampleRate (newRate);
}

void XLfo::tick (float n)
{
    if (! isActive())
        return;
    jassert (! hasWaitingNotes()); // becoming active applied them

    const auto k = (int) n;
    // Raising the per-sample factor to the power k covers k samples in one step, and the limit
    // stops the last step from overshooting 1.
    if (fadeGain < 1.0)
        fadeGain = std::min (1.0, fadeGain * dsp::integerPower (fadeCoefficient, k));
    module.tick (k);
}

void XLfo::clearBuffers()
{
    applyWaitingNotes();
    module.clear_buffers();
    module.set_phase (0.0);
    fadeGain = fadeStartValue();
}

void XLfo::updateTempo()
{
    applyWaitingNotes();
    // The module and the fade hold seconds, so a new tempo means converting the beats again.
    setRate (rate.getValue());
    setFadeIn (fadeIn.getValue());
}

void XLfo::startNote (float)
{
    // A free-running LFO keeps its phase on a note, but its fade-in still restarts.
    if (! freeRunning)
        module.set_phase (resyncPhase);
    fadeGain = fadeStartValue();
}

void XLfo::setRate (float beats) { module.set_period (beatsToSeconds (beats, timeUnit.get_tempo())); }

void XLfo::setDepth (float value)
{
    // Becoming audible restarts the cycle at its beginning.
    if (depth <= activityThreshold && value > activityThreshold)
        module.set_phase (0.0);
    depth = value;
    // This comes after the phase reset because becoming active applies waiting notes, whose
    // restart phase must win over 0.
    setActive (std::abs (value) > activityThreshold);
}

void XLfo::setShape (float value)
{
    // The fraction is cut off before limiting, so 3.9 selects 3 and 12 selects 9.
    const int index = juce::jlimit (0, 9, (int) value);
    int type = dsp::LfoModule::sine;
    polarity = 1.0f;
    switch (WF_TYPE[(size_t) index])
    {
        case 1: type = dsp::LfoModule::triangle; break;
        case 2: type = dsp::LfoModule::square; break;
        case 3: type = dsp::LfoModule::saw; break;
        case 4: type = dsp::LfoModule::halfCos; break;
        case 5: type = dsp::LfoModule::saw; polarity = -1.0f; break;
        case 6: type = dsp::LfoModule::halfCos; polarity = -1.0f; break;
        case 7: type = dsp::LfoModule::chaosin; break;
        case 8: type = dsp::LfoModule::noiseBrown; break;
        case 9: type = dsp::LfoModule::noiseRed; break;
        default: break;
    }
    // Inverted shapes share a module type with their upright ones, so going from 3 to 5 flips only
    // the polarity and leaves the module alone.
    if (module.get_type() != type)
        module.set_type (type);
    rate.ignoreRepeatedValues (type != dsp::LfoModule::chaosin);
}

void XLfo::setResync (float value)
{
    // The threshold is 0.99. Below it the value is the restart phase; from it upwards the last
    // phase is kept but unused.
    freeRunning = value >= (float) freeRunningThreshold / 100.0f;
    if (! freeRunning)
        resyncPhase = value;
}

void XLfo::setFadeIn (float beats)
{
    fadeTime = beatsToSeconds (beats, timeUnit.get_tempo());
    updateFadeCoefficient();
}

void XLfo::updateFadeCoefficient() noexcept
{
    const double fadeSamples = (double) fadeTime * (double) fadeSampleRate;
    // The factor takes the gain from 0.001 to 1 in fadeSamples steps: for 1000 samples it is exp
    // (6.908 / 1000), about 1.0069. A fade under one sample gets factor 1, which also avoids
    // dividing by zero.
    fadeCoefficient = fadeSamples < 1.0 ? 1.0 : std::exp (-(double) std::log (fadeStartGain) / fadeSamples);
}

double XLfo::fadeStartValue() const noexcept
{
    // This test must match the one in updateFadeCoefficient: starting at 0.001 with a factor of 1,
    // the gain would never rise.
    return (double) fadeTime * (double) fadeSampleRate < 1.0 ? 1.0 : (double) fadeStartGain;
}
