#include "engine/voice/VoiceStealPicker.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// What the picker reads of a framework voice.
struct FakeVoice
{
    int started;  // start order: lower is older
    int note;
    bool keyDown = true;
    bool released = false; // active, key up, no pedal

    bool wasStartedBefore (const FakeVoice& other) const noexcept { return started < other.started; }
    int getCurrentlyPlayingNote() const noexcept { return note; }
    bool isPlayingButReleased() const noexcept { return released; }
    bool isKeyDown() const noexcept { return keyDown; }
};

// Index of the voice the picker steals for a note, with the voices added in list order.
int steal (const std::vector<FakeVoice>& voices, int note)
{
    VoiceStealPicker<FakeVoice> picker;
    for (const auto& v : voices)
        picker.add (&v);
    const FakeVoice* chosen = picker.pick (note);
    return chosen == nullptr ? -1 : (int) (chosen - voices.data());
}

FakeVoice held (int started, int note) { return { started, note, true, false }; }
FakeVoice released (int started, int note) { return { started, note, false, true }; }
FakeVoice sustained (int started, int note) { return { started, note, false, false }; }
} // namespace

struct StealCase
{
    const char* name;
    std::vector<FakeVoice> voices;
    int note;
    int expected;
};

class VoiceAllocationSteal : public ::testing::TestWithParam<StealCase>
{
};

TEST_P (VoiceAllocationSteal, PicksTheVoiceTheHeuristicNames)
{
    const auto& c = GetParam();
    EXPECT_EQ (steal (c.voices, c.note), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P (
    Cases, VoiceAllocationSteal,
    ::testing::Values (
        // Keys 40, 50, 60, 70 held: the outer notes are protected, the older inner one goes.
        StealCase { "innerOldest", { held (1, 40), held (2, 50), held (3, 60), held (4, 70) }, 80, 1 },
        // Started out of list order: age decides, not the list position.
        StealCase { "ageNotPosition", { held (4, 40), held (3, 60), held (2, 50), held (1, 70) }, 80, 2 },
        // A voice already playing the note wins, even a protected one.
        StealCase { "sameNote", { held (1, 40), held (2, 50), held (3, 60), held (4, 70) }, 70, 3 },
        // A released voice goes before an older held one.
        StealCase { "releasedFirst", { held (1, 40), held (2, 50), released (3, 60), held (4, 70) }, 80, 2 },
        // A sustained voice (key up, pedal down) goes before a voice with a key down.
        StealCase { "keyUpBeforeKeyDown", { held (1, 40), held (2, 50), sustained (3, 60), held (4, 70) }, 80, 2 },
        // Released voices are not protected: the lowest still held note is.
        StealCase { "releasedNotProtected", { released (1, 30), held (2, 50), held (3, 60) }, 80, 0 },
        // Only the protected pair is left: the highest is given up before the lowest.
        StealCase { "twoProtected", { held (1, 40), held (2, 70) }, 80, 1 },
        // One voice only: it is the lowest and it is taken.
        StealCase { "single", { held (1, 40) }, 80, 0 },
        // Equal notes: the first one found stays the protected one.
        StealCase { "equalNotes", { held (2, 40), held (1, 40), held (3, 70) }, 80, 1 },
        StealCase { "none", {}, 80, -1 }),
    [] (const ::testing::TestParamInfo<StealCase>& info) { return std::string (info.param.name); });
