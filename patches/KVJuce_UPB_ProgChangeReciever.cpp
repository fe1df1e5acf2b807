/*
 * Passes the last program number from the audio thread to the message thread through one atomic,
 * where -1 stands for nothing waiting.
 */
#include "patches/KVJuce_UPB_ProgChangeReciever.h"

#include "patches/KVJuce_UPB_StateTrees.h"

KVJuce_UPB_ProgChangeReciever::KVJuce_UPB_ProgChangeReciever (juce::ValueTree& slots)
    : slotTree (slots)
{
}

void KVJuce_UPB_ProgChangeReciever::programChangeReceived (int programNumber) noexcept
{
    if (programNumber < 0)
        return;
    pendingProgram.store (programNumber, std::memory_order_release);
    markPending();
}

void KVJuce_UPB_ProgChangeReciever::deliver()
{
    // Taking and clearing are one step, so a number stored meanwhile is not lost.
    const auto programNumber = pendingProgram.exchange (nothingPending, std::memory_order_acquire);
    if (programNumber == nothingPending)
        return;

    // An index past the last slot gives an invalid tree.
    const auto slot = slotTree.getChild (programNumber);
    const auto name = slot[KVJuce_UPB_StateTrees::AssignedPatch].toString();

    if (slot.isValid() && name.isNotEmpty() && name != KVJuce_UPB_StateTrees::EmptySlot)
        onProgramChange (name);
}
