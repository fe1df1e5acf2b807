/*
 * Shows the current device's channels as rows and writes a flip straight back to the device
 * manager. refresh() turns the device's names into rows, while the enabled state is read from the
 * manager's set-up when asked for, so the list keeps no channel state of its own. With stereo
 * pairs on, row n stands for channels 2n and 2n + 1.
 */
#include "standalone/devices/AudioDeviceSettingsPanel.h"

#include "standalone/devices/ChannelSelection.h"

namespace
{
// The channel numbers a set-up can address.
constexpr int channelCount = 256;
} // namespace

using ChannelSelectorListBox = AudioDeviceSettingsPanel::ChannelSelectorListBox;

ChannelSelectorListBox::ChannelSelectorListBox (const AudioDeviceSetupDetails& details, BoxType boxType,
                                                const juce::String& noItemsMessage)
    : TickBoxListBox (noItemsMessage), setup (details), type (boxType)
{
}

void ChannelSelectorListBox::refresh()
{
    juce::StringArray items;
    if (auto* device = setup.manager->getCurrentAudioDevice())
    {
        const auto names = type == inputChannels ? device->getInputChannelNames() : device->getOutputChannelNames();
        if (setup.useStereoPairs)
        {
            // Five names give three rows, the last holding the fifth name alone.
            for (int i = 0; i < names.size(); i += 2)
                items.add (i + 1 < names.size() ? ChannelSelection::getPairName (names[i], names[i + 1]) : names[i].trim());
        }
        else
        {
            items = names;
        }
    }
    setItems (items);
}

bool ChannelSelectorListBox::isItemEnabled (int row) const
{
    const auto config = setup.manager->getAudioDeviceSetup();
    const auto& channels = type == inputChannels ? config.inputChannels : config.outputChannels;
    // One active channel is enough for a pair: row 1 counts as enabled when channel 2 or 3 is set.
    if (setup.useStereoPairs)
        return channels[row * 2] || channels[row * 2 + 1];
    return channels[row];
}

void ChannelSelectorListBox::paintRowBackground (juce::Graphics& g, int width, int height, bool)
{
    g.setColour (findColour (juce::ListBox::backgroundColourId, true));
    g.fillRect (0, 0, width, height);
}

void ChannelSelectorListBox::flipEnablement (int row)
{
    if (! juce::isPositiveAndBelow (row, getNumRows()))
        return;

    auto config = setup.manager->getAudioDeviceSetup();
    const auto isInput = type == inputChannels;
    // A reference, so the flip lands in config itself. The default flag must go off, or the
    // manager would choose its own channels over this set.
    auto& channels = isInput ? config.inputChannels : config.outputChannels;
    (isInput ? config.useDefaultInputChannels : config.useDefaultOutputChannels) = false;
    const auto minimum = isInput ? setup.minInputChannels : setup.minOutputChannels;
    const auto maximum = isInput ? setup.maxInputChannels : setup.maxOutputChannels;

    if (setup.useStereoPairs)
    {
        juce::BigInteger pairs;
        for (int i = 0; i < channelCount; ++i)
            if (channels[i])
                pairs.setBit (i / 2);
        // The limits count channels, so they are halved for pairs: a maximum of 2 allows one pair.
        ChannelSelection::flipBit (pairs, row, minimum / 2, maximum / 2);
        for (int i = 0; i < channelCount; ++i)
            channels.setBit (i, pairs[i / 2]);
    }
    else
    {
        ChannelSelection::flipBit (channels, row, minimum, maximum);
    }

    setup.manager->setAudioDeviceSetup (config, true);
}
