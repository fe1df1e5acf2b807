#pragma once

#include <juce_events/juce_events.h>

#include <functional>

// A timer that calls a function on every tick until the function answers true; without a
// function it stops at its first tick.
class KV_Timer : public juce::Timer
{
public:
    void timerCallback() override
    {
        if (! function || function())
            stopTimer();
    }

    std::function<bool()> function;
};

// A text kept in two parts, so one part can change while the other stays.
struct TwoPartString
{
    juce::String first;
    juce::String second;

    juce::String text() const { return first + second; }
};
