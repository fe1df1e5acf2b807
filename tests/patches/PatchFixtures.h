/*
 * Builds a patch tree from the shared template with fixed tags, one parameter and one renamed
 * macro, and can save it to a file. A further helper reduces a library tree to its sorted names,
 * so a test can compare contents without depending on their order.
 */
#pragma once

#include "patches/MacroData.h"
#include "patches/PatchFile.h"
#include "patches/PatchIdentifiers.h"
#include "patches/PatchTree.h"

// Small valid patches for library and rescan tests.
namespace PatchFixtures
{
inline juce::ValueTree makePatch (const juce::String& name, const juce::String& collection = "Factory")
{
    namespace ids = Constants::PatchIdentifiers;
    auto patch = PatchTree::createPatchTemplate();
    auto metadata = patch.getChildWithName (ids::Metadata);
    metadata.setProperty (ids::Name, name, nullptr);
    metadata.setProperty (ids::Collection, collection, nullptr);
    metadata.setProperty (ids::Types, "Pad,Slow Attack,", nullptr);
    metadata.setProperty (ids::Timbres, "Warm,", nullptr);
    patch.getChildWithName (ids::ParameterData)
        .appendChild (juce::ValueTree (ids::Param, { { "id", "Cutoff" }, { "value", 0.5 } }), nullptr);
    // Index 1 is the second macro, so the template must hold at least two; the others keep their
    // template names.
    patch.getChildWithName (ids::MacroData).getChild (1).setProperty (ids::Name, "Wobble", nullptr);
    return patch;
}

inline juce::File writePatch (const juce::File& file, const juce::String& name, const juce::String& collection = "Factory")
{
    PatchFile::write (makePatch (name, collection), file);
    return file;
}

inline juce::StringArray sortedNames (const juce::ValueTree& library)
{
    juce::StringArray names;
    for (const auto& node : library)
        names.add (node[Constants::PatchIdentifiers::Name].toString());
    // The sort respects case, so "Zed" comes before "alpha"; expected lists must follow that
    // order.
    names.sort (false);
    return names;
}
} // namespace PatchFixtures
