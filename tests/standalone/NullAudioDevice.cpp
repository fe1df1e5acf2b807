/*
 * Plays audio without hardware: a thread of the device's own calls the audio callback once per
 * block, paced by the clock, and records the loudest output sample. A device type object hands out
 * such devices by name, and each device shares the type's script and counters through shared
 * pointers. The script decides names, channels, rates and scripted open failures. A device is
 * opened first, which fixes rate, size and channels, then started with a callback; stopping ends
 * the thread before the callback is let go.
 */
#include "tests/standalone/NullAudioDevice.h"

#include <cmath>

namespace
{
class NullAudioDevice : public juce::AudioIODevice, private juce::Thread
{
public:
    // The device takes the output's name, or the input's when it has no output. The base class
    // reads typeName through deviceScript before the member initialiser moves the pointer away,
    // because bases are initialised first.
    NullAudioDevice (std::shared_ptr<const NullDeviceScript> deviceScript, std::shared_ptr<NullAudioDeviceType::Counts> deviceCounts,
                     const juce::String& output, const juce::String& input)
        : juce::AudioIODevice (output.isNotEmpty() ? output : input, deviceScript->typeName),
          juce::Thread ("null audio device"),
          script (std::move (deviceScript)),
          counts (std::move (deviceCounts)),
          outputName (output),
          inputName (input)
    {
    }
    // Closing here stops the thread while the members that run() uses still exist.
    ~NullAudioDevice() override { close(); }

    const juce::String& getOutputName() const { return outputName; }
    const juce::String& getInputName() const { return inputName; }

    juce::StringArray getOutputChannelNames() override { return outputName.isNotEmpty() ? script->outputChannels : juce::StringArray(); }
    juce::StringArray getInputChannelNames() override { return inputName.isNotEmpty() ? script->inputChannels : juce::StringArray(); }
    juce::Array<double> getAvailableSampleRates() override { return script->sampleRates; }
    juce::Array<int> getAvailableBufferSizes() override { return script->bufferSizes; }
    int getDefaultBufferSize() override { return script->defaultBufferSize; }

    juce::String open (const juce::BigInteger& inputs, const juce::BigInteger& outputs, double rate, int size) override
    {
        // Counted before the failure check, so an open that the script makes fail adds to the
        // count too.
        ++counts->opens;
        const auto failure = script->openErrors.find (getName());
        if (failure != script->openErrors.end())
            return lastError = failure->second;

        // A rate or size of zero or less selects a fallback: 48000 Hz, or the script's default
        // block size.
        sampleRate = rate > 0 ? rate : 48000.0;
        bufferSize = size > 0 ? size : script->defaultBufferSize;
        activeOutputs = outputs;
        // Drops requested channels the device doesn't have. With two output names and bits 0 to 3
        // requested, the range starts at bit 2 and clears everything above, leaving bits 0 and 1.
        // For an empty request getHighestBit() is -1, so the range has length 0.
        activeOutputs.setRange (getOutputChannelNames().size(), activeOutputs.getHighestBit() + 1, false);
        activeInputs = inputs;
        activeInputs.setRange (getInputChannelNames().size(), activeInputs.getHighestBit() + 1, false);
        opened = true;
        return lastError = {};
    }

    void close() override
    {
        stop();
        opened = false;
    }

    bool isOpen() override { return opened; }

    void start (juce::AudioIODeviceCallback* newCallback) override
    {
        // A null callback is ignored, and so is a second start while one is playing.
        if (newCallback == nullptr || callback != nullptr)
            return;
        // The callback is prepared before the thread exists, so its first block comes after
        // audioDeviceAboutToStart. The member must be set before startThread, because run() uses
        // it without a null check.
        newCallback->audioDeviceAboutToStart (this);
        callback = newCallback;
        startThread (juce::Thread::Priority::high);
    }

    void stop() override
    {
        if (callback == nullptr)
            return;
        // The thread is asked to exit and waited for, up to two seconds, before the pointer is
        // cleared, because run() reads it for each block. audioDeviceStopped comes last, when
        // isPlaying() already answers false.
        stopThread (2000);
        auto* old = callback;
        callback = nullptr;
        old->audioDeviceStopped();
    }

    bool isPlaying() override { return callback != nullptr; }
    juce::String getLastError() override { return lastError; }
    int getCurrentBufferSizeSamples() override { return bufferSize; }
    // Only the reported rate becomes 0; run() paces itself by the sampleRate member.
    double getCurrentSampleRate() override { return script->reportsZeroSampleRate ? 0.0 : sampleRate; }
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return activeOutputs; }
    juce::BigInteger getActiveInputChannels() const override { return activeInputs; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }

    bool hasControlPanel() const override { return script->hasControlPanel; }

    bool showControlPanel() override
    {
        ++counts->controlPanelShows;
        return script->controlPanelChangesSettings;
    }

private:
    void run() override
    {
        const auto outputCount = juce::jmax (1, activeOutputs.getHighestBit() + 1);
        const auto inputCount = activeInputs.countNumberOfSetBits();
        juce::AudioBuffer<float> buffer (outputCount, bufferSize);
        // With no active inputs the buffer still has one channel, but the callback is told of
        // zero.
        juce::AudioBuffer<float> input (juce::jmax (1, inputCount), bufferSize);
        // In milliseconds: 512 samples at 48000 Hz give about 10.67.
        const auto period = bufferSize / sampleRate * 1000.0;
        auto next = juce::Time::getMillisecondCounterHiRes();
        while (! threadShouldExit())
        {
            // Without the clear, a callback that writes nothing would be measured on the previous
            // block's sound.
            buffer.clear();
            for (int channel = 0; channel < inputCount; ++channel)
                juce::FloatVectorOperations::fill (input.getWritePointer (channel), script->inputLevel, bufferSize);
            callback->audioDeviceIOCallbackWithContext (input.getArrayOfReadPointers(), inputCount,
                                                        buffer.getArrayOfWritePointers(), outputCount, bufferSize, {});
            const auto loudest = buffer.getMagnitude (0, bufferSize);
            if (loudest > NullAudioDeviceType::peak.load())
                NullAudioDeviceType::peak = loudest;

            // The deadline moves by exact periods, so the whole milliseconds used for waiting add
            // no drift: 10.67 waits 10, and the next deadline is still 21.33 after the start. A
            // late block is followed by blocks without a wait until the pace is caught up.
            next += period;
            const auto remaining = next - juce::Time::getMillisecondCounterHiRes();
            if (remaining > 0)
                juce::Thread::wait (static_cast<int> (remaining));
        }
    }

    const std::shared_ptr<const NullDeviceScript> script;
    const std::shared_ptr<NullAudioDeviceType::Counts> counts;
    const juce::String outputName, inputName;
    double sampleRate = 48000.0;
    int bufferSize = 512;
    juce::BigInteger activeOutputs, activeInputs;
    bool opened = false;
    juce::String lastError;
    // Not null exactly while the device counts as playing. It is written before the thread starts
    // and after it was stopped.
    juce::AudioIODeviceCallback* callback = nullptr;
};
} // namespace

NullAudioDeviceType::NullAudioDeviceType (NullDeviceScript deviceScript)
    : juce::AudioIODeviceType (deviceScript.typeName),
      script (std::make_shared<const NullDeviceScript> (std::move (deviceScript)))
{
}

juce::StringArray NullAudioDeviceType::getDeviceNames (bool wantInputNames) const
{
    // A type with combined devices answers its output names for inputs as well.
    return wantInputNames && script->separateInputsAndOutputs ? script->inputDevices : script->outputDevices;
}

int NullAudioDeviceType::getDefaultDeviceIndex (bool forInput) const
{
    return getDeviceNames (forInput).isEmpty() ? -1 : 0;
}

int NullAudioDeviceType::getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const
{
    auto* ours = dynamic_cast<NullAudioDevice*> (device);
    if (ours == nullptr)
        return -1;
    // In a combined type an input query must use the output name, since that is the list
    // getDeviceNames() answers. A null device or one of another class has already given -1.
    const auto& name = asInput && script->separateInputsAndOutputs ? ours->getInputName() : ours->getOutputName();
    return getDeviceNames (asInput).indexOf (name);
}

juce::AudioIODevice* NullAudioDeviceType::createDevice (const juce::String& outputName, const juce::String& inputName)
{
    // A name the type doesn't know becomes an empty string, so "Null Output" with an unknown input
    // gives an output-only device. The caller owns the result, which is null when neither name is
    // known.
    const auto knownOutput = script->outputDevices.contains (outputName);
    const auto knownInput = getDeviceNames (true).contains (inputName);
    if (! knownOutput && ! knownInput)
        return nullptr;
    return new NullAudioDevice (script, deviceCounts, knownOutput ? outputName : juce::String(),
                                knownInput ? inputName : juce::String());
}
