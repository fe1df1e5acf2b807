#pragma once

#include <juce_events/juce_events.h>

#include <functional>

// Runs the message loop of the test thread, so asynchronous updates, timers and the GUI
// poll get their turn.
namespace Pump
{
inline void forMilliseconds(int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}

// Pumps until the condition holds or the timeout passes; answers the condition.
inline bool until(const std::function<bool()>& condition, int timeoutMilliseconds = 2000)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(timeoutMilliseconds);
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;
        forMilliseconds(2);
    }
    return true;
}
} // namespace Pump
