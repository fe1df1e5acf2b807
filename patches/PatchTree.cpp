/*
 * Creates the skeleton of a new patch and merges entered metadata into a patch. The merge runs in
 * two passes: numbered tag slots are first folded into one text per list inside the user tree,
 * then its non-empty properties other than the path are copied across.
 */
#include "patches/PatchTree.h"

#include "patches/MacroData.h"
#include "patches/PatchIdentifiers.h"

namespace ids = Constants::PatchIdentifiers;

juce::ValueTree PatchTree::createPatchTemplate()
{
    juce::ValueTree metadata (ids::Metadata, { { ids::Name, "" },
                                               { ids::Author, "" },
                                               { ids::Collection, "" },
                                               { ids::Notes, "" },
                                               { ids::Category, "" },
                                               { ids::Types, "" },
                                               { ids::Timbres, "" },
                                               { ids::Favourite, "0" },
                                               { ids::Instrument, ids::InstrumentName } });

    juce::ValueTree macros (ids::MacroData);

    for (int i = 0; i < MacroData::numMacros; ++i)
        macros.appendChild (MacroData::createDefaultMacro (i), nullptr);

    juce::ValueTree patch (ids::Patch);
    patch.appendChild (metadata, nullptr);
    patch.appendChild (juce::ValueTree (ids::ParameterData), nullptr);
    patch.appendChild (macros, nullptr);
    return patch;
}

juce::String PatchTree::joinTags (const juce::StringArray& tags)
{
    // With "Bass" and "Pad" the text becomes "Bass,Pad,"; with no tags it stays empty.
    juce::String text;

    for (auto& tag : tags)
        text << tag << ",";

    return text;
}

void PatchTree::parseUserInputtedMetadata (juce::ValueTree& patch, juce::ValueTree userMetadata)
{
    auto metadata = patch.getChildWithName (ids::Metadata);

    if (! metadata.isValid())
        return;

    for (auto& list : { ids::Types, ids::Timbres })
    {
        juce::StringArray tags;

        for (int slot = 0; slot < maxTagsPerList; ++slot)
        {
            // For example, "types" and slot 3 give "types3".
            const juce::Identifier slotID (list.toString() + juce::String (slot));
            const auto tag = userMetadata[slotID].toString();

            if (tag.isNotEmpty())
                tags.add (tag);

            // Removed so that the copying loop below does not put the single slots into the patch.
            userMetadata.removeProperty (slotID, nullptr);
        }

        userMetadata.setProperty (list, joinTags (tags), nullptr);
    }

    for (int i = 0; i < userMetadata.getNumProperties(); ++i)
    {
        const auto name = userMetadata.getPropertyName (i);
        const auto text = userMetadata[name].toString();

        // Empty text is skipped, so it cannot clear a field: with no tags entered, the patch keeps
        // its earlier list.
        if (name != ids::Path && text.isNotEmpty())
            metadata.setProperty (name, text, nullptr);
    }
}
