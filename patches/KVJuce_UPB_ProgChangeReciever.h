#pragma once

#include "engine/parameters/MessageThreadPoll.h"

#include <juce_data_structures/juce_data_structures.h>

#include <atomic>
#include <functional>

// Turns a MIDI program change into the name of the patch assigned to its slot.
// The audio thread only stores the program number and marks it; the message-thread
// poll picks it up and reads the slot tree, which the browser edits on that thread,
// so the tree is never read off the message thread and nothing is posted from the
// audio thread. Program changes arriving before the poll runs give one call, for the last.
class KVJuce_UPB_ProgChangeReciever : private PolledDelivery
{
public:
    // Message thread; the slot tree must outlive the receiver.
    explicit KVJuce_UPB_ProgChangeReciever (juce::ValueTree& slotTree);

    // Audio thread: lock-free and wait-free. Negative numbers are ignored.
    void programChangeReceived (int programNumber) noexcept;

    // Message thread: called with the assigned name of the slot last received,
    // never for a free ("Empty") slot or a program number without a slot.
    std::function<void (const juce::String& patchName)> onProgramChange = [] (const juce::String&) {};

private:
    static constexpr int nothingPending = -1;

    void deliver() override;

    juce::ValueTree& slotTree;
    std::atomic<int> pendingProgram { nothingPending };

    JUCE_DECLARE_NON_COPYABLE (KVJuce_UPB_ProgChangeReciever)
};
