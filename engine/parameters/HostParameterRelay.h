#pragma once

#include "engine/parameters/MessageThreadPoll.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

/** A host parameter the audio thread sets (the sustain pedal's "Hold", the wheel's bend).
    The audio thread only stores the value and marks it; the message-thread poll then
    tells the parameter's listeners (the host, the editor, the engine's followers), so the
    audio thread takes none of their locks. The writer feeds its own engine followers at once.
    A write made while the listeners are told marks the parameter again, so they always end
    at the last value. */
class HostParameterRelay : private PolledDelivery
{
public:
    /** Message thread. */
    explicit HostParameterRelay (juce::RangedAudioParameter& parameter);

    /** Audio thread: sets the value; the listeners hear of it on the message thread, with
        the value as written (as the engine's followers got it), before any snapping. */
    void set (float normalised) noexcept;

private:
    /** Message thread: tells the listeners of the value set since the last delivery. */
    void deliver() override;

    juce::RangedAudioParameter& parameter;
    std::atomic<float> written;

    JUCE_DECLARE_NON_COPYABLE (HostParameterRelay)
};
