#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <map>
#include <memory>

/** What a test-only null device type offers; the defaults are one stereo output device,
    "Null Output", with no inputs. */
struct NullDeviceScript
{
    juce::String typeName = "Null";
    juce::StringArray outputDevices { "Null Output" };
    juce::StringArray inputDevices;
    /** When false the type's inputs and outputs are one device, named in outputDevices. */
    bool separateInputsAndOutputs = true;
    juce::StringArray outputChannels { "Left", "Right" };
    juce::StringArray inputChannels;
    juce::Array<double> sampleRates { 44100.0, 48000.0 };
    juce::Array<int> bufferSizes { 256, 512 };
    int defaultBufferSize = 512;
    /** The device runs at a real rate but reports 0 as its current rate. */
    bool reportsZeroSampleRate = false;
    bool hasControlPanel = false;
    /** What showing the control panel answers: true when the settings may have changed. */
    bool controlPanelChangesSettings = true;
    /** The constant sample every active input channel delivers. */
    float inputLevel = 0.0f;
    /** Devices, by name, whose open fails with the given error text. */
    std::map<juce::String, juce::String> openErrors;
};

/** A test-only audio device type whose devices call their callback from a thread of their own at
    the real-time pace of their buffer size, and keep the loudest output sample they were given.
    No sound card is needed. What it offers is scripted; it counts opens and control panel shows. */
class NullAudioDeviceType : public juce::AudioIODeviceType
{
public:
    static constexpr const char* typeName = "Null";
    static constexpr const char* deviceName = "Null Output";

    /** What the type's devices did, shared with every device it made. */
    struct Counts
    {
        int opens = 0;
        int controlPanelShows = 0;
    };

    explicit NullAudioDeviceType (NullDeviceScript script = {});

    void scanForDevices() override {}
    juce::StringArray getDeviceNames (bool wantInputNames) const override;
    int getDefaultDeviceIndex (bool forInput) const override;
    int getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const override;
    bool hasSeparateInputsAndOutputs() const override { return script->separateInputsAndOutputs; }
    juce::AudioIODevice* createDevice (const juce::String& outputName, const juce::String& inputName) override;

    const Counts& counts() const { return *deviceCounts; }

    /** The largest absolute output sample any device of this kind has produced. */
    static float peakOutput() { return peak.load(); }
    static void resetPeak() { peak = 0.0f; }

    static inline std::atomic<float> peak { 0.0f };

private:
    const std::shared_ptr<const NullDeviceScript> script;
    const std::shared_ptr<Counts> deviceCounts = std::make_shared<Counts>();
};
