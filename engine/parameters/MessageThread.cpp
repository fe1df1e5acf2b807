/*
 * Records the message thread's ID, without creating a message manager where none exists yet.
 */
#include "engine/parameters/MessageThread.h"

#include <juce_events/juce_events.h>

void MessageThread::capture()
{
    if (auto* manager = juce::MessageManager::getInstanceWithoutCreating())
        if (manager->isThisTheMessageThread())
            messageThreadId.store (juce::Thread::getCurrentThreadId(), std::memory_order_release);
}
