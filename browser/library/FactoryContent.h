#pragma once

#include <juce_data_structures/juce_data_structures.h>

class KVJuce_UniversalPatchManager;

// What the browser's deletions treat apart: the "Init" patch and the "Init"
// collection, which the Init Patch button loads and which are never trashed,
// and the patches of the factory folder, which belong to the machine and go
// only after a question that names them.
namespace FactoryContent
{
bool isInitPatch (const juce::ValueTree& libraryNode);
bool isInitCollection (const juce::String& collection);

// Inside the listed factory folder or the default one.
bool isFactoryFile (const juce::File& file, const KVJuce_UniversalPatchManager& manager);

// The alert text a refused deletion shows.
juce::String initRefusal (bool collection);
} // namespace FactoryContent
