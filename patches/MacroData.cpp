/*
 * Builds, reads and filters plain trees of macros and their parameter mappings, keeping no state
 * of its own. Whole macro nodes are deep-copied both when data is made from the live trees and
 * when it is taken back, so the two sides never share nodes.
 */
#include "patches/MacroData.h"

#include "engine/parameters/NumberText.h"
#include "patches/PatchIdentifiers.h"

namespace ids = Constants::PatchIdentifiers;

juce::Identifier MacroData::macroID (int index)
{
    jassert (index >= 0 && index < numMacros);
    return "macro" + juce::String (index + 1);
}

juce::String MacroData::defaultName (int index)
{
    jassert (index >= 0 && index < numMacros);
    return "Macro " + juce::String (index + 1);
}

juce::ValueTree MacroData::createDefaultMacro (int index)
{
    return juce::ValueTree (macroID (index), { { ids::Name, defaultName (index) } });
}

juce::ValueTree MacroData::createMacroData (const std::array<juce::ValueTree, numMacros>& mappingTrees)
{
    juce::ValueTree data (ids::MacroData);

    // A node has only one parent, so the live trees cannot be appended themselves; copies leave
    // them where they are.
    for (auto& tree : mappingTrees)
        data.appendChild (tree.createCopy(), nullptr);

    return data;
}

void MacroData::appendMapping (juce::ValueTree& macro, const juce::String& parameterID, float amount)
{
    macro.appendChild (juce::ValueTree (ids::Mapping, { { Constants::StateNodes::ParameterID, parameterID },
                                                        { Constants::StateNodes::MacroAmount, (double) amount } }),
                       nullptr);
}

juce::String MacroData::getParameterID (const juce::ValueTree& mapping)
{
    return mapping[Constants::StateNodes::ParameterID].toString();
}

float MacroData::getAmount (const juce::ValueTree& mapping)
{
    // The amount is a double when appendMapping made it but text when the tree came from an XML
    // file, so it is converted through NumberText.
    return (float) NumberText::toDouble (mapping[Constants::StateNodes::MacroAmount]);
}

juce::ValueTree MacroData::copyForRestore (const juce::ValueTree& macroData,
                                           const juce::Identifier& macroID,
                                           const std::function<bool (const juce::String&)>& isKnownParameter)
{
    const auto stored = macroData.getChildWithName (macroID);

    if (! stored.isValid())
        return {};

    auto copy = stored.createCopy();

    // Counting down keeps the indices still to be visited valid when a child is removed. Children
    // of other types stay.
    for (int i = copy.getNumChildren(); --i >= 0;)
    {
        auto child = copy.getChild (i);

        if (child.hasType (ids::Mapping) && ! isKnownParameter (getParameterID (child)))
            copy.removeChild (i, nullptr);
    }

    return copy;
}

void MacroData::copyNames (juce::ValueTree& mappingTree, const juce::ValueTree& source, juce::UndoManager* undoManager)
{
    // Only names the source lacks are removed, last first as removal shifts the indices. A name
    // that both have is then changed in place instead of vanishing for a moment.
    for (int i = mappingTree.getNumProperties(); --i >= 0;)
    {
        const auto name = mappingTree.getPropertyName (i);

        if (! source.hasProperty (name))
            mappingTree.removeProperty (name, undoManager);
    }

    for (int i = 0; i < source.getNumProperties(); ++i)
    {
        const auto name = source.getPropertyName (i);
        mappingTree.setProperty (name, source[name], undoManager);
    }
}
