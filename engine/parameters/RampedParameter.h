#pragma once

#include "engine/parameters/Parameter.h"

/** A follower that glides to each new target in a short linear ramp, one step
    per tick, and takes changes over at its owner's next updateParameters.
    Macro offsets are added to the host's normalised value. */
class RampedParameter : public Parameter
{
public:
    RampedParameter() = default;

    void parameterValueChanged (int parameterIndex, float newValue) override;
    void attachToValueTreeParameter (juce::AudioProcessorValueTreeState& tree, const juce::String& id) override;
    void tick (float numSamples) override;

    /** Written by the macro followers, in normalised units. */
    void setMacroOffset (float offset) noexcept { macroOffset.store (offset); }
    float getMacroOffset() const noexcept { return macroOffset.load(); }

protected:
    /** The target of a host value with the macro offset added. */
    float offsetTargetFor (float normalisedValue) const;

    std::atomic<float> macroOffset { 0.0f };
};
