#pragma once

#include "gui/toolkit/ParameterFollower.h"

#include <functional>
#include <memory>

namespace Kelvane
{
// Follows one host parameter and calls a function with its plain value on the message
// thread; changes made while the parameter is locked never arrive. Changes from other
// threads reach the function at the GUI poll's next tick, coalesced to the latest value.
class AsyncAudioParameterListener
{
public:
    // Leaves the previous parameter; with callNow, calls back at once on the caller's thread.
    void attachToValueTreeParameter(juce::RangedAudioParameter* parameter, std::function<void(float)> callback,
                                    bool callNow);

private:
    std::unique_ptr<ParameterFollower> follower;
};
} // namespace Kelvane
