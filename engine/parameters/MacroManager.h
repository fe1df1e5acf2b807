#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
#include <span>
#include <vector>

class KV_MacroProcessorParameter;
class Parameter;

/** The registry from host parameter ID to the engine followers of that ID,
    through which macro offsets reach every voice: 16 followers (voice 0
    first) for a per-voice parameter, one for a global stage's. Filled on the
    message thread while the engine is built, only read afterwards. */
class MacroManager
{
public:
    MacroManager() = default;

    /** A registry that also converts the live mapping trees of the macro host
        parameters (IDs in macro order) to and from a patch's "macro_data". */
    MacroManager (juce::AudioProcessorValueTreeState& parameters, juce::StringArray macroIDs);

    /** Files a registered follower at the end of its host ID's list. */
    void addParameter (Parameter* follower);

    /** The followers of an ID in registration order; empty for an ID without followers. */
    std::span<Parameter* const> getParameters (const juce::String& id) const;

    // Patch side, message thread only (MacroManagerPatchData.cpp).

    /** A new "macro_data" of deep copies of the macros' mapping trees, in macro order. */
    juce::ValueTree getMappingTree() const;
    /** Gives every macro a fresh tree: its default name and no mappings. */
    void resetMappings();
    /** Each macro that macroData names takes a deep copy of its node; the others keep theirs. */
    void restoreMappings (const juce::ValueTree& macroData);
    void restoreMappingsForMacro (const juce::ValueTree& macroData, const juce::String& macroID);
    /** Copies the macro nodes' names into the live trees by position, through the undo manager. */
    void setMacroNames (const juce::ValueTree& macroData);

    const juce::StringArray& getMacroIDs() const noexcept { return macroIDs; }

private:
    KV_MacroProcessorParameter* findMacro (const juce::String& macroID) const;

    juce::AudioProcessorValueTreeState* parameters = nullptr;
    juce::StringArray macroIDs;
    std::map<juce::String, std::vector<Parameter*>> followersByID;

    JUCE_DECLARE_NON_COPYABLE (MacroManager)
};
