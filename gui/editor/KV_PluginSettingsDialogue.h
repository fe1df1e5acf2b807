#pragma once

#include "gui/editor/KV_PluginSettingsWindow.h"
#include "standalone/devices/KVDialogLF.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// The content of the settings window: the maker's logo, the product's name and version, the
// "Manual" button, and below them the scrolled audio/MIDI block and options, all in the dark
// dialogue look. The audio/MIDI block is there only inside the standalone application.
class KV_PluginSettingsDialogue : public juce::Component
{
public:
    KV_PluginSettingsDialogue(std::shared_ptr<juce::ValueTree> userSettings, juce::AudioProcessor* processor);
    ~KV_PluginSettingsDialogue() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

    KV_PluginSettingsWindow& getSettingsWindow() noexcept { return settingsWindow; }
    juce::Label& getTitleLabel() noexcept { return titleLabel; }
    juce::TextButton& getManualButton() noexcept { return manualButton; }
    juce::Viewport& getViewport() noexcept { return viewport; }

private:
    struct Header;
    Header header() const;

    KVDialogLF dialogueLookAndFeel;
    std::unique_ptr<juce::Drawable> logo;
    juce::Label titleLabel;
    juce::TextButton manualButton;
    KV_PluginSettingsWindow settingsWindow;
    juce::Viewport viewport { "viewport" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KV_PluginSettingsDialogue)
};
