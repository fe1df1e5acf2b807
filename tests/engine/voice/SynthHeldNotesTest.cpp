/*
 * Checks the container of pressed keys on its own: press order, removal from any position,
 * pressing a key twice, note numbers out of range and clearing. Each test builds a fresh
 * HeldNotes, drives it through press and release, then compares its size, its newest note or the
 * sequence forEachOldestFirst visits, which order() copies into a vector.
 */
#include "engine/voice/HeldNotes.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
std::vector<int> order (const HeldNotes& held)
{
    std::vector<int> notes;
    held.forEachOldestFirst ([&notes] (const HeldNotes::Note& n) { notes.push_back (n.note); });
    return notes;
}
} // namespace

TEST (SynthHeldNotes, KeepsPressOrderAndRemovesReleasedNotesAnywhere)
{
    HeldNotes held;
    for (int note : { 60, 64, 67, 72 })
        held.press (1, note, 0.5f);

    held.release (64);
    EXPECT_EQ (order (held), (std::vector<int> { 60, 67, 72 }));
    held.release (72);
    EXPECT_EQ (held.newest().note, 67);
    held.release (60);
    EXPECT_EQ (order (held), (std::vector<int> { 67 }));
    held.release (67);
    EXPECT_TRUE (held.isEmpty());
}

TEST (SynthHeldNotes, RepeatedNoteOnMovesTheNoteToNewestWithItsNewVelocityAndChannel)
{
    HeldNotes held;
    held.press (1, 60, 0.25f);
    held.press (1, 64, 0.5f);
    held.press (3, 60, 0.75f);

    // The second press of 60 replaces its entry instead of adding one: three presses leave two
    // notes, and 60 now stands behind 64.
    EXPECT_EQ (held.size(), 2);
    EXPECT_EQ (order (held), (std::vector<int> { 64, 60 }));
    EXPECT_EQ (held.newest().channel, 3);
    EXPECT_FLOAT_EQ (held.newest().velocity, 0.75f);

    // One release takes the note out, however often it was pressed.
    held.release (60);
    EXPECT_FALSE (held.contains (60));
    EXPECT_EQ (held.newest().note, 64);
}

TEST (SynthHeldNotes, HoldsEveryNoteNumberAtOnceAndIgnoresOthers)
{
    HeldNotes held;
    for (int note = 0; note < 128; ++note)
        held.press (1 + note % 16, note, 1.0f);
    // 128 and -1 lie outside the MIDI note range of 0 to 127, so these presses and the release of
    // 200 must leave the 128 entries untouched.
    held.press (1, 128, 1.0f);
    held.press (1, -1, 1.0f);
    held.release (200);

    EXPECT_EQ (held.size(), 128);
    EXPECT_EQ (held.newest().note, 127);
    // Note 127 was pressed on channel 1 + 127 % 16 = 16.
    EXPECT_EQ (held.newest().channel, 16);

    held.clear();
    EXPECT_TRUE (held.isEmpty());
    EXPECT_FALSE (held.contains (0));
    held.press (2, 5, 0.1f);
    EXPECT_EQ (order (held), (std::vector<int> { 5 }));
}

TEST (SynthHeldNotes, ReleasingAnUnheldNoteChangesNothing)
{
    HeldNotes held;
    held.press (1, 40, 1.0f);
    held.release (41);
    held.release (40);
    held.release (40);
    EXPECT_EQ (held.size(), 0);
    held.press (1, 41, 1.0f);
    EXPECT_EQ (order (held), (std::vector<int> { 41 }));
}
