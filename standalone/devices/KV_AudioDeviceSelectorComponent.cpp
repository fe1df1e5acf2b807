/*
 * Stacks the audio device type box, the settings panel of the current type, the MIDI input list,
 * the MIDI channel box and the MIDI output box, and keeps them in step with the device manager.
 * The constructor builds the controls once, some of them only on request, and updateAllControls()
 * then refreshes them from the manager and lays them out. User choices travel the other way,
 * through the onChange handlers into the manager. The settings panel is the exception to building
 * once: it is replaced when the device type changes. The manager is held by reference and must
 * outlive this component.
 */
#include "standalone/devices/KV_AudioDeviceSelectorComponent.h"

juce::String getNoDeviceString()
{
    return "<< " + TRANS ("none") + " >>";
}

KV_AudioDeviceSelectorComponent::KV_AudioDeviceSelectorComponent (
    juce::AudioDeviceManager& manager, int minInputs, int maxInputs, int minOutputs, int maxOutputs,
    bool showMidiInputOptions, bool showMidiOutputSelector, bool stereoPairs, bool hideAdvancedOptions)
    : deviceManager (manager),
      minInputChannels (minInputs),
      maxInputChannels (maxInputs),
      minOutputChannels (minOutputs),
      maxOutputChannels (maxOutputs),
      showChannelsAsStereoPairs (stereoPairs),
      hideAdvancedOptionsWithButton (hideAdvancedOptions)
{
    buildDeviceTypeBox();
    if (showMidiInputOptions)
        buildMidiInputControls();
    // Built without a condition because resized() uses this box without a null check, and
    // updateAllControls() below ends in resized().
    buildActiveMidiChannelBox();
    if (showMidiOutputSelector)
        buildMidiOutputBox();

    deviceManager.addChangeListener (this);
    updateAllControls();
    startTimer (1000);
    // Last, so that every child built above draws with it.
    setLookAndFeel (&dialogLook);
}

KV_AudioDeviceSelectorComponent::~KV_AudioDeviceSelectorComponent()
{
    deviceManager.removeChangeListener (this);
    // The look is a member, so it must be detached before the members are destroyed.
    setLookAndFeel (nullptr);
}

void KV_AudioDeviceSelectorComponent::buildDeviceTypeBox()
{
    const auto& types = deviceManager.getAvailableDeviceTypes();
    // With a single type there is nothing to choose; the box stays null and the other methods test
    // for that.
    if (types.size() <= 1)
        return;

    deviceTypeBox = std::make_unique<juce::ComboBox>();
    // Ids start at 1 because a combo box uses id 0 for "nothing selected"; the readers subtract 1
    // to get the index back.
    for (int i = 0; i < types.size(); ++i)
        deviceTypeBox->addItem (types.getUnchecked (i)->getTypeName(), i + 1);
    addAndMakeVisible (*deviceTypeBox);
    deviceTypeBox->onChange = [this] { deviceTypeChanged(); };

    deviceTypeLabel = std::make_unique<juce::Label> (juce::String(), TRANS ("Audio device type:"));
    deviceTypeLabel->setJustificationType (juce::Justification::centredRight);
    deviceTypeLabel->attachToComponent (deviceTypeBox.get(), true);
}

void KV_AudioDeviceSelectorComponent::buildMidiInputControls()
{
    midiInputsList = std::make_unique<MidiInputSelectorComponentListBox> (
        deviceManager, "(" + TRANS ("No MIDI inputs available") + ")");
    addAndMakeVisible (*midiInputsList);

    midiInputsLabel = std::make_unique<juce::Label> (juce::String(), TRANS ("Active MIDI inputs:"));
    midiInputsLabel->setJustificationType (juce::Justification::topRight);
    midiInputsLabel->attachToComponent (midiInputsList.get(), true);
}

void KV_AudioDeviceSelectorComponent::buildActiveMidiChannelBox()
{
    activeMidiChannelBox = std::make_shared<juce::ComboBox>();
    addAndMakeVisible (*activeMidiChannelBox);
    activeMidiChannelBox->addItem ("ALL", 1);
    // "ALL" holds id 1, so a channel's id is its number plus one: channel 10 has id 11.
    for (int channel = 1; channel <= 16; ++channel)
        activeMidiChannelBox->addItem (juce::String (channel), channel + 1);
    activeMidiChannelBox->setSelectedId (1, juce::dontSendNotification);

    activeMidiChannelLabel = std::make_unique<juce::Label>();
    activeMidiChannelLabel->setText ("Active MIDI channel", juce::dontSendNotification);
    activeMidiChannelLabel->setJustificationType (juce::Justification::centredRight);
    activeMidiChannelLabel->attachToComponent (activeMidiChannelBox.get(), true);
}

void KV_AudioDeviceSelectorComponent::buildMidiOutputBox()
{
    midiOutputBox = std::make_unique<juce::ComboBox>();
    addAndMakeVisible (*midiOutputBox);
    midiOutputBox->onChange = [this] { midiOutputChanged(); };

    midiOutputLabel = std::make_unique<juce::Label> ("lm", TRANS ("MIDI Output:"));
    midiOutputLabel->attachToComponent (midiOutputBox.get(), true);
}

void KV_AudioDeviceSelectorComponent::updateAllControls()
{
    // Must come before the panel is rebuilt: setting the text also selects the matching item,
    // whose id the rebuild reads. No notification is sent, or showing the type would count as the
    // user choosing it.
    if (deviceTypeBox != nullptr)
        deviceTypeBox->setText (deviceManager.getCurrentAudioDeviceType(), juce::dontSendNotification);

    rebuildSettingsPanelIfTypeChanged();

    if (midiInputsList != nullptr)
    {
        midiInputsList->updateDevices();
    }

    if (midiOutputBox != nullptr)
        fillMidiOutputBox();

    resized();
}

void KV_AudioDeviceSelectorComponent::rebuildSettingsPanelIfTypeChanged()
{
    const auto currentType = deviceManager.getCurrentAudioDeviceType();
    // A null panel forces a rebuild even when the type name is unchanged; deviceTypeChanged()
    // relies on this.
    if (settingsPanel != nullptr && currentType == settingsPanelType)
        return;

    settingsPanelType = currentType;
    settingsPanel.reset();

    // Without a type box the first type is used. An index outside the array, such as -1 when
    // nothing is selected, yields a null type and leaves the component without a panel.
    const auto index = deviceTypeBox != nullptr ? deviceTypeBox->getSelectedId() - 1 : 0;
    auto* type = deviceManager.getAvailableDeviceTypes()[index];
    if (type == nullptr)
        return;

    const AudioDeviceSetupDetails details { &deviceManager, minInputChannels, maxInputChannels,
                                            minOutputChannels, maxOutputChannels, showChannelsAsStereoPairs };
    auto panel = std::make_unique<AudioDeviceSettingsPanel> (*type, details, hideAdvancedOptionsWithButton);
    addAndMakeVisible (*panel);
    // The panel sets its height here, which resized() needs for placing everything below it.
    panel->updateAllControls();
    settingsPanel = std::move (panel);
}

void KV_AudioDeviceSelectorComponent::fillMidiOutputBox()
{
    midiOutputBox->clear();
    // This array and the box items must be refilled together, since item id i + 1 is later turned
    // back into index i.
    currentMidiOutputs = juce::MidiOutput::getAvailableDevices();
    midiOutputBox->addItem (getNoDeviceString(), -1);
    midiOutputBox->addSeparator();

    const auto& chosen = deviceManager.getDefaultMidiOutputIdentifier();
    for (int i = 0; i < currentMidiOutputs.size(); ++i)
    {
        midiOutputBox->addItem (currentMidiOutputs.getReference (i).name, i + 1);
        // Compared by identifier because two devices can carry the same name. The selection
        // notifies asynchronously, so midiOutputChanged() runs after the list is complete.
        if (chosen.isNotEmpty() && currentMidiOutputs.getReference (i).identifier == chosen)
            midiOutputBox->setSelectedId (i + 1);
    }
}

void KV_AudioDeviceSelectorComponent::deviceTypeChanged()
{
    auto* type = deviceManager.getAvailableDeviceTypes()[deviceTypeBox->getSelectedId() - 1];
    if (type == nullptr)
        return;

    // The panel holds a reference to the old type and listens to the manager, so it goes before
    // the switch. updateAllControls() then finds it null and builds a new one.
    settingsPanel.reset();
    deviceManager.setCurrentAudioDeviceType (type->getTypeName(), true);
    updateAllControls();
}

void KV_AudioDeviceSelectorComponent::midiOutputChanged()
{
    const auto position = midiOutputBox->getSelectedId() - 1;
    // Id 3 gives position 2. The no-device entry (-1) and an empty selection (0) give -2 and -1,
    // which are out of range, so both end as no device.
    const auto identifier = midiOutputBox->getSelectedId() != -1 && juce::isPositiveAndBelow (position, currentMidiOutputs.size())
                                ? currentMidiOutputs.getReference (position).identifier
                                : juce::String();
    deviceManager.setDefaultMidiOutputDevice (identifier);
}

void KV_AudioDeviceSelectorComponent::resized()
{
    // The column for the boxes: at a width of 600 it starts at 300 and is 270 wide, leaving the
    // left half to the attached labels. The height of 3000 is only a supply to cut from; the real
    // height is set at the end.
    juce::Rectangle<int> r (juce::roundToInt (0.5 * getWidth()), 15, juce::roundToInt (0.45 * getWidth()), 3000);
    const auto h = itemHeight;
    const auto space = h / 4;

    if (deviceTypeBox != nullptr)
    {
        deviceTypeBox->setBounds (r.removeFromTop (h));
        r.removeFromTop (3 * space);
    }

    if (settingsPanel != nullptr)
    {
        // The panel sets its own height as it lays itself out.
        settingsPanel->resized();
        settingsPanel->setBounds (0, r.getY(), juce::jmax (0, getWidth()), settingsPanel->getHeight());
        r.removeFromTop (settingsPanel->getHeight() + space);
    }

    if (midiInputsList != nullptr)
    {
        midiInputsList->setRowHeight (juce::jmax (1, juce::jmin (22, h)));
        const auto rowHeight = midiInputsList->getRowHeight();
        const auto outline = 2 * midiInputsList->getOutlineThickness();
        // Keeps back one gap and one item height below the list. With no space left this turns
        // negative, and the lower limit of two rows takes over.
        const auto roomLeft = getHeight() - r.getY() - space - h;
        // With h at 24, rows of 22, an outline total of 2 and 10 inputs, the rows want 222 and the
        // cap of eight items is 192; if 150 is left, this pass gives 150.
        const auto height = juce::jmax (2 * rowHeight + outline,
                                        juce::jmin (rowHeight * midiInputsList->getNumRows() + outline,
                                                    juce::jmin (8 * h, roomLeft)));
        midiInputsList->setBounds (r.removeFromTop (height));
        r.removeFromTop (space);
    }

    activeMidiChannelBox->setBounds (r.removeFromTop (h));
    if (midiOutputBox != nullptr)
        midiOutputBox->setBounds (r.removeFromTop (h));
    r.removeFromTop (h);

    // A changed height makes setSize call resized() again before it returns. While the room left
    // limits the list, a pass ends at least one item height taller than it began, so the list
    // grows until it shows all its rows or reaches eight item heights, and then the height
    // settles.
    setSize (getWidth(), r.getY());
}
