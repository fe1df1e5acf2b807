/*
 * Decides which MIDI inputs the rest of the program sees. One static pointer, shared by the
 * functions here, names the replacement ports; while it is null, current() hands out the
 * platform's own, built at the first call.
 */
#include "standalone/devices/MidiInputPorts.h"

namespace
{
class PlatformMidiInputPorts : public MidiInputPorts
{
public:
    juce::Array<juce::MidiDeviceInfo> getAvailableInputs() override { return juce::MidiInput::getAvailableDevices(); }

    bool isEnabled (juce::AudioDeviceManager& manager, const juce::String& identifier) override
    {
        return manager.isMidiInputDeviceEnabled (identifier);
    }

    void setEnabled (juce::AudioDeviceManager& manager, const juce::String& identifier, bool shouldBeEnabled) override
    {
        manager.setMidiInputDeviceEnabled (identifier, shouldBeEnabled);
    }
};

MidiInputPorts*& replacement()
{
    static MidiInputPorts* ports = nullptr;
    return ports;
}
} // namespace

MidiInputPorts& MidiInputPorts::current()
{
    static PlatformMidiInputPorts platform;
    return replacement() != nullptr ? *replacement() : platform;
}

// Nested scopes must end in reverse order, since each puts back the pointer it found.
ScopedMidiInputPorts::ScopedMidiInputPorts (MidiInputPorts& ports) : previous (replacement())
{
    replacement() = &ports;
}

ScopedMidiInputPorts::~ScopedMidiInputPorts()
{
    replacement() = previous;
}
