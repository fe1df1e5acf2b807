#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <functional>

// The "macro_data" tree that a patch and the host state hold: one node per macro,
// "macro1" to "macro4" in that order, each with its display "name" and a
// "Mapping" child ("id", "amount") per parameter the macro moves. Works on plain
// trees, so that the macro registry can convert its live mapping trees with it.
class MacroData
{
public:
    static constexpr int numMacros = 4;

    // "macro1" to "macro4" and "Macro 1" to "Macro 4", for indices 0 to 3.
    static juce::Identifier macroID (int index);
    static juce::String defaultName (int index);

    // A macro node with its default name and no mappings.
    static juce::ValueTree createDefaultMacro (int index);

    // A "macro_data" tree of deep copies of the four live mapping trees, in order.
    static juce::ValueTree createMacroData (const std::array<juce::ValueTree, numMacros>& mappingTrees);

    // Appends a mapping; the amount is kept as a double property widened from single precision.
    static void appendMapping (juce::ValueTree& macro, const juce::String& parameterID, float amount);
    static juce::String getParameterID (const juce::ValueTree& mapping);
    static float getAmount (const juce::ValueTree& mapping);

    // A deep copy of the child of that type, for a macro to take over on loading, or
    // an invalid tree when the data does not mention the macro. Mappings whose
    // parameter is not known are left out, so foreign files cannot reach the audio.
    static juce::ValueTree copyForRestore (const juce::ValueTree& macroData,
                                           const juce::Identifier& macroID,
                                           const std::function<bool (const juce::String&)>& isKnownParameter);

    // Makes the properties of a live mapping tree (the name) equal to those of the
    // stored macro node; its mappings are not touched. An invalid source removes all.
    static void copyNames (juce::ValueTree& mappingTree, const juce::ValueTree& source, juce::UndoManager* undoManager);
};
