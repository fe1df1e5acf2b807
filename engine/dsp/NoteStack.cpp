/*
 * Keeps held notes packed in age order by shifting later entries down.
 */
#include "engine/dsp/NoteStack.h"

void NoteStack::push (int note)
{
    // Removing first means re-pushing a held note onto a full stack evicts nothing.
    remove (note);
    if (size() == capacity)
        removeAt (0);
    notes[(std::size_t)++top] = note;
}

void NoteStack::remove (int note)
{
    for (int i = 0; i <= top; ++i)
    {
        if (notes[(std::size_t)i] == note)
        {
            removeAt (i);
            return;
        }
    }
}

void NoteStack::removeAt (int index)
{
    for (int i = index; i < top; ++i)
        notes[(std::size_t)i] = notes[(std::size_t)i + 1];
    --top;
}
