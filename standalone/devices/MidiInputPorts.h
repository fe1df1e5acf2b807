#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

/** The MIDI inputs the device selector lists and switches on or off: the platform's, reached through
    the framework and the device manager, unless a ScopedMidiInputPorts has put others in place. */
class MidiInputPorts
{
public:
    virtual ~MidiInputPorts() = default;

    virtual juce::Array<juce::MidiDeviceInfo> getAvailableInputs() = 0;
    virtual bool isEnabled (juce::AudioDeviceManager&, const juce::String& identifier) = 0;
    virtual void setEnabled (juce::AudioDeviceManager&, const juce::String& identifier, bool shouldBeEnabled) = 0;

    /** The ports in use now. */
    static MidiInputPorts& current();
};

/** While alive, makes the given ports the ones in use (tests plug and unplug inputs through it). */
class ScopedMidiInputPorts
{
public:
    explicit ScopedMidiInputPorts (MidiInputPorts& ports);
    ~ScopedMidiInputPorts();

    ScopedMidiInputPorts (const ScopedMidiInputPorts&) = delete;
    ScopedMidiInputPorts& operator= (const ScopedMidiInputPorts&) = delete;

private:
    MidiInputPorts* const previous;
};
