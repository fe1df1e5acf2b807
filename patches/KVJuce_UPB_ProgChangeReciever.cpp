#include "patches/KVJuce_UPB_ProgChangeReciever.h"

#include "patches/KVJuce_UPB_StateTrees.h"

KVJuce_UPB_ProgChangeReciever::KVJuce_UPB_ProgChangeReciever (juce::ValueTree& slots)
    : slotTree (slots)
{
    startTimer (pollIntervalMs);
}

KVJuce_UPB_ProgChangeReciever::~KVJuce_UPB_ProgChangeReciever()
{
    stopTimer();
}

void KVJuce_UPB_ProgChangeReciever::programChangeReceived (int programNumber) noexcept
{
    if (programNumber >= 0)
        pendingProgram.store (programNumber, std::memory_order_release);
}

void KVJuce_UPB_ProgChangeReciever::timerCallback()
{
    const auto programNumber = pendingProgram.exchange (nothingPending, std::memory_order_acquire);
    if (programNumber == nothingPending)
        return;

    const auto slot = slotTree.getChild (programNumber);
    const auto name = slot[KVJuce_UPB_StateTrees::AssignedPatch].toString();

    if (slot.isValid() && name.isNotEmpty() && name != KVJuce_UPB_StateTrees::EmptySlot)
        onProgramChange (name);
}
