#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <vector>

// The sounds of the factory patch set, as a sound designer would dial them in: every
// value in the parameter's own units (hertz, seconds, beats, gain, semitones, 0/1 for
// switches, the index of a choice), every parameter not named left at its default.
struct FactorySound
{
    struct Setting
    {
        juce::String parameterID;
        float value;
    };

    struct MacroAssignment
    {
        juce::String parameterID;
        float amount; // normalised offset at full macro
    };

    struct Macro
    {
        juce::String name;
        std::vector<MacroAssignment> assignments;
    };

    juce::String name;
    juce::String category;
    juce::StringArray types;
    juce::StringArray timbres;
    juce::String notes;
    std::vector<Setting> settings;
    std::array<Macro, 4> macros;
    // Empty for the factory collection.
    juce::String collection {};
};

namespace FactorySounds
{
// The author and collection of every factory patch.
inline const juce::String author { "Kelvane" };
inline const juce::String collection { "Factory" };
// The starting point of a new sound, in a collection of its own.
inline const juce::String initPatchName { "Init" };
// The patch the processor loads at start-up.
inline const juce::String defaultPatchName { "Morvex 3 Persuader" };

std::vector<FactorySound> all();
} // namespace FactorySounds
