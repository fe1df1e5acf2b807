#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

/** The input level of the device manager, drawn with the look-and-feel's level meter and read
    every 50 ms while the meter is showing. */
class SimpleDeviceManagerInputLevelMeter : public juce::Component, public juce::Timer
{
public:
    explicit SimpleDeviceManagerInputLevelMeter (juce::AudioDeviceManager&);

    void timerCallback() override;
    void paint (juce::Graphics&) override;

private:
    const juce::AudioDeviceManager::LevelMeter::Ptr levelGetter;
    float level = 0.0f;
};
