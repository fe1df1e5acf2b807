#pragma once

#include "engine/parameters/RampedParameter.h"

/** A ramped follower that queues itself: a change made on the message thread
    waits on the owner's first change queue, one made elsewhere ticks at once,
    and while the ramp runs each tick queues the follower on the second queue
    for the next step. */
class RampedQueueableParameter : public RampedParameter
{
public:
    RampedQueueableParameter() = default;

    void parameterValueChanged (int parameterIndex, float newValue) override;
    void attachToValueTreeParameter (juce::AudioProcessorValueTreeState& tree, const juce::String& id) override;
    void tick (float numSamples) override;
};
