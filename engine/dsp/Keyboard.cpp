/*
 * Turns key presses and releases into the two notes a voice plays, an event and change flags. The
 * bitmap, the stack and the count each record the held keys and must be updated together, before
 * updateNotes derives the notes from them.
 */
#include "engine/dsp/Keyboard.h"

bool Keyboard::note_on (int key)
{
    event = none;
    if (key < 0 || key > 127 || core.is_down (key))
        return lowestChanged || highestChanged;

    // Set before updateNotes, which takes both notes from it in single-note mode.
    last = key;
    stack.push (key);
    core.set_key (key);
    updateNotes();
    ++heldCount;
    event = retrigger;
    return true;
}

bool Keyboard::note_off (int key)
{
    event = none;
    if (key < 0 || key > 127 || ! core.is_down (key))
        return lowestChanged || highestChanged;

    // Read before the removal, so that only losing the newest key retriggers. With 60 then 64
    // held, releasing 60 changes nothing in single-note mode, while releasing 64 returns to 60.
    const int previousNewest = stack.newest();
    core.clear_key (key);
    stack.remove (key);

    // Keys older than the stack's eight entries are still down: fall back to the highest.
    if (stack.isEmpty() && core.get_lowest_note() >= 0)
        stack.push (core.get_highest_note());

    if (singleNote && ! stack.isEmpty() && stack.newest() != previousNewest)
    {
        event = retrigger;
        last = stack.newest();
    }

    if (core.get_lowest_note() >= 0)
        updateNotes();
    else
        lowestChanged = highestChanged = false;

    if (heldCount > 0 && --heldCount == 0 && event == none)
        event = allKeysReleased;

    return mustReact();
}

void Keyboard::clear()
{
    core.clear();
    stack.clear();
    heldCount = 0;
}

void Keyboard::setSingleNote (bool shouldBeSingleNote)
{
    if (singleNote == shouldBeSingleNote)
        return;
    singleNote = shouldBeSingleNote;
    if (core.get_lowest_note() >= 0)
        updateNotes();
}

void Keyboard::updateNotes()
{
    lowestChanged = highestChanged = false;
    const int low = singleNote ? last : core.get_lowest_note();
    const int high = singleNote ? last : core.get_highest_note();
    if (low != lowest)
    {
        lowest = low;
        lowestChanged = true;
    }
    if (high != highest)
    {
        highest = high;
        highestChanged = true;
    }
}
