/*
 * Checks the state trees the manager starts with and the loading of patches by program change. The
 * state comes from the properties file where it holds an entry and from defaults elsewhere. A
 * program number sent from a second thread is only noted there; the message loop later looks up
 * the slot, finds the patch by its name and loads it, so the tests must pump messages between
 * sending and checking.
 */
#include "tests/patches/PatchManagerFixture.h"

#include "patches/KVJuce_UPB_StateTrees.h"
#include "patches/KV_GzipHandler.h"

#include <gtest/gtest.h>

#include <thread>

using namespace PatchManagerTesting;
namespace st = KVJuce_UPB_StateTrees;
namespace p = ParameterIDs;

namespace
{
// Waits ten poll intervals instead of one, which leaves room for polls that fire late.
void pumpReceiver()
{
    pumpMessages (10 * MessageThreadPoll::intervalMilliseconds);
}

// With nothing stored, each tree must still be complete, since the properties below are read
// without a check for missing ones.
TEST (PatchManagerStateTrees, WithoutAPropertiesFileTheTreesHaveTheirDefaults)
{
    Rig rig;
    auto& manager = rig.createManager();

    EXPECT_EQ (manager.andOrStates[st::TypeAndFilterState].toString(), "or");
    EXPECT_EQ (manager.andOrStates[st::TimbreAndFilterState].toString(), "or");
    EXPECT_TRUE ((bool) manager.qsConfimationState[st::State]);
    EXPECT_TRUE ((bool) manager.progChangeOverwriteState[st::State]);
    EXPECT_EQ ((int) manager.patchSortState[st::SortId], 4);
    ASSERT_EQ (manager.progChangeSlots.getNumChildren(), 128);
    // Slot names count from 1 and child indexes from 0, so index 127 is "Slot128".
    EXPECT_EQ (manager.progChangeSlots.getChild (0).getType().toString(), "Slot1");
    EXPECT_EQ (manager.progChangeSlots.getChild (127).getType().toString(), "Slot128");
    for (const auto& slot : manager.progChangeSlots)
        EXPECT_EQ (slot[st::AssignedPatch].toString(), "Empty");
    EXPECT_EQ (manager.patchDirectories, juce::Array<juce::File> { rig.patchFolder });
    EXPECT_EQ (manager.auditionNote, 60);
    EXPECT_TRUE (rig.scratch.file ("UPB_md_lib.xml").existsAsFile()); // built by a rescan and stored
}

// The stored file holds the sort state only. That value must be used, and the absent trees must
// still get their defaults, so the fallback works tree by tree.
TEST (PatchManagerStateTrees, StoredTreesAreReadFromThePropertiesFile)
{
    Rig rig;
    juce::ValueTree props ("props");
    juce::ValueTree browser (ids::BrowserProperties);
    browser.appendChild (juce::ValueTree (st::PatchSortState, { { st::SortId, 2 } }), nullptr);
    props.appendChild (browser, nullptr);
    // Written before the manager is created, because the trees are read at that point.
    ASSERT_TRUE (KV_GzipHandler::writeValueTreeToFile (props, rig.scratch.file ("props.kelvane")));

    auto& manager = rig.createManager();
    EXPECT_EQ ((int) manager.patchSortState[st::SortId], 2);
    EXPECT_EQ (manager.andOrStates[st::TypeAndFilterState].toString(), "or");
    EXPECT_EQ (manager.progChangeSlots.getNumChildren(), 128);
}

// A rig with two patches in the library, "Bass" loaded as the current one, and three slots
// assigned: one to the other patch, one to the current patch and one to a name the library lacks.
class ProgramChangeRig : public Rig
{
public:
    ProgramChangeRig()
    {
        // Both files must exist before createManager(), whose scan puts them into the library;
        // slots refer to patches by name and are resolved there.
        writePatch ("Lead.xml", "Lead", "Init", { { p::VCFFreq, 0.2 } });
        bass = writePatch ("Bass.xml", "Bass", "Init", { { p::VCFFreq, 0.8 } });
        createManager();
        manager->loadPatch (bass.getFullPathName());
        // A program number is the child index, so program 3 selects this slot, whose type is
        // "Slot4".
        manager->progChangeSlots.getChild (3).setProperty (st::AssignedPatch, "Lead", nullptr);
        manager->progChangeSlots.getChild (4).setProperty (st::AssignedPatch, "Bass", nullptr);
        manager->progChangeSlots.getChild (5).setProperty (st::AssignedPatch, "Not In Library", nullptr);
    }

    // Program changes arrive on the audio thread.
    void sendFromAudioThread (std::initializer_list<int> programs)
    {
        // Copying an initializer_list does not copy its elements. The lambda may use them because
        // the join below keeps the caller's list alive until the thread has ended.
        std::thread audio ([this, programs] {
            for (auto program : programs)
                manager->progChangeReciever.programChangeReceived (program);
        });
        audio.join();
    }

    juce::File bass;
};

TEST (PatchManagerProgramChangeThreads, AnAssignedSlotLoadsItsPatchOnce)
{
    ProgramChangeRig rig;
    RecordingListener listener (*rig.manager, {});

    rig.sendFromAudioThread ({ 3 });
    // Nothing may load on the sending thread; the load waits for the message loop.
    EXPECT_TRUE (listener.calls.isEmpty());
    pumpReceiver();
    EXPECT_EQ (listener.calls, juce::StringArray ({ "pre", "changed" }));
    EXPECT_EQ (listener.changedOffMessageThread, 0);
    EXPECT_EQ (rig.manager->currentPatchMetadata[ids::Name].toString(), "Lead");
    EXPECT_FLOAT_EQ (rig.get (p::VCFFreq), 0.2f);

    // The same program again names the current patch: nothing happens.
    rig.sendFromAudioThread ({ 3 });
    pumpReceiver();
    EXPECT_EQ (listener.calls.size(), 2);
}

TEST (PatchManagerProgramChangeThreads, EmptyCurrentUnknownAndMissingSlotsLoadNothing)
{
    ProgramChangeRig rig;
    RecordingListener listener (*rig.manager, {});

    // 0 and 127 are "Empty", 4 is the current patch, 5 names an unknown patch, and 200 lies beyond
    // the 128 slots. Each is pumped separately, because waiting changes collapse into the last one
    // and the others would go untested.
    for (int program : { 0, 127, 4, 5, 200 })
    {
        rig.sendFromAudioThread ({ program });
        pumpReceiver();
    }
    EXPECT_TRUE (listener.calls.isEmpty()) << listener.calls.joinIntoString (",");
    EXPECT_EQ (rig.manager->currentPatchPath, rig.bass.getFullPathName());
}

TEST (PatchManagerProgramChangeThreads, SeveralChangesBeforeTheMessageThreadRunsLoadTheLastOnce)
{
    ProgramChangeRig rig;
    RecordingListener listener (*rig.manager, {});

    // Only the last number counts. The unknown and empty slots before it neither load anything nor
    // block program 3.
    rig.sendFromAudioThread ({ 5, 0, 3 });
    pumpReceiver();
    EXPECT_EQ (listener.calls, juce::StringArray ({ "pre", "changed" }));
    EXPECT_EQ (rig.manager->currentPatchMetadata[ids::Name].toString(), "Lead");
}
} // namespace
