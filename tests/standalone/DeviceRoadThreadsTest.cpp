#include "processor/Paths.h"
#include "processor/PluginProcessor.h"
#include "standalone/StandaloneHost.h"
#include "tests/standalone/NullAudioDevice.h"
#include "tests/support/UniqueTempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace
{
/** The application's device host, in this process, playing into the test-only null device: the device
    thread runs the block-size limiter, the host's callback and the audio player, which merges the MIDI
    collected for it and calls the processor. Every file lands in a scratch folder. */
class DeviceRoadThreads : public ::testing::Test
{
protected:
    void SetUp() override
    {
        juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Standalone;
        host = std::make_unique<juce::StandalonePluginHolder> (
            new juce::PropertiesFile (scratch.getChildFile ("Morvex3.settings"), juce::PropertiesFile::Options()));

        auto& devices = host->deviceManager;
        devices.addAudioDeviceType (std::make_unique<NullAudioDeviceType>());
        devices.setCurrentAudioDeviceType (NullAudioDeviceType::typeName, true);
        NullAudioDeviceType::resetPeak();
    }

    void TearDown() override
    {
        host.reset();
        NullAudioDeviceType::resetPeak();
    }

    Morvex3AudioProcessor& processor() { return dynamic_cast<Morvex3AudioProcessor&> (*host->processor); }

    void setParameter (const juce::String& id, float plainValue)
    {
        auto* parameter = processor().getValueTreeState().getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }

    void sendToPlayer (juce::MidiMessage message)
    {
        message.setTimeStamp (juce::Time::getMillisecondCounterHiRes() * 0.001);
        host->player.getMidiMessageCollector().addMessageToQueue (message);
    }

    /** Lets the device run, the message loop too, until the output peak passes level or time is up. */
    static float peakAfter (int milliseconds, float level = 2.0f)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
        while (juce::Time::getMillisecondCounter() < end && NullAudioDeviceType::peakOutput() < level)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        return NullAudioDeviceType::peakOutput();
    }

    const juce::File scratch = createUniqueTempFolder ("morvex-road-test-");
    const Paths::ScopedRoots roots { { scratch.getChildFile ("user"), scratch.getChildFile ("machine") } };
    std::unique_ptr<juce::StandalonePluginHolder> host;

public:
    ~DeviceRoadThreads() override { scratch.deleteRecursively(); }
};
} // namespace

TEST_F (DeviceRoadThreads, NotesSentToThePlayerSoundThroughTheNullDevice)
{
    auto* device = host->deviceManager.getCurrentAudioDevice();
    ASSERT_NE (device, nullptr);
    ASSERT_EQ (device->getName(), NullAudioDeviceType::deviceName);

    // No patch folder here: the parameter defaults have every mixer level at 0; give VCO 1 a level.
    setParameter ("VCO1Amp", 0.5f);
    EXPECT_LT (peakAfter (300), 1.0e-5f) << "sound without a note";

    sendToPlayer (juce::MidiMessage::noteOn (1, 57, (juce::uint8) 100));
    const auto peak = peakAfter (3000, 0.01f);
    sendToPlayer (juce::MidiMessage::noteOff (1, 57));
    std::printf ("device road: %s at %.0f Hz, %d samples a block, note peak %.3f\n",
                 device->getName().toRawUTF8(), device->getCurrentSampleRate(), device->getCurrentBufferSizeSamples(), peak);
    EXPECT_GT (peak, 0.01f);
    EXPECT_TRUE (std::isfinite (peak));
}
