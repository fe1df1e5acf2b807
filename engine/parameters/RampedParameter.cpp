/*
 * Stores host changes as targets on whichever thread they arrive; the owner's ticks then glide
 * towards them.
 */
#include "engine/parameters/RampedParameter.h"

namespace
{
// The single-precision value nearest to 0.0001 s; 4 steps at 44.1 and 48 kHz.
constexpr float rampSeconds = 1e-4f;
} // namespace

void RampedParameter::parameterValueChanged (int, float newValue)
{
    if (ignoresChange (newValue))
        return;

    setTarget (offsetTargetFor (newValue));
}

void RampedParameter::attachToValueTreeParameter (juce::AudioProcessorValueTreeState& tree, const juce::String& id)
{
    Parameter::attachToValueTreeParameter (tree, id);

    // The values for 48 kHz until the owner's next setSampleRate.
    rampTime = rampSeconds;
    sampleRate = 48000.0f;
    rampLength = 4;

    if (hostParameter == nullptr)
        return;

    const float v = hostParameter->convertFrom0to1 (hostParameter->getValue());
    currentValue = lastTarget = v;
    target.store (v);
    remainingSteps = 0;
    // Makes the next tick call the setter; target equals lastTarget, so no ramp starts.
    changed.store (true);
}

void RampedParameter::tick (float)
{
    // An idle follower makes no setter call; otherwise getValue clears the flag and takes one
    // step.
    if ((changed.load() || remainingSteps > 0) && setter)
        setter (getValue());
}

float RampedParameter::offsetTargetFor (float normalisedValue) const
{
    // Limited after adding: 0.9 with an offset of 0.3 gives 1.0.
    return targetFor (juce::jlimit (0.0f, 1.0f, normalisedValue + macroOffset.load()));
}
