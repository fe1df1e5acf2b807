/*
 * Replaces the machine's MIDI inputs with a list that a test edits by hand, and keeps the on/off
 * state apart from it in a set of identifiers.
 */
#pragma once

#include "standalone/devices/MidiInputPorts.h"

#include <set>

/** MIDI inputs a test plugs and unplugs; enabling only records which are on. */
class ScriptedMidiInputs : public MidiInputPorts
{
public:
    void plug (const juce::String& name) { inputs.add ({ name, "id:" + name }); }
    void unplug (const juce::String& name)
    {
        /* The enabled set is not touched, so an input unplugged while on still reads as on when it
           is plugged back under the same name. */
        inputs.removeIf ([&] (const juce::MidiDeviceInfo& info) { return info.name == name; });
    }

    juce::Array<juce::MidiDeviceInfo> getAvailableInputs() override { return inputs; }
    bool isEnabled (juce::AudioDeviceManager&, const juce::String& identifier) override { return enabled.count (identifier) > 0; }
    void setEnabled (juce::AudioDeviceManager&, const juce::String& identifier, bool on) override
    {
        if (on)
            enabled.insert (identifier);
        else
            enabled.erase (identifier);
    }

    std::set<juce::String> enabled;

private:
    juce::Array<juce::MidiDeviceInfo> inputs;
};
