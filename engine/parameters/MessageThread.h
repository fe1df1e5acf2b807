#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

/** Answers "is this the message thread?" without the message manager's lock,
    so the audio thread can ask it. The id is taken on the message thread when
    engine objects are built and followers attach. */
class MessageThread
{
public:
    /** Records the calling thread when it is the message thread; elsewhere does nothing. */
    static void capture();

    /** True on the recorded message thread; false on every thread before one was recorded. */
    static bool isCurrent() noexcept
    {
        const auto id = messageThreadId.load (std::memory_order_acquire);
        return id != nullptr && id == juce::Thread::getCurrentThreadId();
    }

private:
    static inline std::atomic<juce::Thread::ThreadID> messageThreadId { nullptr };
};
