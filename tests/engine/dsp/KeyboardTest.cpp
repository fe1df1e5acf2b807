/*
 * Checks how key presses and releases turn into a lowest and a highest note, an event code and a
 * stack of held keys. A table of key sequences runs through one parameterized test, which compares
 * the final state and the result of the last event. Separate tests cover what the table does not
 * reach: the initial state, the change flags, switching modes with keys down and clear(). The last
 * test drives the key bitmap, KeyboardCore, directly.
 */
#include "engine/dsp/Keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A key event: a positive number presses that key, a negative one releases key -n (0 is never used).
struct KeySequenceCase
{
    std::string name;
    bool singleNote;
    std::vector<int> events;
    int lowest;
    int highest;
    int heldCount;
    // In the table, 1 follows a new press or a single-note fallback to another held key, 2 the
    // release of the last key, and 0 an event that does neither.
    int event;
    // An ignored event is expected to repeat the result before it. In { 48, 60, 60 } the first 60
    // moved the highest note, so the repeat gives true; in { 48, 55, 60, -55, 60 } releasing 55
    // moved nothing, so the repeat gives false.
    bool lastResult;
    std::vector<int> stack; // oldest first
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// KeySequenceCase. Failures then show the case name instead of raw bytes.
void PrintTo (const KeySequenceCase& c, std::ostream* os)
{
    *os << c.name;
}

bool apply (Keyboard& keyboard, int keyEvent)
{
    return keyEvent > 0 ? keyboard.note_on (keyEvent) : keyboard.note_off (-keyEvent);
}

// Copies the stack into a vector, which GoogleTest can compare and print as a whole. Index 0 is
// the oldest key.
std::vector<int> stackOf (const Keyboard& keyboard)
{
    std::vector<int> notes;
    for (int i = 0; i < keyboard.getStack().size(); ++i)
        notes.push_back (keyboard.getStack().at (i));
    return notes;
}

class KeyboardSequence : public ::testing::TestWithParam<KeySequenceCase>
{
};

TEST_P (KeyboardSequence, EndsWithExpectedNotesAndStack)
{
    const auto& c = GetParam();
    Keyboard keyboard;
    // The mode is set before any key is down, so each event is handled in the mode under test.
    keyboard.setSingleNote (c.singleNote);
    bool result = false;
    for (int e : c.events)
        result = apply (keyboard, e);

    EXPECT_EQ (keyboard.getLowest(), c.lowest);
    EXPECT_EQ (keyboard.getHighest(), c.highest);
    EXPECT_EQ (keyboard.getHeldCount(), c.heldCount);
    EXPECT_EQ (keyboard.getEvent(), c.event);
    EXPECT_EQ (result, c.lastResult);
    EXPECT_EQ (stackOf (keyboard), c.stack);
}

// One key more than the eight the stack keeps, so pressing all nine pushes out 40 while it is
// still held.
const std::vector<int> nineKeys{ 40, 41, 42, 43, 44, 45, 46, 47, 48 };

// Takes the first list by value, so nineKeys itself is never altered.
std::vector<int> concat (std::vector<int> a, const std::vector<int>& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

// In the fallback cases built on nineKeys, 40 is held but no longer stacked. Releasing 48, 47 and
// 46 falls back to 45 with six keys held and five stacked. Releasing all of 41 to 48 empties the
// stack, so 40 must be found among the held keys and put back on it. The lambda makes each name
// part of a test name, so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P (
    Sequences, KeyboardSequence,
    ::testing::Values (
        KeySequenceCase{ "DuoTwoKeys", false, { 48, 60 }, 48, 60, 2, 1, true, { 48, 60 } },
        KeySequenceCase{ "DuoReleaseLowest", false, { 48, 60, -48 }, 60, 60, 1, 0, true, { 60 } },
        KeySequenceCase{ "DuoReleaseHighestKeepsLowest", false, { 48, 60, -60 }, 48, 48, 1, 0, true, { 48 } },
        KeySequenceCase{ "DuoThreeKeysMiddleReleased", false, { 48, 55, 60, -55 }, 48, 60, 2, 0, false, { 48, 60 } },
        KeySequenceCase{ "DuoLastReleaseKeepsNotes", false, { 48, 60, -48, -60 }, 60, 60, 0, 2, true, {} },
        KeySequenceCase{ "SingleLastNotePriority", true, { 48, 60, 55 }, 55, 55, 3, 1, true, { 48, 60, 55 } },
        KeySequenceCase{ "SingleFallsBackToPrevious", true, { 48, 60, 55, -55 }, 60, 60, 2, 1, true, { 48, 60 } },
        KeySequenceCase{ "SingleFallsBackTwice", true, { 48, 60, 55, -55, -60 }, 48, 48, 1, 1, true, { 48 } },
        KeySequenceCase{ "SingleOlderReleaseNoRetrigger", true, { 48, 60, -48 }, 60, 60, 1, 0, false, { 60 } },
        KeySequenceCase{ "SingleLastReleaseKeepsNote", true, { 48, -48 }, 48, 48, 0, 2, true, {} },
        KeySequenceCase{ "RepeatedNoteOnIsIgnored", false, { 48, 60, 60 }, 48, 60, 2, 0, true, { 48, 60 } },
        KeySequenceCase{
            "RepeatedNoteOnAfterNoChange", false, { 48, 55, 60, -55, 60 }, 48, 60, 2, 0, false, { 48, 60 } },
        KeySequenceCase{ "ReleaseOfKeyNotDown", false, { 48, -50 }, 48, 48, 1, 0, true, { 48 } },
        KeySequenceCase{
            "NinthKeyDropsOldest", false, nineKeys, 40, 48, 9, 1, true, { 41, 42, 43, 44, 45, 46, 47, 48 } },
        KeySequenceCase{ "SingleFallbackBeyondStackUsesHighestHeld",
                         true,
                         concat (nineKeys, { -48, -47, -46, -45, -44, -43, -42, -41 }),
                         40,
                         40,
                         1,
                         1,
                         true,
                         { 40 } },
        KeySequenceCase{ "SingleFallbackThroughKeptEntries",
                         true,
                         concat (nineKeys, { -48, -47, -46 }),
                         45,
                         45,
                         6,
                         1,
                         true,
                         { 41, 42, 43, 44, 45 } },
        KeySequenceCase{ "RepressedKeyMovesToTop", true, { 48, 60, -48, 48 }, 48, 48, 2, 1, true, { 60, 48 } }),
    [] (const auto& info) { return info.param.name; });

TEST (Keyboard, StartsAtNote57WithNothingHeld)
{
    Keyboard keyboard;
    EXPECT_EQ (keyboard.getLowest(), 57);
    EXPECT_EQ (keyboard.getHighest(), 57);
    EXPECT_EQ (keyboard.getLast(), 57);
    EXPECT_EQ (keyboard.getHeldCount(), 0);
    EXPECT_TRUE (keyboard.getStack().isEmpty());
}

// The flags describe the latest event only. Pressing 60 over 48 moves just the highest note;
// releasing 48 then moves the lowest from 48 to 60 and leaves the highest.
TEST (Keyboard, ChangedFlagsReportOnlyTheMovedNote)
{
    Keyboard keyboard;
    keyboard.note_on (48);
    keyboard.note_on (60);
    EXPECT_FALSE (keyboard.lowestHasChanged());
    EXPECT_TRUE (keyboard.highestHasChanged());
    keyboard.note_off (48);
    EXPECT_TRUE (keyboard.lowestHasChanged());
    EXPECT_FALSE (keyboard.highestHasChanged());
}

TEST (Keyboard, SwitchingModeWithKeysHeldRecomputesAtOnce)
{
    Keyboard keyboard;
    keyboard.note_on (48);
    keyboard.note_on (60);
    keyboard.note_on (55);
    EXPECT_EQ (keyboard.getLowest(), 48);
    EXPECT_EQ (keyboard.getHighest(), 60);

    // No key event happens here: the mode switch itself must recompute both notes. Single mode
    // takes 55, the last key pressed, and leaving it restores the outer keys.
    keyboard.setSingleNote (true);
    EXPECT_EQ (keyboard.getLowest(), 55);
    EXPECT_EQ (keyboard.getHighest(), 55);

    keyboard.setSingleNote (false);
    EXPECT_EQ (keyboard.getLowest(), 48);
    EXPECT_EQ (keyboard.getHighest(), 60);
}

TEST (Keyboard, CurrentNoteRepressedInSingleModeChangesNothing)
{
    Keyboard keyboard;
    keyboard.setSingleNote (true);
    keyboard.note_on (48);
    EXPECT_TRUE (keyboard.note_on (48) == (keyboard.lowestHasChanged() || keyboard.highestHasChanged()));
    // Pressing a key that is already down is no new event, and the key is counted once.
    EXPECT_EQ (keyboard.getEvent(), Keyboard::none);
    EXPECT_EQ (keyboard.getHeldCount(), 1);
}

TEST (Keyboard, ClearDropsKeysButKeepsNotes)
{
    Keyboard keyboard;
    keyboard.note_on (48);
    keyboard.note_on (60);
    keyboard.clear();
    EXPECT_EQ (keyboard.getHeldCount(), 0);
    EXPECT_TRUE (keyboard.getStack().isEmpty());
    // The note outlives its key, as it does after an ordinary last release.
    EXPECT_EQ (keyboard.getLowest(), 48);
    EXPECT_TRUE (keyboard.note_on (60)); // key 60 is no longer down
    EXPECT_EQ (keyboard.getHeldCount(), 1);
}

TEST (KeyboardCore, ScansLowestAndHighestAcrossBytes)
{
    vaxo::KeyboardCore core;
    EXPECT_EQ (core.get_lowest_note(), -1);
    EXPECT_EQ (core.get_highest_note(), -1);
    // With eight keys to a byte, these are the first and last keys of a byte and of the whole
    // range, where a scan is most easily off by one.
    for (int key : { 0, 7, 8, 63, 64, 127 })
    {
        core.clear();
        core.set_key (key);
        EXPECT_EQ (core.get_lowest_note(), key);
        EXPECT_EQ (core.get_highest_note(), key);
    }
    core.clear();
    // 9 and 14 share a byte, so clearing 9 must uncover 14 within it rather than skip to the byte
    // that holds 120.
    core.set_key (9);
    core.set_key (14);
    core.set_key (120);
    EXPECT_EQ (core.get_lowest_note(), 9);
    EXPECT_EQ (core.get_highest_note(), 120);
    core.clear_key (9);
    EXPECT_EQ (core.get_lowest_note(), 14);
}
} // namespace
