/*
 * Holds at most one follower, replacing it on each attach.
 */
#include "gui/toolkit/AsyncAudioParameterListener.h"

void Kelvane::AsyncAudioParameterListener::attachToValueTreeParameter(juce::RangedAudioParameter* parameter,
                                                                      std::function<void(float)> callback,
                                                                      bool callNow)
{
    // Dropped before the null check, so attaching to null simply detaches.
    follower.reset();
    if (parameter == nullptr)
        return;

    const float lastValue = parameter->convertFrom0to1(parameter->getValue());
    follower = std::make_unique<ParameterFollower>(*parameter, callback, ParameterFollower::WhileLocked::ignore);
    // Passes the value read before the new follower existed.
    if (callNow && callback)
        callback(lastValue);
}
