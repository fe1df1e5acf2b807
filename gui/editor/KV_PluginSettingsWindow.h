#pragma once

#include "gui/editor/KV_AudioMidiSettingsWindow.h"
#include "gui/editor/KV_PluginSettingsComponent.h"

#include <memory>

// The scrolled content of the settings dialogue: the audio/MIDI block, when there is one, above
// the options. Binds the block's active MIDI channel box to the "activeMidiChannel" setting and
// grows or shrinks with the block when devices change.
class KV_PluginSettingsWindow : public juce::Component
{
public:
    explicit KV_PluginSettingsWindow(std::shared_ptr<juce::ValueTree> userSettings);
    ~KV_PluginSettingsWindow() override;

    // Puts the block above the options and binds its active MIDI channel box.
    void setAudioMidiWindow(std::unique_ptr<KV_AudioMidiSettingsWindow> block);
    KV_AudioMidiSettingsWindow* getAudioMidiWindow() noexcept { return audioMidiWindow.get(); }
    KV_PluginSettingsComponent& getOptions() noexcept { return optionsComponent; }

    // The height that shows the block and every option.
    int getContentHeight() const;

    void resized() override;
    void childBoundsChanged(juce::Component* child) override;

private:
    void placeOptions();

    std::shared_ptr<juce::ValueTree> userSettings;
    KV_PluginSettingsComponent optionsComponent;
    std::unique_ptr<KV_AudioMidiSettingsWindow> audioMidiWindow;
    std::shared_ptr<juce::ComboBox> activeMidiChannelBox;
    bool isLayingOut = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KV_PluginSettingsWindow)
};
