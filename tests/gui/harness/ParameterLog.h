#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

// Counts what a parameter tells its listeners: value messages and gesture begins and ends.
class ParameterLog : private juce::AudioProcessorParameter::Listener
{
public:
    explicit ParameterLog(juce::AudioProcessorParameter& p) : parameter(p) { parameter.addListener(this); }
    ~ParameterLog() override { parameter.removeListener(this); }

    std::atomic<int> values { 0 }, gestureBegins { 0 }, gestureEnds { 0 };

private:
    void parameterValueChanged(int, float) override { ++values; }
    void parameterGestureChanged(int, bool starting) override { ++(starting ? gestureBegins : gestureEnds); }

    juce::AudioProcessorParameter& parameter;
};
