#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>

class KV_ProcessorParameterBase;
class ParameterChangeQueue;

/** The engine-side image of one host parameter. It listens to its host
    parameter, turns each change into a target in the parameter's own units
    and hands the value to its owner's setter on the audio thread: at once, at
    its next tick from one of the owner's change queues, or at the owner's next
    updateParameters. Reading the value takes one step of a short linear ramp.

    A follower waits in its owner's queues at most once at a time: `queued` is
    set by a push, cleared when a push is dropped, and cleared by the owner's
    drain right before it ticks the follower it took out. */
class Parameter : public juce::AudioProcessorParameter::Listener
{
public:
    using Setter = std::function<void (float)>;

    Parameter() = default;
    ~Parameter() override;

    void parameterGestureChanged (int, bool) override {}

    /** Binds the follower to the tree's parameter of this ID and loads its value. */
    virtual void attachToValueTreeParameter (juce::AudioProcessorValueTreeState& tree, const juce::String& id);
    /** Applies what is pending; called on the audio thread with the (sub-)block length. */
    virtual void tick (float numSamples) = 0;
    virtual void setSampleRate (float rate);
    /** Ends any ramp at the current target. */
    virtual void killRamp();
    /** The follower's value; reading it advances a running ramp by one step. */
    virtual float getValue();

    /** Puts the follower on the second change queue unless it already waits in a queue. */
    void queueRealtimeUpdate();

    // Registration, on the message thread before audio runs.
    void setSetter (Setter newSetter) { setter = std::move (newSetter); }
    void setHostID (const juce::String& id) { hostID = id; }
    /** The owner's two change queues, on which the follower queues itself; null leaves it unqueued. */
    void setQueues (ParameterChangeQueue* first, ParameterChangeQueue* second) noexcept;
    /** Registration: the setter leaves its owner as it is when handed the value it was last
        handed, so a change to the value a resting follower already holds is dropped instead
        of queued (a patch load sets every parameter, and most keep their values). */
    void ignoreRepeatedValues (bool ignore = true) noexcept { repeatedValuesIgnored.store (ignore, std::memory_order_relaxed); }

    const juce::String& getHostID() const noexcept { return hostID; }
    juce::RangedAudioParameter* getHostParameter() const noexcept { return hostParameter; }
    float getRangeStart() const noexcept { return rangeStart; }
    float getRangeEnd() const noexcept { return rangeEnd; }
    float getSampleRate() const noexcept { return sampleRate; }
    int getRampLength() const noexcept { return rampLength; }
    bool isQueued() const noexcept { return queued.load(); }
    /** True for a follower with its own envelope and LFO (XModParameter). */
    bool isModulated() const noexcept { return modulated; }
    /** The last value the host delivered, macro offset included; reading it takes no ramp step. */
    float getTarget() const noexcept { return target.load(); }

    /** Asks the cache for the lines a change or a tick reads of the follower (the three first),
        ahead of a pass over many followers. */
    void prefetchChangeState() const noexcept
    {
        const auto* bytes = reinterpret_cast<const char*> (this);
        __builtin_prefetch (bytes);
        __builtin_prefetch (bytes + 64);
        __builtin_prefetch (bytes + 128);
    }

    /** Called by the owner's drain for each entry it takes out, before ticking it. */
    void takenFromQueue() noexcept { queued.store (false); }

protected:
    /** True when a change must leave the follower untouched: its host parameter
        is locked, or the value is not a finite number. */
    bool ignoresChange (float normalisedValue) const noexcept;
    /** The host range's plain mapping of a normalised value, without snapping. */
    float targetFor (float normalisedValue) const;
    /** True when this follower ignores repeated values, waits in no queue, has no change
        pending and its target already is newTarget: it rests there, ramp ended, setter told. */
    bool alreadyHolds (float newTarget) const noexcept;
    /** Stores a new target and marks it changed. */
    void setTarget (float newTarget) noexcept;

    void pushOntoFirstQueue() noexcept { pushOnto (firstQueue); }
    void pushOntoSecondQueue() noexcept { pushOnto (secondQueue); }
    bool hasFirstQueue() const noexcept { return firstQueue != nullptr; }

    // What a tick, a ramp kill or a drain reads comes first, in the line of the object's start.
    std::atomic<float> target { 0.0f };
    std::atomic<bool> changed { true };
    float currentValue = 0.0f;
    float lastTarget = 0.0f;
    float sampleRate = 48000.0f;
    int remainingSteps = 0;
    int rampLength = 0;
    float increment = 0.0f;
    float rampTime = 0.0f;
    float rangeStart = 0.0f;
    float rangeEnd = 0.0f;
    std::atomic<bool> needsApply { false };
    std::atomic<bool> queued { false };
    std::atomic<bool> repeatedValuesIgnored { false }; // may change on the audio thread
    bool modulated = false;
    Setter setter;
    // Plain pointers rather than callbacks: a tick's re-queue then reads no further line.
    ParameterChangeQueue* firstQueue = nullptr;
    ParameterChangeQueue* secondQueue = nullptr;
    juce::RangedAudioParameter* hostParameter = nullptr;
    juce::String hostID;

private:
    void pushOnto (ParameterChangeQueue* queue) noexcept;

    KV_ProcessorParameterBase* hostFlags = nullptr;

    JUCE_DECLARE_NON_COPYABLE (Parameter)
};
