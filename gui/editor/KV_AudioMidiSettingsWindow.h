#pragma once

#include "standalone/devices/KV_AudioDeviceSelectorComponent.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace juce
{
class StandalonePluginHolder;
}

// The audio/MIDI block of the settings dialogue: the device selector over the standalone device
// host's device manager, as tall as the selector makes itself, with the active MIDI channel box
// kept on the "activeMidiChannel" user setting.
class KV_AudioMidiSettingsWindow : public juce::Component,
                                   public juce::ValueTree::Listener
{
public:
    KV_AudioMidiSettingsWindow(juce::StandalonePluginHolder& holder, juce::AudioProcessor& processor,
                               std::shared_ptr<juce::ValueTree> userSettings);
    ~KV_AudioMidiSettingsWindow() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void childBoundsChanged(juce::Component* child) override;
    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;

    KV_AudioDeviceSelectorComponent selector;

private:
    std::shared_ptr<juce::ValueTree> userSettings;
    bool isResizing = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KV_AudioMidiSettingsWindow)
};
