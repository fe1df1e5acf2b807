#pragma once

#include "engine/parameters/PendingFlag.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <vector>

class PolledDelivery;

// The one poll of hand-overs from other threads (the GUI's and the engine's, so idle costs one
// timer): a message-thread timer that, at each tick, delivers every hand-over marked pending since the last. Shared by all hand-overs
// through a shared resource pointer, so it exists exactly while one does.
class MessageThreadPoll : private juce::Timer
{
public:
    static constexpr int intervalMilliseconds = 15; // above 60 Hz
    // While a window's vblank drives the poll, the timer only checks that it keeps coming.
    static constexpr int watchMilliseconds = 200;

    MessageThreadPoll();
    ~MessageThreadPoll() override;

    // Message thread: delivers every pending hand-over once.
    void poll();
    // Message thread: a poll at a window's vblank, which already wakes the thread; spares the
    // timer's own wake-ups until the vblanks stop for watchMilliseconds.
    void pollAtVBlank();

private:
    friend class PolledDelivery;
    // Any thread: raised after a member's own mark, so a poll that finds it lowered has
    // nothing to deliver and visits no member.
    void markAnyPending() noexcept { anyPending.store(true, std::memory_order_release); }
    void add(PolledDelivery* member);
    void remove(PolledDelivery* member);
    void timerCallback() override;

    std::vector<PolledDelivery*> members;
    std::atomic<bool> anyPending { false };
    bool polling = false;
    bool holesLeft = false;
    bool vBlankDriven = false;
    juce::uint32 lastVBlank = 0;

    JUCE_DECLARE_NON_COPYABLE(MessageThreadPoll)
};

// A hand-over to the message thread that posts nothing: any thread marks it pending with one
// atomic store (no lock, no allocation), and the poll calls deliver() once for however many
// marks came since its last tick. Made and destroyed on the message thread.
class PolledDelivery
{
public:
    PolledDelivery();
    virtual ~PolledDelivery();

    // Any thread.
    void markPending() noexcept
    {
        pending.store(true, std::memory_order_release);
        poll->markAnyPending();
    }

protected:
    // Message thread: a delivery made at once supersedes the pending one.
    void cancelPending() noexcept { pending.store(false, std::memory_order_relaxed); }

private:
    friend class MessageThreadPoll;
    void deliverIfPending()
    {
        if (takePending(pending))
            deliver();
    }
    virtual void deliver() = 0;

    std::atomic<bool> pending { false };
    juce::SharedResourcePointer<MessageThreadPoll> poll;

    JUCE_DECLARE_NON_COPYABLE(PolledDelivery)
};
