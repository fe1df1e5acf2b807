#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>

/** A test-only audio device type with one stereo output device, "Null Output", that calls its callback
    from a thread of its own at the real-time pace of its buffer size, and keeps the loudest output
    sample it was given. No sound card is needed. */
class NullAudioDeviceType : public juce::AudioIODeviceType
{
public:
    static constexpr const char* typeName = "Null";
    static constexpr const char* deviceName = "Null Output";

    NullAudioDeviceType() : juce::AudioIODeviceType (typeName) {}

    void scanForDevices() override {}
    juce::StringArray getDeviceNames (bool wantInputNames) const override;
    int getDefaultDeviceIndex (bool forInput) const override { return forInput ? -1 : 0; }
    int getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const override;
    bool hasSeparateInputsAndOutputs() const override { return true; }
    juce::AudioIODevice* createDevice (const juce::String& outputName, const juce::String& inputName) override;

    /** The largest absolute output sample any device of this type has produced. */
    static float peakOutput() { return peak.load(); }
    static void resetPeak() { peak = 0.0f; }

    static inline std::atomic<float> peak { 0.0f };
};
