/*
 * Turns changes of the followed tree into callbacks carrying numbers. Both listener functions go
 * through take, which calls back directly on the message thread and otherwise parks the value in
 * the property's slot. The poll then runs deliver, which empties the slots.
 */
#include "gui/panels/ProcessorDataFollower.h"

namespace
{
bool onMessageThread()
{
    return juce::MessageManager::existsAndIsCurrentThread();
}
} // namespace

ProcessorDataFollower::ProcessorDataFollower(juce::ValueTree& followed, std::vector<juce::Identifier> properties,
                                             Callback onChange)
    : tree(followed), callback(std::move(onChange))
{
    for (auto& property : properties)
    {
        slots.push_back(std::make_unique<Slot>());
        slots.back()->property = property;
    }
    // Listening starts only once the slots are complete, because a change on another thread walks
    // them.
    tree.addListener(this);
}

ProcessorDataFollower::~ProcessorDataFollower()
{
    tree.removeListener(this);
}

void ProcessorDataFollower::tellAll()
{
    for (auto& slot : slots)
        callback(slot->property, static_cast<double>(tree[slot->property]));
}

void ProcessorDataFollower::take(const juce::ValueTree& changed, Slot& slot)
{
    // A bool, the stored int tempo and a preset stored as false all read as numbers.
    const auto value = static_cast<double>(changed[slot.property]);
    if (onMessageThread())
    {
        // Drops a value parked earlier by another thread, which would otherwise arrive at the next
        // tick and replace this newer one.
        slot.changed.store(false, std::memory_order_relaxed);
        callback(slot.property, value);
        return;
    }
    slot.value.store(value, std::memory_order_relaxed);
    // The flag is raised after the value, and its release pairs with the acquire in deliver, so a
    // raised flag guarantees a readable value.
    slot.changed.store(true, std::memory_order_release);
    markPending();
}

void ProcessorDataFollower::valueTreePropertyChanged(juce::ValueTree& changed, const juce::Identifier& property)
{
    for (auto& slot : slots)
        if (slot->property == property)
            take(changed, *slot);
}

void ProcessorDataFollower::valueTreeRedirected(juce::ValueTree& changed)
{
    for (auto& slot : slots)
        take(changed, *slot);
}

void ProcessorDataFollower::deliver()
{
    // Clearing the flag before reading means a write landing in between raises it again and is
    // delivered next tick: a value may come twice but the latest is not lost. Writes of 1, 2 and 3
    // between ticks give one callback with 3.
    for (auto& slot : slots)
        if (slot->changed.exchange(false, std::memory_order_acquire))
            callback(slot->property, slot->value.load(std::memory_order_relaxed));
}
