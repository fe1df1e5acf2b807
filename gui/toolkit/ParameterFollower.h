#pragma once

#include "engine/parameters/MessageThreadPoll.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>

class KV_ProcessorParameterBase;

// Follows one host parameter, whose changes may come from any thread, and hands its latest
// value to a function on the message thread: at once for a change made there, otherwise at
// the poll's next tick, coalesced to the latest value. On other threads a change costs two
// atomic stores. Made and destroyed on the message thread.
class ParameterFollower : private juce::AudioProcessorParameter::Listener, private PolledDelivery
{
public:
    enum class WhileLocked
    {
        deliver,
        ignore // changes made while the parameter's lock flag is set are dropped
    };

    // onChange receives the plain value (the parameter's own units).
    ParameterFollower(juce::RangedAudioParameter& parameter, std::function<void(float)> onChange, WhileLocked);
    ~ParameterFollower() override;

    juce::RangedAudioParameter& parameter;

private:
    void parameterValueChanged(int, float normalised) override;
    void parameterGestureChanged(int, bool) override {}
    void deliver() override;

    const std::function<void(float)> onChange;
    KV_ProcessorParameterBase* const lockFlags;
    std::atomic<float> lastNormalised;

    JUCE_DECLARE_NON_COPYABLE(ParameterFollower)
};
