#include "engine/parameters/RampedQueueableParameter.h"

#include "engine/parameters/MessageThread.h"

void RampedQueueableParameter::parameterValueChanged (int, float newValue)
{
    if (ignoresChange (newValue))
        return;

    const float newTarget = offsetTargetFor (newValue);
    if (alreadyHolds (newTarget))
        return;
    setTarget (newTarget);

    if (MessageThread::isCurrent())
        pushOntoFirstQueue();
    else
        tick (0.0f);
}

void RampedQueueableParameter::attachToValueTreeParameter (juce::AudioProcessorValueTreeState& tree,
                                                           const juce::String& id)
{
    RampedParameter::attachToValueTreeParameter (tree, id);

    // Only when re-attached after registration, which hands over the queues after attaching.
    if (hasFirstQueue())
        pushOntoFirstQueue();
}

void RampedQueueableParameter::tick (float)
{
    // Without a setter the owner reads getValue itself, and that read takes the step.
    if (setter)
        setter (getValue());

    if (remainingSteps > 0)
        pushOntoSecondQueue();
}
