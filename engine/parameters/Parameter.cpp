#include "engine/parameters/Parameter.h"

#include "engine/parameters/KV_ProcessorParameterBase.h"
#include "engine/parameters/MessageThread.h"
#include "engine/parameters/ParameterChangeQueue.h"
#include "engine/parameters/PendingFlag.h"

#include <cmath>

Parameter::~Parameter()
{
    if (hostParameter != nullptr)
        hostParameter->removeListener (this);
}

void Parameter::attachToValueTreeParameter (juce::AudioProcessorValueTreeState& tree, const juce::String& id)
{
    MessageThread::capture();

    if (hostParameter != nullptr)
        hostParameter->removeListener (this);

    hostParameter = tree.getParameter (id);
    jassert (hostParameter != nullptr); // every follower's ID must be in the parameter table

    if (hostParameter == nullptr)
        return;

    hostFlags = KV_ProcessorParameterBase::of (hostParameter);

    const float v = hostParameter->convertFrom0to1 (hostParameter->getValue());
    currentValue = lastTarget = v;
    target.store (v);
    remainingSteps = 0;
    changed.store (true);

    const auto& range = hostParameter->getNormalisableRange();
    rangeStart = range.start;
    rangeEnd = range.end;
    needsApply.store (true);

    hostParameter->addListener (this);
}

void Parameter::setSampleRate (float rate)
{
    sampleRate = rate;
    rampLength = (int) std::floor (rate * rampTime);
}

void Parameter::killRamp()
{
    currentValue = lastTarget = target.load();
    remainingSteps = 0;
}

float Parameter::getValue()
{
    if (takePending (changed))
    {
        const float newTarget = target.load();

        if (! (newTarget == lastTarget))
        {
            lastTarget = newTarget;
            remainingSteps = rampLength;

            if (rampLength <= 0)
                currentValue = newTarget;
            else
                increment = (newTarget - currentValue) / (float) rampLength;
        }
    }

    if (remainingSteps <= 0)
        return lastTarget;

    if (--remainingSteps == 0)
    {
        // The last step lands exactly on the target, whatever the rounding of the increments.
        currentValue = lastTarget;
        return currentValue;
    }

    currentValue += increment;
    return currentValue;
}

void Parameter::queueRealtimeUpdate()
{
    pushOntoSecondQueue();
}

void Parameter::setQueues (ParameterChangeQueue* first, ParameterChangeQueue* second) noexcept
{
    firstQueue = first;
    secondQueue = second;
}

bool Parameter::ignoresChange (float normalisedValue) const noexcept
{
    return ! std::isfinite (normalisedValue)
        || (hostFlags != nullptr && hostFlags->locked.load (std::memory_order_relaxed));
}

float Parameter::targetFor (float normalisedValue) const
{
    return hostParameter->getNormalisableRange().convertFrom0to1 (juce::jlimit (0.0f, 1.0f, normalisedValue));
}

bool Parameter::alreadyHolds (float newTarget) const noexcept
{
    // A ramping follower always waits in a queue for its next step, so only the atomic
    // flags are read here, on whichever thread made the change.
    return repeatedValuesIgnored.load (std::memory_order_relaxed) && ! queued.load() && ! changed.load() && newTarget == target.load();
}

void Parameter::setTarget (float newTarget) noexcept
{
    target.store (newTarget);
    changed.store (true);
}

void Parameter::pushOnto (ParameterChangeQueue* queue) noexcept
{
    if (queue == nullptr || queued.exchange (true))
        return;

    // A dropped push must not leave the follower marked as waiting, or it would never be queued again.
    if (! queue->push (this))
        queued.store (false);
}
