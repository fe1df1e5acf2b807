/*
 * Tests how macro values, pressure and velocity become offsets on the mapped followers of 16
 * voices and on one shared follower. A mapping amount scales the sum of these sources,
 * updateOffsets writes the result to the followers, and settle lets the queued changes reach the
 * values in use. Removing or replacing mappings must clear old offsets at once, even while another
 * thread is writing them.
 */
#include "MacroTestRig.h"

#include "engine/parameters/KV_ProcessorParameterBase.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
using namespace MacroTestRig;

class MacroFollowers : public ::testing::Test
{
protected:
    Tree tree;
    // Built from the tree, so it must be declared after it.
    Voices rig{ tree };

    float levelOffset (int voice) { return rig.voices[(size_t)voice]->level.getMacroOffset(); }
};

TEST_F (MacroFollowers, FullMacroOffsetsEveryVoice)
{
    tree.map ("Level", 0.5f);
    tree.set ("macro1", 1.0f);
    rig.settle();
    for (auto& voice : rig.voices)
    {
        EXPECT_FLOAT_EQ (voice->level.getMacroOffset(), 0.5f);
        EXPECT_FLOAT_EQ (voice->levelValue, 5.0f); // 0 plus half of 0..10
    }
}

TEST_F (MacroFollowers, PressureMovesOnlyThePressedVoice)
{
    tree.map ("Level", 0.4f);
    rig.settle();
    auto& pressed = rig.voices[3]->macro;
    pressed.setPressureAmount (1.0f);
    pressed.setPressure (0.5f);
    // The macro stands at 0, so only pressure counts: 1.0 x 0.5 x 0.4 = 0.2, and only for voice 3.
    pressed.updateOffsets();
    for (int v = 0; v < 16; ++v)
        EXPECT_FLOAT_EQ (levelOffset (v), v == 3 ? 0.2f : 0.0f) << v;
}

TEST_F (MacroFollowers, VelocityTermIsHalfTheVelocity)
{
    tree.map ("Level", 0.6f);
    rig.settle();
    auto& played = rig.voices[0]->macro;
    played.setVelocityAmount (1.0f);
    played.setVelocity (1.0f);
    played.updateOffsets();
    // 0.5 x velocity 1.0 x amount 0.6 = 0.3.
    EXPECT_FLOAT_EQ (levelOffset (0), 0.3f);
}

TEST_F (MacroFollowers, RemovingAMappingZeroesEveryVoiceAtOnce)
{
    tree.map ("Level", 0.5f);
    tree.set ("macro1", 1.0f);
    rig.settle();
    tree.macro().removeMapping ("Level");
    for (int v = 0; v < 16; ++v)
        EXPECT_EQ (levelOffset (v), 0.0f) << v; // before any drain
    rig.settle();
    // The offset is cleared straight away, but the value in use follows only after the rig has
    // settled.
    EXPECT_FLOAT_EQ (rig.voices[5]->levelValue, 0.0f);
}

TEST_F (MacroFollowers, RedirectZeroesStaleOffsetsEvenWithTheMacroAtZero)
{
    tree.map ("Level", 0.6f);
    rig.settle();
    for (auto& voice : rig.voices)
    {
        voice->macro.setVelocityAmount (1.0f);
        voice->macro.setVelocity (1.0f);
        voice->macro.updateOffsets();
    }
    // Ends the test here if no offset was written, because the checks below would then prove
    // nothing.
    ASSERT_FLOAT_EQ (levelOffset (7), 0.3f);

    // A patch load replaces the whole tree; its macro 1 maps "Shared" only.
    juce::ValueTree patchMacro ("macro1");
    juce::ValueTree mapping ("Mapping");
    mapping.setProperty ("id", "Shared", nullptr);
    mapping.setProperty ("amount", 0.2, nullptr);
    patchMacro.appendChild (mapping, nullptr);
    // Assigning through the reference redirects the macro's own tree. The macro value stays 0
    // throughout, so clearing the old offsets cannot depend on a macro change.
    tree.macro().getMappingTree() = patchMacro.createCopy();

    for (int v = 0; v < 16; ++v)
        EXPECT_EQ (levelOffset (v), 0.0f) << v;
    rig.settle();
    EXPECT_FLOAT_EQ (rig.shared.getMacroOffset(), 0.1f); // velocity term 0.5 x 0.2, last voice wins
}

TEST_F (MacroFollowers, GlobalStageFollowerIsSharedByAllVoices)
{
    tree.map ("Shared", 0.5f);
    tree.set ("macro1", 0.5f);
    rig.settle();
    EXPECT_FLOAT_EQ (rig.shared.getMacroOffset(), 0.25f);
    // 0.5 x 0.5 = 0.25 of the 0..10 range, which is 2.5.
    EXPECT_FLOAT_EQ (rig.sharedValue, 2.5f);
}

TEST_F (MacroFollowers, AnIdChangeDoesNotRepublish)
{
    tree.map ("Level", 0.5f);
    tree.set ("macro1", 1.0f);
    rig.settle();
    tree.macro().getMapping ("Level").setProperty ("id", "Shared", nullptr);
    tree.set ("macro1", 0.5f);
    rig.settle();
    // Level still receives 0.5 x 0.5 = 0.25, although the mapping now names Shared: editing the ID
    // does not rebuild the list of followers.
    EXPECT_FLOAT_EQ (levelOffset (0), 0.25f);
    EXPECT_EQ (rig.shared.getMacroOffset(), 0.0f);
}

TEST_F (MacroFollowers, LockedMappedParameterIgnoresOffsetWhileLockedMacroStillFollows)
{
    tree.map ("Level", 0.5f);
    rig.settle();
    KV_ProcessorParameterBase::of (tree.state.getParameter ("Level"))->locked = true;
    tree.set ("macro1", 1.0f);
    rig.settle();
    // Without the lock the value would be 5, half of the 0..10 range.
    EXPECT_FLOAT_EQ (rig.voices[0]->levelValue, 0.0f);

    KV_ProcessorParameterBase::of (tree.state.getParameter ("Level"))->locked = false;
    tree.set ("macro1", 0.0f);
    rig.settle();
    EXPECT_FLOAT_EQ (rig.voices[0]->levelValue, 0.0f);
}

TEST (MacroFollowersThreads, MappingEditsWhileTheAudioThreadWritesOffsetsLeaveNoStaleOffset)
{
    Tree tree;
    Voices rig{ tree };
    tree.map ("Level", 0.5f);
    auto& voice = *rig.voices[0];
    // Set before the thread starts. The macro value stays 0, so every non-zero offset in this test
    // comes from pressure.
    voice.macro.setPressureAmount (1.0f);

    std::atomic<bool> done{ false };
    std::thread audio (
        [&]
        {
            float pressure = 0.0f;
            while (! done.load())
            {
                // Sweeps pressure from 0 to just past 1 and starts over, so the offset being
                // written keeps changing.
                pressure = pressure > 1.0f ? 0.0f : pressure + 0.01f;
                voice.macro.setPressure (pressure);
                voice.macro.updateOffsets();
            }
        });

    for (int i = 0; i < 200; ++i)
    {
        // Removal comes first because the mapping already exists from the setup, and each round
        // ends with it mapped again.
        tree.macro().removeMapping ("Level");
        tree.map ("Level", 0.5f);
    }
    // The thread is still running, so an updateOffsets call that overlaps this removal must not
    // write the old amount back afterwards.
    tree.macro().removeMapping ("Level");
    done.store (true);
    audio.join();

    // Read only after the join, when nothing writes offsets any more, so a non-zero result would
    // be a stale one.
    EXPECT_EQ (voice.level.getMacroOffset(), 0.0f);
}
} // namespace
