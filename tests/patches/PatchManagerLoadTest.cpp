/*
 * Checks what applying a patch does to the parameters, the macro mappings, the listeners and the
 * manager's idea of the current patch. Each test builds its own Rig and manager, then hands over
 * either a file path through loadPatch or a tree through restoreState, and compares the state
 * before and after. The two thread tests at the end call restoreState from a second thread, where
 * the "changed" call is held back until pumpMessages runs the message loop.
 */
#include "tests/patches/PatchManagerFixture.h"

#include "engine/parameters/KV_ProcessorParameterBase.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>

using namespace PatchManagerTesting;
namespace p = ParameterIDs;

namespace
{
// Builds the ID of the reverb mix parameter followed by one ID per sub-parameter, each made by
// appending a suffix to the base ID.
juce::StringArray reverbMixFamily()
{
    juce::StringArray family { p::ReverbMix };
    // The array holds pointers to the suffixes, hence the dereference when the ID is joined.
    for (const auto* suffix : p::XModParamSuffixArray)
        family.add (p::ReverbMix + *suffix);
    return family;
}

// A full round trip: every parameter gets a random value, the patch is saved, the rig is reset and
// the file is loaded again. All values must return except the tuning and pitch bend ones, which a
// load leaves as they are.
TEST (PatchManagerLoad, SavedValuesAndMappingsComeBackExceptTheNeverRestoredOnes)
{
    Rig rig;
    auto& manager = rig.createManager();

    // The fixed seed gives the same values on every run, so a failure can be reproduced.
    juce::Random random (1234);
    std::map<juce::String, float> saved;
    for (auto* hostParameter : rig.processor.getParameters())
    {
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (hostParameter);
        parameter->setValueNotifyingHost (random.nextFloat());
        // What a patch can hold: the value snapped to the range's legal values.
        saved[parameter->getParameterID()] = parameter->convertTo0to1 (parameter->convertFrom0to1 (parameter->getValue()));
    }
    // Two mappings on one macro, one of them negative, and one on another macro show that order,
    // sign and owner survive. The amounts are sums of powers of two, so they are exact as floats.
    MacroData::appendMapping (rig.macro ("macro1").getMappingTree(), p::VCFFreq, 0.25f);
    MacroData::appendMapping (rig.macro ("macro1").getMappingTree(), p::DelayAmount, -0.125f);
    MacroData::appendMapping (rig.macro ("macro3").getMappingTree(), p::ReverbMix, 0.5f);
    const auto savedMappings = rig.macros.getMappingTree();

    auto metadata = rig.userMetadata ("Round Trip");
    // A save turns these labels into the macro names, and a missing label gives an empty name.
    // Without this loop the names would come back empty and the mapping comparison below would
    // fail.
    for (int i = 1; i <= 4; ++i)
        metadata.setProperty ("macro_label" + juce::String (i), "Macro " + juce::String (i), nullptr);
    ASSERT_TRUE (manager.savePatch (metadata, rig.patchFolder.getFullPathName()));
    const auto file = rig.patchFolder.getChildFile ("Round Trip.xml");
    ASSERT_TRUE (file.existsAsFile());

    // The reset comes after the save, so a value that matches below must have come from the file.
    rig.resetToDefaults();
    // Read after the reset and before the load: these two must keep the value they have at load
    // time, not the random one that was saved.
    const auto tuning = rig.get (p::GlobalA440);
    const auto bend = rig.get (p::PPCBendAmount);
    manager.loadPatch (file.getFullPathName());

    for (const auto& [id, value] : saved)
    {
        if (id == p::GlobalA440 || id == p::PPCBendAmount)
            continue;
        EXPECT_FLOAT_EQ (rig.get (id), value) << id;
    }
    // An exact comparison is enough here, because an untouched value goes through no conversion.
    EXPECT_EQ (rig.get (p::GlobalA440), tuning);
    EXPECT_EQ (rig.get (p::PPCBendAmount), bend);
    EXPECT_TRUE (rig.macros.getMappingTree().isEquivalentTo (savedMappings))
        << rig.macros.getMappingTree().toXmlString() << savedMappings.toXmlString();
    EXPECT_EQ (manager.currentPatchPath, file.getFullPathName());
    EXPECT_EQ (manager.currentPatchMetadata[ids::Name].toString(), "Round Trip");
}

// Three parameters hold values far from those in the file and must not move; a fourth, unprotected
// one shows that the load took place.
TEST (PatchManagerLoad, LockedAndNeverRestoredParametersKeepTheirValues)
{
    Rig rig;
    auto& manager = rig.createManager();
    rig.set (p::DelayAmount, 0.9f);
    rig.set (p::GlobalA440, 0.25f);
    rig.set (p::PPCBendAmount, 0.75f);
    KV_ProcessorParameterBase::of (&rig.parameter (p::DelayAmount))->locked = true;

    // A "Classic" patch: the older-collection reset must not move a locked parameter either.
    const auto file = rig.writePatch ("Locked.xml", "Locked", "Classic",
                                      { { p::DelayAmount, 0.1 }, { p::GlobalA440, 1.0 }, { p::PPCBendAmount, 0.0 },
                                        { p::VCFFreq, 0.2 } });
    manager.loadPatch (file.getFullPathName());

    EXPECT_FLOAT_EQ (rig.get (p::DelayAmount), 0.9f);
    EXPECT_FLOAT_EQ (rig.get (p::GlobalA440), 0.25f);
    EXPECT_FLOAT_EQ (rig.get (p::PPCBendAmount), 0.75f);
    // This one is neither locked nor exempt, so it must take the file's 0.2. Without it the test
    // would also pass if the load did nothing.
    EXPECT_FLOAT_EQ (rig.get (p::VCFFreq), 0.2f);
}

// One row of the table below: what the patch file holds and what the load should do with
// parameters the file does not mention.
struct CollectionCase
{
    // Written into the patch's metadata; it alone decides whether the reset happens.
    const char* collection;
    // When true, the file carries its own mix value of 0.5, which must win over the reset.
    bool holdsReverbMix;
    // When true, the parameters missing from the file go to their defaults; when false, they keep
    // the value set before the load.
    bool expectReset;
};

class OlderCollections : public ::testing::TestWithParam<CollectionCase> {};

// Sets the whole family to a value of its own, loads a patch that holds at most the base
// parameter, and checks each member for the file's value, the default or the old value.
TEST_P (OlderCollections, ResetTheNewerParametersAndTheirSubParametersFirst)
{
    const auto& c = GetParam();
    Rig rig;
    auto& manager = rig.createManager();
    std::map<juce::String, float> before;
    for (const auto& id : reverbMixFamily())
    {
        rig.set (id, 0.87f);
        before[id] = rig.get (id); // snapped for discrete sub-parameters
    }
    rig.set (p::ReverbState, 1.0f);

    // Both lists are named variables because an initializer_list does not own its elements: the
    // array lives as long as the variable it was made for, so the choice below can copy either
    // list.
    std::initializer_list<std::pair<juce::String, double>> withMix { { p::ReverbMix, 0.5 }, { p::VCFFreq, 0.4 } };
    std::initializer_list<std::pair<juce::String, double>> withoutMix { { p::VCFFreq, 0.4 } };
    const auto file = rig.writePatch ("Old.xml", "Old", c.collection, c.holdsReverbMix ? withMix : withoutMix);
    manager.loadPatch (file.getFullPathName());

    for (const auto& id : reverbMixFamily())
    {
        // For "Classic" with a mix value, the base parameter ends at 0.5 and its sub-parameters at
        // their defaults. For "Init" without one, all of them keep 0.87, or what 0.87 snapped to.
        const auto expected = (id == p::ReverbMix && c.holdsReverbMix) ? 0.5f
                            : c.expectReset                          ? rig.parameter (id).getDefaultValue()
                                                                     : before[id];
        EXPECT_FLOAT_EQ (rig.get (id), expected) << id;
    }
    // This parameter is outside the family and absent from both lists, so it follows the reset
    // rule alone.
    EXPECT_FLOAT_EQ (rig.get (p::ReverbState), c.expectReset ? rig.parameter (p::ReverbState).getDefaultValue() : 1.0f);
    EXPECT_FLOAT_EQ (rig.get (p::VCFFreq), 0.4f);
}

// The fourth row shows that the reset runs before the file's values are applied. The last row
// differs from the first only in its capital letter, so the collection name is matched with regard
// to case.
INSTANTIATE_TEST_SUITE_P (Collections, OlderCollections,
                          ::testing::Values (CollectionCase { "Classic", false, true },
                                             CollectionCase { "Morvex1", false, true },
                                             CollectionCase { "Morvex2", false, true },
                                             CollectionCase { "Classic", true, true },
                                             CollectionCase { "Init", false, false },
                                             CollectionCase { "classic", false, false }));

// Loading the path that is already current still notifies, so listeners cannot take "changed" to
// mean a different patch.
TEST (PatchManagerLoad, ListenersHearPreThenChangedAtOnceEveryLoad)
{
    Rig rig;
    auto& manager = rig.createManager();
    RecordingListener listener (manager, {});

    const auto file = rig.writePatch ("One.xml", "One", "Init", { { p::VCFFreq, 0.3 } });
    manager.loadPatch (file.getFullPathName());
    // Told at once: nothing waits for the message loop.
    EXPECT_EQ (listener.calls, juce::StringArray ({ "pre", "changed" }));

    manager.loadPatch (file.getFullPathName());
    // Gives a queued announcement the chance to arrive; a second "changed" for one load would show
    // up in the list.
    pumpMessages();
    EXPECT_EQ (listener.calls, juce::StringArray ({ "pre", "changed", "pre", "changed" }));
}

// Adding A, B and A again must leave A registered once, in its first place. The calls then go B
// before A, and each listener gets "pre" before either gets "changed".
TEST (PatchManagerLoad, ListenersAreCalledLastAddedFirstWithoutDuplicates)
{
    Rig rig;
    auto& manager = rig.createManager();
    juce::StringArray log;

    // Both instances write into one log, so their order relative to each other can be seen.
    struct Shared : KVJuce_UniversalPatchManager::Listener
    {
        Shared (juce::StringArray& l, juce::String t) : log (l), tag (t) {}
        void prePatchChange (KVJuce_UniversalPatchManager*) override { log.add (tag + ":pre"); }
        void patchChanged (KVJuce_UniversalPatchManager*) override { log.add (tag + ":changed"); }
        juce::StringArray& log;
        juce::String tag;
    } a (log, "A"), b (log, "B");
    manager.addListener (&a);
    manager.addListener (&b);
    manager.addListener (&a);

    const auto file = rig.writePatch ("One.xml", "One", "Init", {});
    manager.loadPatch (file.getFullPathName());
    EXPECT_EQ (log, juce::StringArray ({ "B:pre", "A:pre", "B:changed", "A:changed" }));
    // The listeners were declared after the rig and are destroyed before it, so they are taken off
    // while they still exist.
    manager.removeListener (&a);
    manager.removeListener (&b);
}

// Tries six kinds of bad path after one good load: truncated XML, a foreign root element, a
// missing file, a folder, a relative path and an empty string.
TEST (PatchManagerLoad, AFileThatCannotBeReadChangesNothingAndDoesNotBecomeCurrent)
{
    Rig rig;
    auto& manager = rig.createManager();
    const auto good = rig.writePatch ("Good.xml", "Good", "Init", { { p::VCFFreq, 0.3 } });
    manager.loadPatch (good.getFullPathName());
    // Made after the good load, so its list starts empty and any entry comes from a failed load.
    RecordingListener listener (manager, {});

    const auto garbage = rig.patchFolder.getChildFile ("Garbage.xml");
    garbage.replaceWithText ("<patch><metadata name=\"x\"");
    const auto foreign = rig.patchFolder.getChildFile ("Foreign.xml");
    foreign.replaceWithText ("<notapatch/>");
    // Differs from the 0.3 in the good patch, so reapplying that patch by mistake would be
    // noticed.
    rig.set (p::VCFFreq, 0.6f);

    for (const auto& path : { garbage.getFullPathName(), foreign.getFullPathName(),
                              rig.patchFolder.getChildFile ("Missing.xml").getFullPathName(),
                              rig.patchFolder.getFullPathName(), juce::String ("relative/path.xml"), juce::String() })
    {
        manager.loadPatch (path);
        EXPECT_EQ (manager.currentPatchPath, good.getFullPathName()) << path;
    }
    pumpMessages();
    EXPECT_TRUE (listener.calls.isEmpty()) << listener.calls.joinIntoString (",");
    EXPECT_FLOAT_EQ (rig.get (p::VCFFreq), 0.6f);
    EXPECT_EQ (manager.currentPatchMetadata[ids::Name].toString(), "Good");
}

// Restoring a patch with no macro section must clear what the macros held before, not leave the
// old mappings and names in place.
TEST (PatchManagerLoad, APatchWithoutMacroDataLeavesTheMacrosEmptyWithDefaultNames)
{
    Rig rig;
    auto& manager = rig.createManager();
    // Gives one macro a mapping and a name of its own, so leftovers would show: after the restore
    // its name must be "Macro 2" instead of "Wobble".
    MacroData::appendMapping (rig.macro ("macro2").getMappingTree(), p::VCFFreq, 0.5f);
    rig.macro ("macro2").getMappingTree().setProperty (ids::Name, "Wobble", nullptr);

    auto patch = PatchTree::createPatchTemplate();
    patch.removeChild (patch.getChildWithName (ids::MacroData), nullptr);
    manager.restoreState (patch);

    for (int i = 0; i < 4; ++i)
    {
        const auto tree = rig.macro (macroIDs[i]).getMappingTree();
        EXPECT_EQ (tree.getNumChildren(), 0);
        EXPECT_EQ (tree[ids::Name].toString(), "Macro " + juce::String (i + 1));
        EXPECT_EQ (tree.getType().toString(), macroIDs[i]);
    }
}

TEST (PatchManagerLoad, MappingsToUnknownParametersAreDropped)
{
    Rig rig;
    auto& manager = rig.createManager();
    auto patch = PatchTree::createPatchTemplate();
    // A ValueTree is a handle to shared data, so appending to this child changes the patch itself.
    auto macro1 = patch.getChildWithName (ids::MacroData).getChildWithName ("macro1");
    MacroData::appendMapping (macro1, "NoSuchParameter", 0.5f);
    MacroData::appendMapping (macro1, p::VCFFreq, 0.25f);

    manager.restoreState (patch);
    const auto tree = rig.macro ("macro1").getMappingTree();
    ASSERT_EQ (tree.getNumChildren(), 1);
    EXPECT_EQ (MacroData::getParameterID (tree.getChild (0)), p::VCFFreq);
}

// Only the parameter values are held back during an undo; the macro mappings in the same patch are
// still applied.
TEST (PatchManagerLoad, NothingIsRestoredWhileTheUndoManagerUndoes)
{
    Rig rig;
    auto& manager = rig.createManager();
    auto patch = PatchTree::createPatchTemplate();
    patch.getChildWithName (ids::ParameterData)
        .appendChild (juce::ValueTree (ids::Param, { { "id", p::VCFFreq }, { "value", 0.1 } }), nullptr);
    auto macro1 = patch.getChildWithName (ids::MacroData).getChild (0);
    MacroData::appendMapping (macro1, p::VCFFreq, 0.5f);

    // Calls restoreState from inside undo(), which is how the test gets the manager to run while
    // rig.undo is busy undoing.
    struct RestoreOnUndo : juce::UndoableAction
    {
        RestoreOnUndo (KVJuce_UniversalPatchManager& m, juce::ValueTree t) : manager (m), patch (t) {}
        // Must return true: the undo manager discards an action whose perform() fails, and there
        // would be nothing to undo.
        bool perform() override { return true; }
        bool undo() override { manager.restoreState (patch); return true; }
        KVJuce_UniversalPatchManager& manager;
        juce::ValueTree patch;
    };
    rig.undo.beginNewTransaction();
    // The undo manager takes ownership of the action and deletes it.
    rig.undo.perform (new RestoreOnUndo (manager, patch));
    rig.set (p::VCFFreq, 0.8f);
    rig.undo.undo();

    // The patch holds 0.1, so 0.8 shows that its value was skipped.
    EXPECT_FLOAT_EQ (rig.get (p::VCFFreq), 0.8f);
    EXPECT_EQ (rig.macro ("macro1").getMappingTree().getNumChildren(), 1); // mappings still restored
}

TEST (PatchManagerLoad, TheFactoryCollectionOrderIsInit)
{
    Rig rig;
    EXPECT_EQ (rig.createManager().getFactoryCollectionOrder(), juce::StringArray ("Init"));
}

// "pre" is called at once on the calling thread for each restore, while "changed" is left to the
// message thread, where two waiting announcements become one.
TEST (PatchManagerThreads, AnApplicationOffTheMessageThreadIsAnnouncedOnceOnTheMessageThread)
{
    Rig rig;
    auto& manager = rig.createManager();
    RecordingListener listener (manager, {});
    auto patch = PatchTree::createPatchTemplate();
    patch.getChildWithName (ids::Metadata).setProperty (ids::Name, "Host State", nullptr);

    std::thread host ([&] {
        manager.restoreState (patch);
        manager.restoreState (patch);
    });
    // The join makes the listener's record safe to read here, and since no messages have been
    // pumped yet, only the "pre" calls can be in it.
    host.join();
    EXPECT_EQ (listener.calls, juce::StringArray ({ "pre", "pre" }));

    pumpMessages();
    EXPECT_EQ (listener.calls, juce::StringArray ({ "pre", "pre", "changed" }));
    EXPECT_EQ (listener.changedOffMessageThread, 0);
    EXPECT_EQ (manager.currentPatchMetadata[ids::Name].toString(), "Host State");
}

// The first "pre" comes from the other thread. The restore on the message thread then calls "pre"
// and "changed" directly, and the announcement still waiting must not add a second "changed" when
// messages are pumped.
TEST (PatchManagerThreads, AMessageThreadLoadDropsAPendingAnnouncement)
{
    Rig rig;
    auto& manager = rig.createManager();
    RecordingListener listener (manager, {});
    auto patch = PatchTree::createPatchTemplate();

    std::thread host ([&] { manager.restoreState (patch); });
    host.join();
    manager.restoreState (patch);
    pumpMessages();
    EXPECT_EQ (listener.calls, juce::StringArray ({ "pre", "pre", "changed" }));
}
} // namespace
