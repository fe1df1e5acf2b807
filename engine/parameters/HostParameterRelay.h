#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

/** A host parameter the audio thread sets (the sustain pedal's "Hold", the wheel's bend).
    The audio thread only stores the value and marks it; a timer on the message thread then
    tells the parameter's listeners (the host, the editor, the engine's followers), so the
    audio thread takes none of their locks. The writer feeds its own engine followers at once.
    A write made while the listeners are told marks the parameter again, so they always end
    at the last value. */
class HostParameterRelay : private juce::Timer
{
public:
    static constexpr int intervalMs = 10;

    /** Message thread. */
    explicit HostParameterRelay (juce::RangedAudioParameter& parameter);
    ~HostParameterRelay() override;

    /** Audio thread: sets the value; the listeners hear of it on the message thread, with
        the value as written (as the engine's followers got it), before any snapping. */
    void set (float normalised) noexcept;
    /** Message thread: tells the listeners of a value set since the last call. */
    void notifyListeners();

private:
    void timerCallback() override { notifyListeners(); }

    juce::RangedAudioParameter& parameter;
    std::atomic<float> written;
    std::atomic<bool> pending { false };

    JUCE_DECLARE_NON_COPYABLE (HostParameterRelay)
};
