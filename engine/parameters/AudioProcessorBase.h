#pragma once

#include "engine/parameters/MacroManager.h"
#include "engine/parameters/Parameter.h"
#include "engine/parameters/ParameterChangeQueue.h"
#include "engine/parameters/WorkBufferBank.h"
#include "patches/KVJuce_UniversalPatchManager.h"

#include <functional>
#include <vector>

/** Binds an engine object (a stage, the voice, the synthesiser, the processor)
    to the parameter model: it keeps the object's followers, owns the two
    lock-free change queues through which host changes reach the audio thread,
    and knows the sample rate, the macro registry, the work-buffer bank and the
    patch manager it listens to.

    The first queue takes followers changed on the message thread, the second
    those changed on other threads and those that queue themselves again for
    the next (sub-)block. Only the audio thread drains them. */
class AudioProcessorBase : public KVJuce_UniversalPatchManager::Listener
{
public:
    AudioProcessorBase (juce::AudioProcessorValueTreeState& tree, float sampleRate, MacroManager& registry,
                        Morvex_PatchManager* patchManager);
    ~AudioProcessorBase() override;

    void prePatchChange (KVJuce_UniversalPatchManager*) override {}
    void patchChanged (KVJuce_UniversalPatchManager*) override {}

    /** Stores the rate and hands it to every follower. Audio stopped. */
    virtual void setSampleRate (float newSampleRate);
    /** Stores the shared bank. Audio stopped. */
    virtual void setBuffers (WorkBufferBank& bank);
    /** Ticks every follower, changed or not, with the block length. */
    virtual void updateParameters (int numSamples);
    /** Ticks the followers waiting in the first queue, then those in the second. */
    virtual void processParameterChangeQueue (int numSamples);
    /** killRamp on every unmodulated follower with a ramp that waits in a change queue. Such
        a follower that waits in no queue rests on its target already: only a waiting one can
        hold a change or a running ramp (each step queues it for the next). */
    void killQueuedRamps();
    /** Asks the cache for the followers waiting in the change queues, ahead of their drain. */
    void prefetchQueued() const noexcept;
    virtual Morvex_PatchManager* getPatchManager();
    virtual void setAftertouchPressure (float pressure);

    /** Registers a follower of the host parameter `id` with its setter; false,
        and nothing registered, when the parameter tree has no such ID. */
    bool initialiseParameter (Parameter& follower, std::function<void (float)> setter, juce::String id);

    float getSampleRate() const noexcept { return sampleRate; }
    float getAftertouchPressure() const noexcept { return channelPressure; }
    const std::vector<Parameter*>& getFollowers() const noexcept { return followers; }

protected:
    juce::AudioProcessorValueTreeState& parameterTree;
    std::vector<Parameter*> followers;
    ParameterChangeQueue firstChangeQueue;
    ParameterChangeQueue secondChangeQueue;
    MacroManager& macroRegistry;
    Morvex_PatchManager* const patchManager;
    WorkBufferBank* workBuffers = nullptr;
    float sampleRate;
    float channelPressure = 0.0f;

private:
    JUCE_DECLARE_NON_COPYABLE (AudioProcessorBase)
};
