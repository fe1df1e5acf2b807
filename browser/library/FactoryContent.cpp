/*
 * Tells by exact name, case included, what counts as Init, and by location what counts as factory
 * content.
 */
#include "browser/library/FactoryContent.h"

#include "patches/KVJuce_UniversalPatchManager.h"
#include "patches/PatchIdentifiers.h"

namespace ids = Constants::PatchIdentifiers;

namespace FactoryContent
{
bool isInitPatch (const juce::ValueTree& libraryNode)
{
    return libraryNode[ids::Name].toString() == ids::Init.toString();
}

bool isInitCollection (const juce::String& collection)
{
    return collection == ids::Init.toString();
}

// Looks only at the first folder of each list; a file at any depth below it counts, the folder
// itself does not.
bool isFactoryFile (const juce::File& file, const KVJuce_UniversalPatchManager& manager)
{
    // getFirst() of an empty list is the empty File, of which no file is a child.
    for (const auto& folders : { &manager.patchDirectories, &manager.defaultPatchDirectories })
        if (file.isAChildOf (folders->getFirst()))
            return true;
    return false;
}

juce::String initRefusal (bool collection)
{
    // The juce::String is needed here, since + cannot join two plain character pointers.
    return juce::String (collection ? "The \"Init\" collection" : "The \"Init\" patch")
           + " cannot be deleted:\nthe Init Patch button loads it.";
}
} // namespace FactoryContent
