#pragma once

#include "standalone/devices/AudioDeviceSettingsPanel.h"
#include "standalone/devices/KVDialogLF.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

/** The no-device entry of the device boxes: "<< none >>". */
juce::String getNoDeviceString();

/** The panel in which the standalone application's user picks the audio device type, the devices
    with their channels, rate and buffer size, the MIDI inputs, the active MIDI channel and, when
    asked for, the MIDI output. Controls sit in the right half; everything inside draws with the
    dialogue look. The owner binds the active MIDI channel box to its setting; the selector only
    fills it. */
class KV_AudioDeviceSelectorComponent : public juce::Component, private juce::ChangeListener, private juce::Timer
{
public:
    KV_AudioDeviceSelectorComponent (juce::AudioDeviceManager&, int minInputChannels, int maxInputChannels,
                                     int minOutputChannels, int maxOutputChannels, bool showMidiInputOptions,
                                     bool showMidiOutputSelector, bool showChannelsAsStereoPairs,
                                     bool hideAdvancedOptionsWithButton);
    ~KV_AudioDeviceSelectorComponent() override;

    void resized() override;

    /** Brings every control in line with the device manager. */
    void updateAllControls();

    int getItemHeight() const noexcept { return itemHeight; }

    juce::AudioDeviceManager& deviceManager;

    /** Items "ALL" (id 1) and "1" to "16" (ids 2 to 17); the owner keeps a reference to bind it. */
    std::shared_ptr<juce::ComboBox> activeMidiChannelBox;

    /** The MIDI inputs with a tick box each, switched in the device manager. */
    class MidiInputSelectorComponentListBox : public TickBoxListBox
    {
    public:
        MidiInputSelectorComponentListBox (juce::AudioDeviceManager&, const juce::String& noItemsMessage);

        /** Reads the available MIDI inputs again. */
        void updateDevices();

        void flipEnablement (int row) override;

    private:
        bool isItemEnabled (int row) const override;
        void paintRowBackground (juce::Graphics&, int width, int height, bool rowIsSelected) override;

        juce::AudioDeviceManager& manager;
        juce::Array<juce::MidiDeviceInfo> inputs;
    };

private:
    void timerCallback() override { updateAllControls(); }
    void changeListenerCallback (juce::ChangeBroadcaster*) override { updateAllControls(); }

    void buildDeviceTypeBox();
    void buildMidiInputControls();
    void buildActiveMidiChannelBox();
    void buildMidiOutputBox();
    void rebuildSettingsPanelIfTypeChanged();
    void fillMidiOutputBox();
    void deviceTypeChanged();
    void midiOutputChanged();

    std::unique_ptr<juce::ComboBox> deviceTypeBox;
    std::unique_ptr<juce::Label> deviceTypeLabel;
    std::unique_ptr<juce::Component> settingsPanel;
    juce::String settingsPanelType;
    const int itemHeight = 24;
    const int minInputChannels, maxInputChannels, minOutputChannels, maxOutputChannels;
    const bool showChannelsAsStereoPairs;
    const bool hideAdvancedOptionsWithButton;
    juce::Array<juce::MidiDeviceInfo> currentMidiOutputs;
    std::unique_ptr<MidiInputSelectorComponentListBox> midiInputsList;
    std::unique_ptr<juce::ComboBox> midiOutputBox;
    std::unique_ptr<juce::Label> midiInputsLabel, midiOutputLabel, activeMidiChannelLabel;
    KVDialogLF dialogLook;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KV_AudioDeviceSelectorComponent)
};
