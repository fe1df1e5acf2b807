#pragma once

#include "engine/dsp/KeyboardCore.h"
#include "engine/dsp/NoteStack.h"

// The held keys of one voice's duophonic keyboard and the two notes the voice plays:
// lowest and highest held note (Duo), or the most recent note for both (single-note modes).
class Keyboard
{
public:
    enum Event
    {
        none = 0,
        retrigger = 1,
        allKeysReleased = 2
    };

    virtual ~Keyboard() = default;

    // Both return true when the voice must react: a note changed, a retrigger, or the last key released.
    bool note_on (int key);
    bool note_off (int key);

    // Drops every held key; the notes keep their values.
    void clear();

    int getLowest() const { return lowest; }
    int getHighest() const { return highest; }
    int getLast() const { return last; }
    int getHeldCount() const { return heldCount; }
    int getEvent() const { return event; }
    bool lowestHasChanged() const { return lowestChanged; }
    bool highestHasChanged() const { return highestChanged; }
    const NoteStack& getStack() const { return stack; }

    bool isSingleNote() const { return singleNote; }
    // Recomputes the notes at once when the mode changes while keys are held.
    void setSingleNote (bool shouldBeSingleNote);

private:
    void updateNotes();
    bool mustReact() const { return lowestChanged || highestChanged || event != none; }

    vaxo::KeyboardCore core;
    int heldCount = 0;
    int lowest = 57;
    int highest = 57;
    int last = 57;
    NoteStack stack;
    int event = none;
    bool lowestChanged = false;
    bool highestChanged = false;
    bool singleNote = false;
};
