/*
 * Reads the browser's saved settings and supplies defaults for whatever was not stored. Each type
 * is looked up on its own, so one absent child does not reset the others.
 */
#include "patches/KVJuce_UPB_StateTrees.h"

#include "patches/KV_GzipHandler.h"

namespace KVJuce_UPB_StateTrees
{
juce::Identifier slotType (int programNumber)
{
    // Program 0 gives "Slot1" and program 127 gives "Slot128".
    return "Slot" + juce::String (programNumber + 1);
}

juce::ValueTree createDefault (const juce::Identifier& type)
{
    juce::ValueTree tree (type);

    if (type == AndOrStates)
    {
        tree.setProperty (TypeAndFilterState, "or", nullptr);
        tree.setProperty (TimbreAndFilterState, "or", nullptr);
    }
    else if (type == QsConfimationState || type == ProgChangeOverwriteState)
    {
        tree.setProperty (State, true, nullptr);
    }
    else if (type == PatchSortState)
    {
        tree.setProperty (SortId, 4, nullptr);
    }
    else if (type == ProgChangeSlots)
    {
        // Slots are appended in program order because the program-change receiver finds them by
        // child index, not by type name.
        for (int n = 0; n < numProgChangeSlots; ++n)
        {
            juce::ValueTree slot (slotType (n));
            slot.setProperty (AssignedPatch, EmptySlot, nullptr);
            slot.setProperty (SlotPath, "", nullptr);
            tree.appendChild (slot, nullptr);
        }
    }
    return tree;
}

juce::ValueTree storedOrDefault (const juce::ValueTree& browserProperties, const juce::Identifier& type)
{
    const auto stored = browserProperties.getChildWithName (type);
    // The copy has no parent, so later edits do not reach the tree it was read from.
    return stored.isValid() ? stored.createCopy() : createDefault (type);
}

juce::ValueTree readBrowserProperties (const juce::File& propertiesFile)
{
    return KV_GzipHandler::getValueTreeFromFile (propertiesFile)
        .getChildWithName (Constants::PatchIdentifiers::BrowserProperties);
}
} // namespace KVJuce_UPB_StateTrees
