/*
 * Shows and edits the audio setup for one device type. The device manager holds the truth:
 * updateAllControls creates, refills or removes controls to match its current device, and a user's
 * choice in a box goes through updateConfig, which changes one part of the manager's setup and
 * applies it. Selections made by the code are silent, so refreshing does not apply a setup again.
 * resized stacks the existing controls in one column using the enclosing selector's item height,
 * and sets the panel's own height from the result.
 */
#include "standalone/devices/AudioDeviceSettingsPanel.h"

#include "standalone/devices/KV_AudioDeviceSelectorComponent.h"
#include "standalone/devices/SimpleDeviceManagerInputLevelMeter.h"

namespace
{
// Smaller buffers are not offered.
constexpr int smallestBufferSize = 64;
constexpr int largestChannelListHeight = 100;

// Falls back to 48000 Hz when the device reports no rate, which also avoids dividing by zero. For
// example, 512 samples at 48000 Hz are 10.67 ms, shown as "512 samples (10.7 ms)".
juce::String bufferSizeText (int samples, double sampleRate)
{
    const auto rate = sampleRate > 0.0 ? sampleRate : 48000.0;
    return juce::String (samples) + " samples (" + juce::String (samples * 1000.0 / rate, 1) + " ms)";
}
} // namespace

AudioDeviceSettingsPanel::AudioDeviceSettingsPanel (juce::AudioIODeviceType& deviceType,
                                                    const AudioDeviceSetupDetails& details,
                                                    bool hideAdvancedOptionsWithButton)
    : type (deviceType), setup (details)
{
    // Without this button the advanced controls are permanently visible, since resized treats a
    // null button as "shown".
    if (hideAdvancedOptionsWithButton)
    {
        advancedSettingsButton = std::make_unique<juce::TextButton> (TRANS ("Show advanced settings..."));
        addAndMakeVisible (*advancedSettingsButton);
        advancedSettingsButton->setClickingTogglesState (true);
        advancedSettingsButton->onClick = [this]
        {
            const auto shown = advancedSettingsButton->getToggleState();
            advancedSettingsButton->setButtonText ((shown ? "Hide " : "Show ") + juce::String ("advanced settings..."));
            // Toggling does not change the panel's size, so the layout that shows or hides the
            // boxes is called directly.
            resized();
        };
    }
    // The type must have scanned before its device names or indexes are asked for. The device
    // boxes themselves do not exist until updateAllControls runs.
    type.scanForDevices();
    setup.manager->addChangeListener (this);
}

AudioDeviceSettingsPanel::~AudioDeviceSettingsPanel()
{
    // The manager keeps a plain pointer to its listeners, so it must drop this one before the
    // panel is gone.
    setup.manager->removeChangeListener (this);
}

// Brings every control in line with the manager's current device. Channel lists, rate and buffer
// size need an open device and are removed without one. The height is fitted last because it reads
// the bounds that resized has just assigned.
void AudioDeviceSettingsPanel::updateAllControls()
{
    updateOutputControls();
    updateInputControls();
    updateControlPanelButton();
    updateResetButton();

    if (auto* device = setup.manager->getCurrentAudioDevice())
    {
        updateChannelList (outputChannelList, outputChannelsLabel, ChannelSelectorListBox::outputChannels);
        updateChannelList (inputChannelList, inputChannelsLabel, ChannelSelectorListBox::inputChannels);
        updateSampleRateBox (*device);
        updateBufferSizeBox (*device);
    }
    else
    {
        removeDeviceSettings();
    }

    sendLookAndFeelChange();
    resized();
    fitHeightToChildren();
}

void AudioDeviceSettingsPanel::updateOutputControls()
{
    // A type that opens input and output as one device keeps this box even with no output
    // channels, because it is then the only place to choose the device.
    if (setup.maxOutputChannels <= 0 && type.hasSeparateInputsAndOutputs())
        return;

    if (outputDeviceBox == nullptr)
    {
        outputDeviceBox = std::make_unique<juce::ComboBox>();
        addAndMakeVisible (*outputDeviceBox);
        outputDeviceBox->onChange = [this] { updateConfig (true, false, false, false); };
        outputDeviceLabel = std::make_unique<juce::Label> (
            juce::String(), type.hasSeparateInputsAndOutputs() ? TRANS ("Output:") : TRANS ("Device:"));
        outputDeviceLabel->attachToComponent (outputDeviceBox.get(), true);

        // Created together with the box and only when outputs are in use, so later code has to
        // expect a null test button.
        if (setup.maxOutputChannels > 0)
            testButton = makeButton (TRANS ("Test"), TRANS ("Plays a test tone"), [this] { setup.manager->playTestSound(); });
    }
    addNamesToDeviceBox (*outputDeviceBox, false);
    showCurrentDevice (outputDeviceBox.get(), false);
}

void AudioDeviceSettingsPanel::updateInputControls()
{
    // Combined types have no input box; updateConfig copies the output name to the input for them.
    if (setup.maxInputChannels <= 0 || ! type.hasSeparateInputsAndOutputs())
        return;

    if (inputDeviceBox == nullptr)
    {
        inputDeviceBox = std::make_unique<juce::ComboBox>();
        addAndMakeVisible (*inputDeviceBox);
        inputDeviceBox->onChange = [this] { updateConfig (false, true, false, false); };
        inputDeviceLabel = std::make_unique<juce::Label> (juce::String(), TRANS ("Input:"));
        inputDeviceLabel->attachToComponent (inputDeviceBox.get(), true);
        inputLevelMeter = std::make_unique<SimpleDeviceManagerInputLevelMeter> (*setup.manager);
        addAndMakeVisible (*inputLevelMeter);
    }
    addNamesToDeviceBox (*inputDeviceBox, true);
    showCurrentDevice (inputDeviceBox.get(), true);
}

// Selects the device in use without triggering onChange, which would apply the setup again. Item
// ids are the device index plus one, so index 0 selects id 1, while an index of -1 selects the "no
// device" item. The box may be null, as updateConfig passes both boxes whether or not they exist.
void AudioDeviceSettingsPanel::showCurrentDevice (juce::ComboBox* box, bool asInput)
{
    if (box == nullptr)
        return;
    const auto index = type.getIndexOfDevice (setup.manager->getCurrentAudioDevice(), asInput);
    box->setSelectedId (index < 0 ? -1 : index + 1, juce::dontSendNotification);
    if (testButton != nullptr && ! asInput)
        testButton->setEnabled (index >= 0);
}

void AudioDeviceSettingsPanel::addNamesToDeviceBox (juce::ComboBox& box, bool isInputs)
{
    box.clear (juce::dontSendNotification);
    const auto names = type.getDeviceNames (isInputs);
    // Ids start at 1 because a combo box reserves 0 for "nothing selected". The "no device" item
    // gets -1, and updateConfig recognises it by the negative id.
    for (int i = 0; i < names.size(); ++i)
        box.addItem (names[i], i + 1);
    box.addItem (getNoDeviceString(), -1);
    box.setSelectedId (-1, juce::dontSendNotification);
}

void AudioDeviceSettingsPanel::updateControlPanelButton()
{
    // Dropped and made again on each call, so the button never outlasts a device that had a
    // control panel.
    controlPanelButton.reset();
    auto* device = setup.manager->getCurrentAudioDevice();
    if (device != nullptr && device->hasControlPanel())
        controlPanelButton = makeButton (TRANS ("Control Panel"), TRANS ("Opens the device's own control panel"),
                                         [this] { showControlPanel(); });
    resized();
}

void AudioDeviceSettingsPanel::updateResetButton()
{
    auto* device = setup.manager->getCurrentAudioDevice();
    if (device == nullptr || ! device->hasControlPanel())
    {
        resetButton.reset();
        return;
    }
    // An existing button is kept while the device still has a control panel, so only a new one
    // needs a layout pass.
    if (resetButton == nullptr)
    {
        resetButton = makeButton (TRANS ("Reset Device"),
                                  TRANS ("Resets the audio interface - sometimes needed after changing a device's "
                                         "properties in its custom control panel"),
                                  [this] { resetDevice(); });
        resized();
    }
}

// Needs an open device, since the pointer is used unchecked; updateAllControls calls it only in
// that case. The list and its label are created and removed together, which lets resized use the
// label whenever the list exists.
void AudioDeviceSettingsPanel::updateChannelList (std::unique_ptr<ChannelSelectorListBox>& list,
                                                  std::unique_ptr<juce::Label>& label,
                                                  ChannelSelectorListBox::BoxType direction)
{
    const auto isInput = direction == ChannelSelectorListBox::inputChannels;
    auto* device = setup.manager->getCurrentAudioDevice();
    const auto channelNames = isInput ? device->getInputChannelNames() : device->getOutputChannelNames();
    const auto maximum = isInput ? setup.maxInputChannels : setup.maxOutputChannels;
    const auto minimum = isInput ? setup.minInputChannels : setup.minOutputChannels;

    // No list is shown when there is nothing to choose: with a minimum of 2, a two-channel device
    // gets none, while a four-channel device does.
    if (maximum <= 0 || minimum >= channelNames.size())
    {
        list.reset();
        label.reset();
        return;
    }

    if (list == nullptr)
    {
        list = std::make_unique<ChannelSelectorListBox> (
            setup, direction, isInput ? TRANS ("(no audio input channels found)") : TRANS ("(no audio output channels found)"));
        addAndMakeVisible (*list);
        label = std::make_unique<juce::Label> (
            juce::String(), isInput ? TRANS ("Active input channels:") : TRANS ("Active output channels:"));
        label->setJustificationType (juce::Justification::centredRight);
        label->attachToComponent (list.get(), true);
    }
    // Also needed for a list that already existed, as the device behind it may have changed.
    list->refresh();
}

// Returns the box and hands its label back through the reference. The label stays attached when
// the box's pointer is moved, because the component itself does not move. The caller fills the box
// and sets its handler.
std::unique_ptr<juce::ComboBox> AudioDeviceSettingsPanel::makeSettingsBox (std::unique_ptr<juce::Label>& label,
                                                                           const juce::String& labelText)
{
    auto box = std::make_unique<juce::ComboBox>();
    addAndMakeVisible (*box);
    label = std::make_unique<juce::Label> (juce::String(), labelText);
    label->attachToComponent (box.get(), true);
    return box;
}

void AudioDeviceSettingsPanel::updateSampleRateBox (juce::AudioIODevice& device)
{
    if (sampleRateBox == nullptr)
    {
        sampleRateBox = makeSettingsBox (sampleRateLabel, TRANS ("Sample rate:"));
    }
    else
    {
        sampleRateBox->clear();
        sampleRateBox->onChange = nullptr;
    }

    for (auto rate : device.getAvailableSampleRates())
    {
        const auto hertz = juce::roundToInt (rate);
        // The rate in whole hertz doubles as the item id, so 44100.0 becomes "44100 Hz" with id
        // 44100 and updateConfig can read the rate straight from the selection.
        sampleRateBox->addItem (juce::String (hertz) + " Hz", hertz);
    }
    sampleRateBox->setSelectedId (juce::roundToInt (device.getCurrentSampleRate()), juce::dontSendNotification);
    // Attached after the selection is set, so filling the box does not count as a user's choice.
    sampleRateBox->onChange = [this] { updateConfig (false, false, true, false); };
}

void AudioDeviceSettingsPanel::updateBufferSizeBox (juce::AudioIODevice& device)
{
    if (bufferSizeBox == nullptr)
    {
        bufferSizeBox = makeSettingsBox (bufferSizeLabel, TRANS ("Audio buffer size:"));
    }
    else
    {
        bufferSizeBox->clear();
        bufferSizeBox->onChange = nullptr;
    }

    const auto rate = device.getCurrentSampleRate();
    for (auto size : device.getAvailableBufferSizes())
        if (size >= smallestBufferSize)
            bufferSizeBox->addItem (bufferSizeText (size, rate), size);
    // The size in samples is the id. A device running at 32 samples matches no item, as sizes
    // below 64 are left out, and the box then shows no selection.
    bufferSizeBox->setSelectedId (device.getCurrentBufferSizeSamples(), juce::dontSendNotification);
    bufferSizeBox->onChange = [this] { updateConfig (false, false, false, true); };
}

void AudioDeviceSettingsPanel::removeDeviceSettings()
{
    inputChannelsLabel.reset();
    outputChannelsLabel.reset();
    sampleRateLabel.reset();
    bufferSizeLabel.reset();
    inputChannelList.reset();
    outputChannelList.reset();
    sampleRateBox.reset();
    bufferSizeBox.reset();

    // The device boxes stay, set to "no device", so the user can still pick another one.
    for (auto* box : { outputDeviceBox.get(), inputDeviceBox.get() })
        if (box != nullptr)
            box->setSelectedId (-1, juce::dontSendNotification);
}

void AudioDeviceSettingsPanel::fitHeightToChildren()
{
    int bottom = 0;
    for (auto* child : getChildren())
        bottom = juce::jmax (bottom, child->getBottom());
    setSize (getWidth(), bottom + 4);
}

// The caller owns the button; the panel only refers to it as a child. Destroying the button takes
// it out of the panel, so resetting the pointer is enough to remove it.
std::unique_ptr<juce::TextButton> AudioDeviceSettingsPanel::makeButton (const juce::String& text,
                                                                        const juce::String& tooltip,
                                                                        std::function<void()> onClick)
{
    auto button = std::make_unique<juce::TextButton> (text, tooltip);
    addAndMakeVisible (*button);
    button->onClick = std::move (onClick);
    return button;
}

void AudioDeviceSettingsPanel::updateConfig (bool updateOutputDevice, bool updateInputDevice, bool updateSampleRate,
                                             bool updateBufferSize)
{
    // Starts from the manager's present setup, so whatever the chosen branch does not touch keeps
    // its value.
    auto config = setup.manager->getAudioDeviceSetup();
    juce::String error;

    if (updateOutputDevice || updateInputDevice)
    {
        // A negative id is the "no device" item, whose text must not be taken for a device name;
        // an empty name stands for no device.
        const auto chosenName = [] (juce::ComboBox& box) { return box.getSelectedId() < 0 ? juce::String() : box.getText(); };
        if (outputDeviceBox != nullptr)
            config.outputDeviceName = chosenName (*outputDeviceBox);
        if (inputDeviceBox != nullptr)
            config.inputDeviceName = chosenName (*inputDeviceBox);
        if (! type.hasSeparateInputsAndOutputs())
            config.inputDeviceName = config.outputDeviceName;

        // A channel selection made for the previous device need not fit the new one, so the
        // changed direction goes back to its default channels.
        if (updateInputDevice)
            config.useDefaultInputChannels = true;
        else
            config.useDefaultOutputChannels = true;

        // Passing true marks the setup as the user's own choice, which the manager then includes
        // in the state it saves.
        error = setup.manager->setAudioDeviceSetup (config, true);
        // Reads back what is really open, so after a failed change the boxes show the actual
        // device and not the attempted one.
        showCurrentDevice (inputDeviceBox.get(), true);
        showCurrentDevice (outputDeviceBox.get(), false);
        updateControlPanelButton();
        resized();
    }
    else if (updateSampleRate)
    {
        // An id of 0 means nothing is selected, and then no setup is applied.
        if (sampleRateBox->getSelectedId() > 0)
        {
            config.sampleRate = sampleRateBox->getSelectedId();
            error = setup.manager->setAudioDeviceSetup (config, true);
        }
    }
    else if (updateBufferSize)
    {
        if (bufferSizeBox->getSelectedId() > 0)
        {
            config.bufferSize = bufferSizeBox->getSelectedId();
            error = setup.manager->setAudioDeviceSetup (config, true);
        }
    }

    if (error.isNotEmpty())
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon,
                                                TRANS ("Error when trying to open audio device!"), error);
}

void AudioDeviceSettingsPanel::showControlPanel()
{
    auto* device = setup.manager->getCurrentAudioDevice();
    if (device == nullptr)
        return;

    // Keeps the rest of the program out of reach while the device's own panel is up.
    juce::Component modalBlocker;
    modalBlocker.setOpaque (true);
    modalBlocker.addToDesktop (0);
    modalBlocker.enterModalState (false);

    // A true result means the device may need reinitialising. Closing it destroys the object
    // behind the device pointer, so that pointer must not be used after this.
    if (device->showControlPanel())
    {
        setup.manager->closeAudioDevice();
        setup.manager->restartLastAudioDevice();
        getTopLevelComponent()->toFront (true);
    }
}

void AudioDeviceSettingsPanel::resetDevice()
{
    // Closing first forces a real reopen, so the device starts again with its current properties.
    setup.manager->closeAudioDevice();
    setup.manager->restartLastAudioDevice();
}

// Draws one unwrapped line, left-aligned and vertically centred. The font is 60% of the height, so
// a 20-pixel row gets 12-pixel text, and a disabled row is drawn at 60% opacity. The colour is
// looked up through the owner's parents too.
void AudioDeviceSettingsPanel::drawTextLayout (juce::Graphics& g, juce::Component& owner, juce::StringRef text,
                                               const juce::Rectangle<int>& bounds, bool enabled)
{
    const auto colour = owner.findColour (juce::ListBox::textColourId, true).withMultipliedAlpha (enabled ? 1.0f : 0.6f);

    juce::AttributedString attributed;
    attributed.setJustification (juce::Justification::centredLeft);
    attributed.setWordWrap (juce::AttributedString::none);
    attributed.append (text, juce::Font ((float) bounds.getHeight() * 0.6f), colour);

    juce::TextLayout layout;
    layout.createLayout (attributed, (float) bounds.getWidth(), (float) bounds.getHeight());
    layout.draw (g, bounds.toFloat());
}

void AudioDeviceSettingsPanel::resized()
{
    auto* selector = findParentComponentOfClass<KV_AudioDeviceSelectorComponent>();
    // Outside a selector there is no item height to lay out with, so nothing is placed yet.
    if (selector == nullptr)
        return;

    const auto h = selector->getItemHeight();
    const auto space = h / 4;
    // At a width of 400 the column starts at 200 and is 180 wide; the left half is for the labels.
    // The 3000 is only a generous supply of height: each row is cut from the top, so r.getY() is
    // the height used so far.
    juce::Rectangle<int> r (juce::roundToInt (0.5 * getWidth()), 0, juce::roundToInt (0.45 * getWidth()), 3000);

    if (outputDeviceBox != nullptr)
    {
        auto row = r.removeFromTop (h);
        if (testButton != nullptr)
        {
            testButton->changeWidthToFitText (h);
            testButton->setBounds (row.removeFromRight (testButton->getWidth()));
            row.removeFromRight (space);
        }
        outputDeviceBox->setBounds (row);
        r.removeFromTop (space);
    }

    if (inputDeviceBox != nullptr)
    {
        auto row = r.removeFromTop (h);
        // The meter takes the test button's width so that both device boxes end at the same place;
        // without a button it takes a sixth of the row.
        inputLevelMeter->setBounds (row.removeFromRight (testButton != nullptr ? testButton->getWidth() : row.getWidth() / 6));
        row.removeFromRight (space);
        inputDeviceBox->setBounds (row);
        r.removeFromTop (space);
    }

    for (auto [list, label] : { std::pair { outputChannelList.get(), outputChannelsLabel.get() },
                                std::pair { inputChannelList.get(), inputChannelsLabel.get() } })
    {
        if (list == nullptr)
            continue;
        list->setRowHeight (juce::jmax (1, juce::jmin (22, h)));
        const auto rowHeight = list->getRowHeight();
        // With an item height of 24, rows are 22 high and 100 / 22 allows 4, so eight channels
        // show 4 rows and scroll, while one channel still gets 2. The row height is kept at 1 or
        // more, which protects the division.
        const auto rows = juce::jlimit (2, juce::jmax (2, largestChannelListHeight / rowHeight), list->getNumRows());
        list->setBounds (r.removeFromTop (rowHeight * rows + 2 * list->getOutlineThickness()));
        label->setBounds (0, list->getBounds().getCentreY() - h / 2, r.getX(), h);
        r.removeFromTop (space);
    }
    r.removeFromTop (2 * space);

    if (advancedSettingsButton != nullptr && sampleRateBox != nullptr && bufferSizeBox != nullptr)
    {
        advancedSettingsButton->setBounds (r.removeFromTop (h));
        r.removeFromTop (space);
        advancedSettingsButton->changeWidthToFitText();
    }
    const auto advancedShown = advancedSettingsButton == nullptr || advancedSettingsButton->getToggleState();

    for (auto* box : { sampleRateBox.get(), bufferSizeBox.get() })
    {
        if (box == nullptr)
            continue;
        box->setVisible (advancedShown);
        // Hidden boxes take no space, so the controls below move up.
        if (advancedShown)
        {
            box->setBounds (r.removeFromTop (h));
            r.removeFromTop (space);
        }
    }
    r.removeFromTop (space);

    if (controlPanelButton != nullptr || resetButton != nullptr)
    {
        auto row = r.removeFromTop (h);
        for (auto* button : { controlPanelButton.get(), resetButton.get() })
        {
            if (button == nullptr)
                continue;
            button->setVisible (advancedShown);
            button->changeWidthToFitText (h);
            button->setBounds (row.removeFromLeft (button->getWidth()));
            row.removeFromLeft (space);
        }
        r.removeFromTop (space);
    }

    // A changed height makes the framework call resized again. Nothing above depends on the
    // height, so the second pass arrives at the same value and the recursion stops.
    setSize (getWidth(), r.getY());
}
