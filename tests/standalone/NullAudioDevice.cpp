#include "tests/standalone/NullAudioDevice.h"

#include <cmath>

namespace
{
class NullAudioDevice : public juce::AudioIODevice, private juce::Thread
{
public:
    NullAudioDevice() : juce::AudioIODevice (NullAudioDeviceType::deviceName, NullAudioDeviceType::typeName),
                        juce::Thread ("null audio device") {}
    ~NullAudioDevice() override { close(); }

    juce::StringArray getOutputChannelNames() override { return { "Left", "Right" }; }
    juce::StringArray getInputChannelNames() override { return {}; }
    juce::Array<double> getAvailableSampleRates() override { return { 44100.0, 48000.0 }; }
    juce::Array<int> getAvailableBufferSizes() override { return { 256, 512 }; }
    int getDefaultBufferSize() override { return 512; }

    juce::String open (const juce::BigInteger&, const juce::BigInteger& outputs, double rate, int size) override
    {
        sampleRate = rate > 0 ? rate : 48000.0;
        bufferSize = size > 0 ? size : 512;
        activeOutputs = outputs;
        activeOutputs.setRange (2, activeOutputs.getHighestBit() + 1, false);
        opened = true;
        return {};
    }

    void close() override
    {
        stop();
        opened = false;
    }

    bool isOpen() override { return opened; }

    void start (juce::AudioIODeviceCallback* newCallback) override
    {
        if (newCallback == nullptr || callback != nullptr)
            return;
        newCallback->audioDeviceAboutToStart (this);
        callback = newCallback;
        startThread (juce::Thread::Priority::high);
    }

    void stop() override
    {
        if (callback == nullptr)
            return;
        stopThread (2000);
        auto* old = callback;
        callback = nullptr;
        old->audioDeviceStopped();
    }

    bool isPlaying() override { return callback != nullptr; }
    juce::String getLastError() override { return {}; }
    int getCurrentBufferSizeSamples() override { return bufferSize; }
    double getCurrentSampleRate() override { return sampleRate; }
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return activeOutputs; }
    juce::BigInteger getActiveInputChannels() const override { return {}; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }

private:
    void run() override
    {
        juce::AudioBuffer<float> buffer (2, bufferSize);
        const auto period = bufferSize / sampleRate * 1000.0;
        auto next = juce::Time::getMillisecondCounterHiRes();
        while (! threadShouldExit())
        {
            buffer.clear();
            callback->audioDeviceIOCallbackWithContext (nullptr, 0, buffer.getArrayOfWritePointers(), 2,
                                                        bufferSize, {});
            const auto loudest = buffer.getMagnitude (0, bufferSize);
            if (loudest > NullAudioDeviceType::peak.load())
                NullAudioDeviceType::peak = loudest;

            next += period;
            const auto remaining = next - juce::Time::getMillisecondCounterHiRes();
            if (remaining > 0)
                juce::Thread::wait (static_cast<int> (remaining));
        }
    }

    double sampleRate = 48000.0;
    int bufferSize = 512;
    juce::BigInteger activeOutputs;
    bool opened = false;
    juce::AudioIODeviceCallback* callback = nullptr;
};
} // namespace

juce::StringArray NullAudioDeviceType::getDeviceNames (bool wantInputNames) const
{
    if (wantInputNames)
        return {};
    return { deviceName };
}

int NullAudioDeviceType::getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const
{
    return device != nullptr && ! asInput && device->getName() == deviceName ? 0 : -1;
}

juce::AudioIODevice* NullAudioDeviceType::createDevice (const juce::String& outputName, const juce::String&)
{
    if (outputName.isNotEmpty() && outputName != deviceName)
        return nullptr;
    return new NullAudioDevice();
}
