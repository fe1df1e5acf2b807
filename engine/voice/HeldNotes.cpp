/*
 * Keeps held keys in press order by linking array slots through their note numbers, so press,
 * release and lookup need no search. Both ends and the count change together with the links.
 */
#include "engine/voice/HeldNotes.h"

HeldNotes::HeldNotes() noexcept
{
    clear();
}

void HeldNotes::press (int channel, int note, float velocity) noexcept
{
    if (note < 0 || note >= capacity)
        return;

    // Unlinking first keeps a repeated note from being counted twice: pressing 60, 64, 60 leaves
    // 64, 60 and a count of 2.
    if (entries[(std::size_t) note].held)
        unlink (note);

    auto& entry = entries[(std::size_t) note];
    entry.channel = channel;
    entry.note = note;
    entry.velocity = velocity;
    entry.held = true;
    entry.older = newestIndex;
    entry.newer = none;

    if (newestIndex != none)
        entries[(std::size_t) newestIndex].newer = (int16_t) note;
    else
        oldestIndex = (int16_t) note;

    newestIndex = (int16_t) note;
    ++count;
}

void HeldNotes::release (int note) noexcept
{
    if (contains (note))
        unlink (note);
}

void HeldNotes::clear() noexcept
{
    for (auto& entry : entries)
        entry = Entry {};

    oldestIndex = newestIndex = none;
    count = 0;
}

bool HeldNotes::contains (int note) const noexcept
{
    return note >= 0 && note < capacity && entries[(std::size_t) note].held;
}

// Requires a held note, which both callers check; otherwise the ends and count would be corrupted.
// A missing neighbour means the note was at that end, so the end index moves instead.
void HeldNotes::unlink (int note) noexcept
{
    auto& entry = entries[(std::size_t) note];

    if (entry.older != none)
        entries[(std::size_t) entry.older].newer = entry.newer;
    else
        oldestIndex = entry.newer;

    if (entry.newer != none)
        entries[(std::size_t) entry.newer].older = entry.older;
    else
        newestIndex = entry.older;

    entry.older = entry.newer = none;
    entry.held = false;
    --count;
}
