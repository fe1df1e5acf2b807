/*
 * Carries the macros' mapping trees between the live host parameters and a patch. Saving
 * deep-copies the trees; restoring and resetting build a complete new tree first and then assign
 * it over the live one. Names alone are copied into the existing trees. Each path looks its macro
 * up by ID and skips an ID that yields none.
 */
#include "engine/parameters/MacroManager.h"

#include "engine/parameters/KV_MacroProcessorParameter.h"
#include "patches/MacroData.h"
#include "patches/PatchIdentifiers.h"

MacroManager::MacroManager (juce::AudioProcessorValueTreeState& tree, juce::StringArray ids)
    : parameters (&tree), macroIDs (std::move (ids))
{
}

KV_MacroProcessorParameter* MacroManager::findMacro (const juce::String& macroID) const
{
    // A default-constructed registry has no parameter tree, so no macro is found and the callers
    // never reach their own uses of parameters.
    if (parameters == nullptr)
        return nullptr;
    return dynamic_cast<KV_MacroProcessorParameter*> (parameters->getParameter (macroID));
}

juce::ValueTree MacroManager::getMappingTree() const
{
    juce::ValueTree macroData (Constants::StateNodes::MacroStateNode);
    for (const auto& id : macroIDs)
        if (auto* macro = findMacro (id))
            macroData.appendChild (macro->getMappingTree().createCopy(), nullptr);
    return macroData;
}

void MacroManager::resetMappings()
{
    for (const auto& id : macroIDs)
    {
        if (auto* macro = findMacro (id))
        {
            juce::ValueTree fresh (id);
            fresh.setProperty (Constants::PatchIdentifiers::Name, macro->getName (10), nullptr);
            // Assigned only once the name is set, so a listener on the live tree is redirected
            // once, to a finished tree.
            macro->getMappingTree() = fresh;
        }
    }
}

void MacroManager::restoreMappings (const juce::ValueTree& macroData)
{
    for (const auto& id : macroIDs)
        restoreMappingsForMacro (macroData, id);
}

void MacroManager::restoreMappingsForMacro (const juce::ValueTree& macroData, const juce::String& macroID)
{
    auto* macro = findMacro (macroID);
    if (macro == nullptr)
        return;

    // Mappings naming no parameter of the tree (foreign or hand-edited files) are dropped.
    const auto isKnown = [this] (const juce::String& id) { return parameters->getParameter (id) != nullptr; };
    auto restored = MacroData::copyForRestore (macroData, macroID, isKnown);
    // An invalid copy leaves the macro's present mappings in place.
    if (restored.isValid())
        macro->getMappingTree() = restored;
}

void MacroManager::setMacroNames (const juce::ValueTree& macroData)
{
    // Matching is by position: the macro at index 2 is paired with child 2, whatever ID that child
    // has.
    for (int i = 0; i < macroIDs.size(); ++i)
        if (auto* macro = findMacro (macroIDs[i]))
            MacroData::copyNames (macro->getMappingTree(), macroData.getChild (i), parameters->undoManager);
}
