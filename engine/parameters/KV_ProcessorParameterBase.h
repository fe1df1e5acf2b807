#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

/** Second base of the host parameter classes: the lock that freezes a
    parameter (the effects' lock switches) and whether a patch load sets it.
    Readers reach it from a juce::RangedAudioParameter by a cross-cast; a
    parameter without this base counts as never locked. */
class KV_ProcessorParameterBase
{
public:
    /** A locked parameter refuses new values; listeners check it too, because
        the framework notifies them even of a refused value. */
    std::atomic<bool> locked { false };

    /** When false, loading a patch leaves the parameter at its current value. */
    bool restoredFromPatch = true;

    /** The flags of a host parameter, or null when it has none. */
    static KV_ProcessorParameterBase* of (juce::AudioProcessorParameter* parameter)
    {
        return dynamic_cast<KV_ProcessorParameterBase*> (parameter);
    }

    static bool isLocked (juce::AudioProcessorParameter* parameter)
    {
        const auto* flags = of (parameter);
        return flags != nullptr && flags->locked.load (std::memory_order_relaxed);
    }
};
