/*
 * Carries a parameter's changes to a callback on the message thread. An accepted change is stored
 * as a normalised value first; one made on the message thread is then delivered at once, while one
 * from elsewhere is marked pending for the poll, which reads the newest value.
 */
#include "gui/toolkit/ParameterFollower.h"

#include "engine/parameters/KV_ProcessorParameterBase.h"
#include "engine/parameters/MessageThread.h"

ParameterFollower::ParameterFollower(juce::RangedAudioParameter& followed, std::function<void(float)> callback,
                                     WhileLocked whileLocked)
    : parameter(followed),
      onChange(std::move(callback)),
      lockFlags(whileLocked == WhileLocked::ignore ? KV_ProcessorParameterBase::of(&followed) : nullptr),
      lastNormalised(followed.getValue())
{
    parameter.addListener(this);
}

ParameterFollower::~ParameterFollower()
{
    parameter.removeListener(this);
}

void ParameterFollower::parameterValueChanged(int, float normalised)
{
    // A dropped change is not stored either, so nothing is replayed when the lock opens.
    if (lockFlags != nullptr && lockFlags->locked.load(std::memory_order_relaxed))
        return;

    lastNormalised.store(normalised, std::memory_order_relaxed);
    if (MessageThread::isCurrent())
    {
        // The value delivered next is the newest, so a delivery still pending from another thread
        // would only repeat it.
        cancelPending();
        deliver();
    }
    else
    {
        markPending();
    }
}

void ParameterFollower::deliver()
{
    // Converted here, on the message thread, which is the one that may change the range.
    onChange(parameter.convertFrom0to1(lastNormalised.load(std::memory_order_relaxed)));
}
