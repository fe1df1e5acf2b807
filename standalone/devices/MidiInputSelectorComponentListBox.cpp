/*
 * Fills a tick box list with the available MIDI inputs and switches them through the ports in use.
 * The device array and the row texts are replaced together, so a row number indexes both. Whether
 * an input is on is not stored here: painting and flipping ask the ports again, by the device's
 * identifier.
 */
#include "standalone/devices/KV_AudioDeviceSelectorComponent.h"

#include "standalone/devices/MidiInputPorts.h"

using MidiInputList = KV_AudioDeviceSelectorComponent::MidiInputSelectorComponentListBox;

MidiInputList::MidiInputSelectorComponentListBox (juce::AudioDeviceManager& deviceManager,
                                                  const juce::String& noItemsMessage)
    : TickBoxListBox (noItemsMessage), manager (deviceManager)
{
    updateDevices();
}

void MidiInputList::updateDevices()
{
    inputs = MidiInputPorts::current().getAvailableInputs();
    juce::StringArray names;
    for (const auto& input : inputs)
        names.add (input.name);
    setItems (names);
}

bool MidiInputList::isItemEnabled (int row) const
{
    return MidiInputPorts::current().isEnabled (manager, inputs.getReference (row).identifier);
}

void MidiInputList::paintRowBackground (juce::Graphics& g, int width, int height, bool rowIsSelected)
{
    if (rowIsSelected)
    {
        g.setColour (getLookAndFeel().findColour (juce::TextEditor::highlightColourId).withMultipliedAlpha (0.3f));
        g.fillRect (0, 0, width, height);
    }
}

void MidiInputList::flipEnablement (int row)
{
    if (! juce::isPositiveAndBelow (row, inputs.size()))
        return;
    // The identifier, not the name shown in the row, picks the device, so inputs of the same name
    // can be told apart.
    const auto& identifier = inputs.getReference (row).identifier;
    auto& ports = MidiInputPorts::current();
    ports.setEnabled (manager, identifier, ! ports.isEnabled (manager, identifier));
}
