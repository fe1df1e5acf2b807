#pragma once

#include "standalone/devices/TickBoxListBox.h"

#include <juce_audio_devices/juce_audio_devices.h>

/** What the device selector hands to the settings panel and its channel lists. */
struct AudioDeviceSetupDetails
{
    juce::AudioDeviceManager* manager = nullptr;
    int minInputChannels = 0, maxInputChannels = 0;
    int minOutputChannels = 0, maxOutputChannels = 0;
    bool useStereoPairs = false;
};

/** The controls of one audio device type inside the device selector: output and input device boxes
    with the test button and the input level meter, the active channel lists, the sample rate and
    buffer size boxes, and the device's control panel and reset buttons. Every choice goes to the
    device manager at once; a device that fails to open is reported in the framework's warning box. */
class AudioDeviceSettingsPanel : public juce::Component, private juce::ChangeListener
{
public:
    /** The active input (0) or output (1) channels of the current device, one row per channel, or
        per stereo pair. */
    class ChannelSelectorListBox : public TickBoxListBox
    {
    public:
        enum BoxType
        {
            inputChannels = 0,
            outputChannels = 1
        };

        ChannelSelectorListBox (const AudioDeviceSetupDetails&, BoxType, const juce::String& noItemsMessage);

        /** Reads the channel names of the current device again. */
        void refresh();

        void flipEnablement (int row) override;

    private:
        bool isItemEnabled (int row) const override;
        void paintRowBackground (juce::Graphics&, int width, int height, bool rowIsSelected) override;

        const AudioDeviceSetupDetails setup;
        const BoxType type;
    };

    AudioDeviceSettingsPanel (juce::AudioIODeviceType&, const AudioDeviceSetupDetails&, bool hideAdvancedOptionsWithButton);
    ~AudioDeviceSettingsPanel() override;

    /** Creates, fills and removes the controls to match the device manager, then sets the height. */
    void updateAllControls();
    void updateControlPanelButton();

    /** Applies one choice of the boxes to the device manager; an error opens the warning box. */
    void updateConfig (bool updateOutputDevice, bool updateInputDevice, bool updateSampleRate, bool updateBufferSize);

    /** Fills a device box with the type's input or output device names (ids 1 to n) and the
        no-device entry (id -1), which it selects. */
    void addNamesToDeviceBox (juce::ComboBox&, bool isInputs);

    void resized() override;

    /** One list item's text in the owner's list text colour, dimmed when not enabled. */
    static void drawTextLayout (juce::Graphics&, juce::Component& owner, juce::StringRef text,
                                const juce::Rectangle<int>& bounds, bool enabled);

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { updateAllControls(); }

    void updateOutputControls();
    void updateInputControls();
    void updateResetButton();
    void updateChannelList (std::unique_ptr<ChannelSelectorListBox>&, std::unique_ptr<juce::Label>&,
                            ChannelSelectorListBox::BoxType);
    void updateSampleRateBox (juce::AudioIODevice&);
    void updateBufferSizeBox (juce::AudioIODevice&);
    void removeDeviceSettings();
    void showCurrentDevice (juce::ComboBox*, bool asInput);
    void showControlPanel();
    void resetDevice();
    void fitHeightToChildren();
    std::unique_ptr<juce::ComboBox> makeSettingsBox (std::unique_ptr<juce::Label>&, const juce::String& labelText);
    std::unique_ptr<juce::TextButton> makeButton (const juce::String& text, const juce::String& tooltip,
                                                  std::function<void()> onClick);

    juce::AudioIODeviceType& type;
    const AudioDeviceSetupDetails setup;

    std::unique_ptr<juce::ComboBox> outputDeviceBox, inputDeviceBox, sampleRateBox, bufferSizeBox;
    std::unique_ptr<juce::Label> outputDeviceLabel, inputDeviceLabel, sampleRateLabel, bufferSizeLabel,
        inputChannelsLabel, outputChannelsLabel;
    std::unique_ptr<juce::TextButton> testButton;
    std::unique_ptr<juce::Component> inputLevelMeter;
    std::unique_ptr<juce::TextButton> controlPanelButton, advancedSettingsButton, resetButton;
    std::unique_ptr<ChannelSelectorListBox> inputChannelList, outputChannelList;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioDeviceSettingsPanel)
};
