/*
 * Delivers pending hand-overs on the message thread, driven by a timer or by a window's vblank.
 * The first vblank slows the timer to a watchdog, and the timer takes over again once vblanks
 * stop. Members join and leave through PolledDelivery's constructor and destructor, even in the
 * middle of a visit.
 */
#include "engine/parameters/MessageThreadPoll.h"

#include "engine/parameters/MessageThread.h"

#include <algorithm>

MessageThreadPoll::MessageThreadPoll()
{
    startTimer(intervalMilliseconds);
}

MessageThreadPoll::~MessageThreadPoll()
{
    stopTimer();
}

void MessageThreadPoll::poll()
{
    // Lowered before the members are read: a mark made during the visit raises it again.
    if (! takePending(anyPending))
        return;

    polling = true;
    // By index: a delivery may add members (appended) or remove them (left as holes).
    for (size_t i = 0; i < members.size(); ++i)
        if (auto* member = members[i])
            member->deliverIfPending();
    polling = false;

    // Holes are closed only after the visit, so no index shifts while the loop runs.
    if (holesLeft)
    {
        members.erase(std::remove(members.begin(), members.end(), nullptr), members.end());
        holesLeft = false;
    }
}

void MessageThreadPoll::pollAtVBlank()
{
    lastVBlank = juce::Time::getMillisecondCounter();
    if (! vBlankDriven)
    {
        vBlankDriven = true;
        startTimer(watchMilliseconds);
    }
    poll();
}

void MessageThreadPoll::timerCallback()
{
    if (vBlankDriven)
    {
        // Unsigned subtraction stays right when the counter wraps: from 4294967290 to 10 gives 16
        // ms.
        if (juce::Time::getMillisecondCounter() - lastVBlank < static_cast<juce::uint32>(watchMilliseconds))
            return;
        vBlankDriven = false;
        startTimer(intervalMilliseconds);
    }
    poll();
}

void MessageThreadPoll::add(PolledDelivery* member)
{
    members.push_back(member);
}

void MessageThreadPoll::remove(PolledDelivery* member)
{
    const auto found = std::find(members.begin(), members.end(), member);
    if (found == members.end())
        return;

    // Erasing now would move the next member into a slot already visited and skip it.
    if (polling)
    {
        *found = nullptr;
        holesLeft = true;
    }
    else
    {
        members.erase(found);
    }
}

PolledDelivery::PolledDelivery()
{
    JUCE_ASSERT_MESSAGE_THREAD
    MessageThread::capture();
    poll->add(this);
}

PolledDelivery::~PolledDelivery()
{
    poll->remove(this);
}
