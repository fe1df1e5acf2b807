#pragma once

#include "patches/PatchIdentifiers.h"

#include <juce_data_structures/juce_data_structures.h>

// The patch browser's state that outlives its window: the AND/OR modes, the two
// confirmation switches, the sort order and the 128 program-change slots. The
// properties file keeps them as children of "UPB_Props"; this reads them back.
namespace KVJuce_UPB_StateTrees
{
inline const juce::Identifier AndOrStates { "AndOrStates" };
inline const juce::Identifier TypeAndFilterState { "typeAndFilterState" };
inline const juce::Identifier TimbreAndFilterState { "timbreAndFilterState" };
inline const juce::Identifier QsConfimationState { "QsConfimationState" };
inline const juce::Identifier ProgChangeOverwriteState { "ProgChangeOverwriteState" };
inline const juce::Identifier PatchSortState { "PatchSortState" };
inline const juce::Identifier ProgChangeSlots { "ProgChangeSlots" };
inline const juce::Identifier State { "state" };
inline const juce::Identifier SortId { "id" };
inline const juce::Identifier& AssignedPatch = Constants::PatchIdentifiers::AssignedPatch;
inline const juce::Identifier SlotPath { "path" };
inline const juce::String EmptySlot { "Empty" };

constexpr int numProgChangeSlots = 128;

// The slot of MIDI program n has the type "Slot" followed by n + 1.
juce::Identifier slotType (int programNumber);

// A tree of the given type with its defaults.
juce::ValueTree createDefault (const juce::Identifier& type);

// A deep copy of the stored child of that type in browserProperties ("UPB_Props"),
// used as stored; the defaults when there is none.
juce::ValueTree storedOrDefault (const juce::ValueTree& browserProperties, const juce::Identifier& type);

// The "UPB_Props" child of the properties file; invalid when the file is missing,
// unreadable or has none.
juce::ValueTree readBrowserProperties (const juce::File& propertiesFile);
} // namespace KVJuce_UPB_StateTrees
