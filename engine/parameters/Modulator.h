#pragma once

#include "engine/parameters/Parameter.h"
#include "engine/parameters/ParameterChangeQueue.h"

#include <vector>

class XModParameter;

/** One of an XMod parameter's two modulation sources. It owns seven sub-parameter
    followers whose setters write its settings, counts as active while its depth (or
    amount) is above its threshold, and as started once a note or its voice started it. */
class Modulator
{
public:
    explicit Modulator (XModParameter& owner);
    virtual ~Modulator();

    /** Binds the seven sub-parameter followers to parentId followed by the XMod suffixes. */
    virtual void attachParameters (juce::AudioProcessorValueTreeState& tree, const juce::String& parentId) = 0;
    /** The modulator's term in the owner's modulation sum. */
    virtual float getValue() = 0;
    virtual void setSampleRate (float rate) = 0;
    /** Advances trunc(n) samples while active. */
    virtual void tick (float n) = 0;
    virtual void clearBuffers() = 0;
    /** Recomputes the settings held in seconds from the tempo service's tempo. */
    virtual void updateTempo() = 0;
    /** Marks the modulator started and queues the owner when it is active. */
    virtual void startTicking();

    /** The owning stage's change queues, on which the sub-parameter followers queue themselves. */
    void setQueues (ParameterChangeQueue& first, ParameterChangeQueue& second) noexcept;

    const std::vector<Parameter*>& getSubParameters() const noexcept { return subParameters; }
    bool isActive() const noexcept { return active; }
    bool isStarted() const noexcept { return started; }
    /** Only the distortion stage clears the started mark, while it is off or silent. */
    void clearStarted() noexcept { started = false; }
    float getDepth() const noexcept { return depth; }

protected:
    void initialiseParameter (juce::AudioProcessorValueTreeState& tree, Parameter& subParameter,
                              const juce::String& id, Parameter::Setter setter);
    /** Applies a change of the active state: inactive jumps the owner's ramp, active queues it. */
    void setActive (bool nowActive);
    /** Seconds of a time in beats at the tempo service's tempo. */
    static float beatsToSeconds (float beats, double tempo) noexcept { return (float) ((double) beats * 60.0 / tempo); }

    XModParameter& owner;
    std::vector<Parameter*> subParameters;
    float sampleRate = 48000.0f;
    float activityThreshold = 0.001f;
    float depth = 0.0f;
    bool active = false;
    ParameterChangeQueue* firstQueue = nullptr;
    ParameterChangeQueue* secondQueue = nullptr;
    bool started = false;

private:
    JUCE_DECLARE_NON_COPYABLE (Modulator)
};
