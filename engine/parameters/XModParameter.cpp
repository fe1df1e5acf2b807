#include "engine/parameters/XModParameter.h"

#include "engine/parameters/MessageThread.h"
#include "engine/parameters/PendingFlag.h"
#include "engine/parameters/XModParameterTable.h"

#include <cmath>

XModParameter::XModParameter (vaxo::TimeUnit& tempoService, int rangeNumerator, int rangeDenominator,
                              XModParameterType lawType)
    : type (lawType),
      modulationRange ((float) rangeNumerator / (float) rangeDenominator),
      lfo (*this, tempoService),
      envelope (*this, tempoService)
{
    lfoNote = &lfo.getNoteState();
    envelopeNote = &envelope.getNoteState();
    modulated = true;
    jassert (type == XModParameterType::additive || type == XModParameterType::exponential
             || type == XModParameterType::multiplicative);
}

XModParameter::XModParameter (vaxo::TimeUnit& tempoService, const XModSetting& setting)
    : XModParameter (tempoService, setting.rangeNumerator, setting.rangeDenominator, setting.type)
{
    clamp = setting.clamp;
}

XModParameter::~XModParameter() = default;

void XModParameter::parameterValueChanged (int, float normalisedValue)
{
    if (ignoresChange (normalisedValue))
        return;

    // At rest on that base with its modulators silent, the final value already holds it.
    const float newTarget = offsetTargetFor (normalisedValue);
    if (alreadyHolds (newTarget) && ! updateNeeded.load() && ! needsApply.load())
        return;
    setTarget (newTarget);
    updateNeeded.store (true);

    if (MessageThread::isCurrent())
        pushOntoFirstQueue();
    else
        pushOntoSecondQueue();
}

void XModParameter::attachToValueTreeParameter (juce::AudioProcessorValueTreeState& tree, const juce::String& id)
{
    const float ownRate = sampleRate;
    RampedParameter::attachToValueTreeParameter (tree, id);
    // The ramp follows this follower's own rate, set before it attaches.
    sampleRate = ownRate;
    rampLength = (int) std::floor (sampleRate * rampTime);
    finalValue = lastTarget;

    lfo.attachParameters (tree, id);
    envelope.attachParameters (tree, id);

    updateNeeded.store (true);
    pushOntoFirstQueue();
}

void XModParameter::setSampleRate (float rate)
{
    sampleRate = rate;
    envelope.setSampleRate (rate);
    lfo.setSampleRate (rate);
    rampLength = (int) std::floor (rate * rampTime);
}

void XModParameter::bindNoteStates (ModulatorNoteState& lfoState, ModulatorNoteState& envelopeState) noexcept
{
    lfo.bindNoteState (lfoState);
    envelope.bindNoteState (envelopeState);
    lfoNote = &lfoState;
    envelopeNote = &envelopeState;
}

void XModParameter::setModulatorQueues (ParameterChangeQueue& first, ParameterChangeQueue& second) noexcept
{
    lfo.setQueues (first, second);
    envelope.setQueues (first, second);
}

void XModParameter::collectSubParameters()
{
    subParameters.clear();
    for (auto* modulator : { static_cast<Modulator*> (&lfo), static_cast<Modulator*> (&envelope) })
        subParameters.insert (subParameters.end(), modulator->getSubParameters().begin(),
                              modulator->getSubParameters().end());
}

void XModParameter::tick (float numSamples)
{
    // A silent modulator does not advance.
    const float k = (float) rateMultiplier * numSamples;
    if (envelopeNote->active)
        envelope.tick (k);
    if (lfoNote->active)
        lfo.tick (k);
    updateFinalValue();

    if (takePending (needsApply) && setter)
        setter (finalValue);
}

void XModParameter::updateFinalValue()
{
    // A change whose flag the audio thread has not taken yet also counts, so a host change
    // racing with the end of a ramp is never left behind.
    const bool modulating = (lfoNote->started && lfoNote->active) || (envelopeNote->started && envelopeNote->active);
    if (! (updateNeeded.load() || changed.load() || modulating))
        return;

    // A silent modulator's term is 0.
    const float m = (lfoNote->active ? lfo.getValue() : 0.0f) + (envelopeNote->active ? envelope.getValue() : 0.0f);

    const float b = Parameter::getValue(); // one ramp step
    if (remainingSteps <= 0)
        updateNeeded.store (false);

    finalValue = m != 0.0f ? combine (b, m) : b;

    needsApply.store (true);
    pushOntoSecondQueue();
}

void XModParameter::killRamp()
{
    envelope.restartAttack();

    // At rest on its target with both modulators silent, the final value already holds:
    // recomputing it would only call the setter again with the same value.
    const bool atRest = remainingSteps <= 0 && ! changed.load() && ! updateNeeded.load() && target.load() == lastTarget
                     && finalValue == lastTarget && ! lfoNote->active && ! envelopeNote->active;
    Parameter::killRamp();
    if (atRest)
        return;
    updateNeeded.store (true);
    updateFinalValue();
}

void XModParameter::noteOn (int, float velocity)
{
    lfo.noteOn (velocity);
    envelope.noteOn (velocity);
    // With neither modulator audible the note cannot move the final value: no update to queue.
    if (! lfo.isActive() && ! envelope.isActive())
        return;
    updateNeeded.store (true);
    queueRealtimeUpdate();
}

void XModParameter::updateTempo()
{
    lfo.updateTempo();
    envelope.updateTempo();
}

float XModParameter::combine (float b, float m) const noexcept
{
    switch (type)
    {
        case XModParameterType::additive:
        {
            const float v = b + m * modulationRange;
            return clamp ? clampToRange (v) : v;
        }
        case XModParameterType::exponential:
        {
            const float v = b * std::exp2 (m * modulationRange);
            return clamp ? clampToRange (v) : v;
        }
        case XModParameterType::multiplicative:
            return clampToRange (b * (1.0f + m * modulationRange));
    }
    return b;
}

float XModParameter::clampToRange (float v) const noexcept
{
    if (v < rangeStart)
        return rangeStart;
    if (v > rangeEnd)
        return rangeEnd;
    return v;
}
