/*
 * Checks the three ways a patch reaches the disk: savePatch, which stores the current sound and
 * makes it the current patch; overwritePatch, which edits the metadata and macro names of an
 * existing file; and writeFile, which stores a given tree under a free name. The tests read the
 * files back and compare them with the library tree, the live macros and the listener calls.
 * Failed saves must leave all of these as they were.
 */
#include "tests/patches/PatchManagerFixture.h"

#include <gtest/gtest.h>

using namespace PatchManagerTesting;
namespace p = ParameterIDs;

namespace
{
// Counts instead of searching, so a patch listed twice is noticed as well as one that is missing.
int countNodesNamed (KVJuce_UniversalPatchManager& manager, const juce::String& name)
{
    int count = 0;
    for (const auto& node : manager.mdlManager.libraryTree)
        count += node[ids::Name].toString() == name ? 1 : 0;
    return count;
}

// Reads from disk each time, so the result shows what was written and not what the manager holds
// in memory.
juce::ValueTree parameterDataOf (const juce::File& file)
{
    return PatchFile::read (file).getChildWithName (ids::ParameterData);
}

// Saves over the file that is loaded and follows the effects through the listener calls, the
// library, the file and the undo history.
TEST (PatchManagerSave, SavingOverTheCurrentFileReloadsItAndEndsWithPatchOverwritten)
{
    Rig rig;
    const auto file = rig.writePatch ("Pad.xml", "Pad", "User", { { p::VCFFreq, 0.3 } });
    auto& manager = rig.createManager(); // the rescan puts Pad into the library
    ASSERT_EQ (countNodesNamed (manager, "Pad"), 1);
    manager.loadPatch (file.getFullPathName());

    RecordingListener listener (manager, {});
    rig.set (p::VCFFreq, 0.55f);
    // Puts an undoable step into the history before the save, to find out below whether the save
    // clears it.
    rig.macro ("macro1").getMappingTree().setProperty ("probe", 1, &rig.undo);
    ASSERT_TRUE (rig.undo.canUndo());

    ASSERT_TRUE (manager.savePatch (rig.userMetadata ("Pad"), rig.patchFolder.getFullPathName()));
    // One "changed" comes first, then the "pre" and "changed" of the reload, and "overwritten"
    // last, when the reload is done.
    EXPECT_EQ (listener.calls, juce::StringArray ({ "changed", "pre", "changed", "overwritten" }));

    pumpMessages();
    EXPECT_EQ (listener.calls.size(), 4);
    // The existing library entry must be replaced or updated; a second "Pad" would mean the save
    // only added one.
    EXPECT_EQ (countNodesNamed (manager, "Pad"), 1);
    const auto node = manager.mdlManager.libraryTree.getChildWithProperty (ids::Name, "Pad");
    EXPECT_TRUE ((bool) node[ids::Selected]);
    EXPECT_EQ (node[ids::Path].toString(), file.getFullPathName());
    EXPECT_EQ (manager.currentPatchPath, file.getFullPathName());
    // Narrowed to float before comparing, since 0.55 has no exact binary form and the double need
    // not equal the float literal.
    EXPECT_FLOAT_EQ ((float) (double) parameterDataOf (file).getChildWithProperty ("id", p::VCFFreq)["value"], 0.55f);
    // Only the selection made by the save itself can be undone.
    rig.undo.undo();
    EXPECT_FALSE (rig.undo.canUndo());
    // The property was set through the same undo manager before the save. It survives the undo
    // because that older step is no longer in the history.
    EXPECT_TRUE (rig.macro ("macro1").getMappingTree().hasProperty ("probe"));
}

TEST (PatchManagerSave, ANewPatchBecomesCurrentAndJoinsTheLibrary)
{
    Rig rig;
    auto& manager = rig.createManager();
    auto metadata = rig.userMetadata ("Lead");
    metadata.setProperty ("types0", "Mono", nullptr);

    ASSERT_TRUE (manager.savePatch (metadata, rig.patchFolder.getFullPathName()));
    const auto file = rig.patchFolder.getChildFile ("Lead.xml");
    EXPECT_TRUE (file.existsAsFile());
    EXPECT_EQ (manager.currentPatchPath, file.getFullPathName());
    EXPECT_EQ (manager.currentPatchMetadata[ids::Name].toString(), "Lead");
    // The numbered tag slots are joined into one list in which each tag is followed by a comma,
    // even a single one.
    EXPECT_EQ (manager.currentPatchMetadata[ids::Types].toString(), "Mono,");
    EXPECT_EQ (manager.currentPatchMetadata[ids::Instrument].toString(), "Morvex3");
    EXPECT_EQ (countNodesNamed (manager, "Lead"), 1);
}

// Labels one to three are given, the second as empty text, and the fourth is left out. An empty
// and a missing label both end as an empty macro name, not as the default "Macro 2" or "Macro 4".
TEST (PatchManagerSave, MacroLabelsBecomeTheMacroNamesAndLeaveTheMetadata)
{
    Rig rig;
    auto& manager = rig.createManager();
    auto metadata = rig.userMetadata ("Labels");
    metadata.setProperty ("macro_label1", "Cutoff", nullptr);
    metadata.setProperty ("macro_label2", "", nullptr);
    metadata.setProperty ("macro_label3", "Space", nullptr);

    ASSERT_TRUE (manager.savePatch (metadata, rig.patchFolder.getFullPathName()));
    const auto saved = PatchFile::read (rig.patchFolder.getChildFile ("Labels.xml"));
    const auto macroData = saved.getChildWithName (ids::MacroData);
    const juce::StringArray expected { "Cutoff", "", "Space", "" };

    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (macroData.getChild (i)[ids::Name].toString(), expected[i]);
        // Reading a missing property also gives empty text, so this check is what tells an empty
        // name from none.
        EXPECT_TRUE (macroData.getChild (i).hasProperty (ids::Name));
        // The live macros take the new names too, so memory and file agree after the save.
        EXPECT_EQ (rig.macro (macroIDs[i]).getMappingTree()[ids::Name].toString(), expected[i]);
        EXPECT_FALSE (saved.getChildWithName (ids::Metadata).hasProperty ("macro_label" + juce::String (i + 1)));
    }
}

// One typed patch name together with the file name it should lead to.
struct HostileName
{
    const char* typed;
    const char* fileName; // "" when the save must be refused
};

// "300" stands for a name of 300 characters.
juce::String typedName (const HostileName& c)
{
    return juce::String (c.typed) == "300" ? juce::String::repeatedString ("n", 300) : juce::String (c.typed);
}

class HostileNames : public ::testing::TestWithParam<HostileName> {};

// The typed name may decide the file name but not the folder. It is kept unchanged in the
// metadata, even when the file name has to lose characters.
TEST_P (HostileNames, NeverWriteOutsideTheFolderAndKeepTheTypedName)
{
    const auto& c = GetParam();
    Rig rig;
    auto& manager = rig.createManager();
    // Taken after the manager is created, because creating it writes a library file of its own
    // into the scratch folder.
    const auto before = rig.scratch.allFiles();
    RecordingListener listener (manager, {});
    const auto typed = typedName (c);

    const auto saved = manager.savePatch (rig.userMetadata (typed), rig.patchFolder.getFullPathName());

    // Any file that was not there before must lie directly in the patch folder, not above it or in
    // a subfolder.
    for (const auto& file : rig.scratch.allFiles())
        EXPECT_TRUE (before.contains (file) || file.getParentDirectory() == rig.patchFolder) << file.getFullPathName();

    if (juce::String (c.fileName).isEmpty())
    {
        EXPECT_FALSE (saved);
        EXPECT_TRUE (listener.calls.isEmpty());
        // No patch was loaded in this test, so a refused save must leave the current patch invalid
        // and its path empty.
        EXPECT_FALSE (manager.currentPatch.isValid());
        EXPECT_TRUE (manager.currentPatchPath.isEmpty());
        return;
    }

    ASSERT_TRUE (saved);
    const auto files = rig.patchFolder.findChildFiles (juce::File::findFiles, false);
    ASSERT_EQ (files.size(), 1);
    // "*" means that the exact file name is left open; the test then only asks for one file that
    // can be read back.
    if (juce::String (c.fileName) != "*")
    {
        EXPECT_EQ (files[0].getFileName(), juce::String (c.fileName));
    }
    EXPECT_EQ (PatchFile::read (files[0]).getChildWithName (ids::Metadata)[ids::Name].toString(), typed);
    EXPECT_EQ (manager.currentPatchPath, files[0].getFullPathName());
    EXPECT_EQ (countNodesNamed (manager, typed), 1);
}

// Slashes are dropped and dots stay: "../../x" becomes "....x". The name "///" has nothing left
// after that and is refused, as are the empty name, "." and "..".
INSTANTIATE_TEST_SUITE_P (Names, HostileNames,
                          ::testing::Values (HostileName { "", "" },
                                             HostileName { ".", "" },
                                             HostileName { "..", "" },
                                             HostileName { "///", "" },
                                             HostileName { "a/b", "ab.xml" },
                                             HostileName { "../../x", "....x.xml" },
                                             HostileName { "/tmp/escape", "tmpescape.xml" },
                                             HostileName { "300", "*" }));

// Covers two targets that cannot work, a folder below a plain file and a relative path. The
// current patch, the library, the macro names and the listeners must all stay untouched.
TEST (PatchManagerSave, AFailedWriteReportsFailureAndChangesNothing)
{
    Rig rig;
    auto& manager = rig.createManager();
    const auto good = rig.writePatch ("Good.xml", "Good", "Init", { { p::VCFFreq, 0.3 } });
    manager.loadPatch (good.getFullPathName());
    // The failed save asks for the label "Changed" on this macro, so "Kept" shows that labels do
    // not reach the live macros when the write fails.
    rig.macro ("macro2").getMappingTree().setProperty (ids::Name, "Kept", nullptr);
    const auto nodes = manager.mdlManager.libraryTree.getNumChildren();
    RecordingListener listener (manager, {});

    // A folder that cannot be created: its parent is a plain file.
    const auto blocker = rig.scratch.file ("blocker");
    blocker.replaceWithText ("x");
    auto metadata = rig.userMetadata ("Lost");
    metadata.setProperty ("macro_label2", "Changed", nullptr);

    EXPECT_FALSE (manager.savePatch (metadata, blocker.getChildFile ("sub").getFullPathName()));
    EXPECT_FALSE (manager.savePatch (metadata, "relative/folder"));
    pumpMessages();

    EXPECT_TRUE (listener.calls.isEmpty()) << listener.calls.joinIntoString (",");
    EXPECT_EQ (manager.currentPatchMetadata[ids::Name].toString(), "Good");
    EXPECT_EQ (manager.currentPatchPath, good.getFullPathName());
    EXPECT_EQ (manager.mdlManager.libraryTree.getNumChildren(), nodes);
    EXPECT_EQ (rig.macro ("macro2").getMappingTree()[ids::Name].toString(), "Kept");
}

// Changes the library data of a stored patch without saving the sound being played. Neither the
// listeners nor the current patch's metadata notice it, but the live macro takes the new name.
TEST (PatchManagerOverwrite, RewritesOnlyTheMetadataAndMacroNames)
{
    Rig rig;
    auto& manager = rig.createManager();
    rig.set (p::VCFFreq, 0.25f);
    MacroData::appendMapping (rig.macro ("macro1").getMappingTree(), p::VCFFreq, 0.5f);
    ASSERT_TRUE (manager.savePatch (rig.userMetadata ("Pad", "Old"), rig.patchFolder.getFullPathName()));
    const auto file = rig.patchFolder.getChildFile ("Pad.xml");
    const auto before = PatchFile::read (file);

    // Moves the live value away from the saved 0.25. If the overwrite stored the present sound,
    // the parameter data would no longer equal the earlier copy.
    rig.set (p::VCFFreq, 0.75f);
    RecordingListener listener (manager, {});
    // Works on a copy, so the edits reach the manager only through the call. The copied node also
    // carries the path of the file to rewrite.
    auto node = manager.mdlManager.libraryTree.getChildWithProperty (ids::Name, "Pad").createCopy();
    node.setProperty (ids::Collection, "New", nullptr);
    node.setProperty ("macro_label1", "Renamed", nullptr);

    ASSERT_TRUE (manager.overwritePatch (node, rig.patchFolder.getFullPathName()));
    const auto after = PatchFile::read (file);
    EXPECT_EQ (after.getChildWithName (ids::Metadata)[ids::Collection].toString(), "New");
    EXPECT_TRUE (after.getChildWithName (ids::ParameterData).isEquivalentTo (before.getChildWithName (ids::ParameterData)));
    // The mapping added before the save is still there, so the macro gets a new name without
    // losing its contents.
    EXPECT_EQ (after.getChildWithName (ids::MacroData).getChild (0).getNumChildren(), 1);
    EXPECT_EQ (after.getChildWithName (ids::MacroData).getChild (0)[ids::Name].toString(), "Renamed");
    EXPECT_EQ (rig.macro ("macro1").getMappingTree()[ids::Name].toString(), "Renamed");
    EXPECT_TRUE (listener.calls.isEmpty());
    EXPECT_EQ (manager.currentPatchMetadata[ids::Collection].toString(), "Old");
}

// The node's path names the source file and its name the target. Both must be usable, or the call
// returns false and writes nothing.
TEST (PatchManagerOverwrite, AMissingOrUnreadableSourceOrIllegalNameDoesNothing)
{
    Rig rig;
    auto& manager = rig.createManager();
    auto missing = rig.userMetadata ("Gone");
    missing.setProperty (ids::Path, rig.patchFolder.getChildFile ("Gone.xml").getFullPathName(), nullptr);
    EXPECT_FALSE (manager.overwritePatch (missing, rig.patchFolder.getFullPathName()));

    const auto source = rig.writePatch ("Src.xml", "Src", "Init", {});
    auto hostile = rig.userMetadata ("..");
    hostile.setProperty (ids::Path, source.getFullPathName(), nullptr);
    EXPECT_FALSE (manager.overwritePatch (hostile, rig.patchFolder.getFullPathName()));
    // Only the source file itself is in the folder, so neither call left anything behind.
    EXPECT_EQ (rig.patchFolder.findChildFiles (juce::File::findFiles, false).size(), 1);
}

// An existing file is never replaced here: "Bass" is taken, so the second patch is stored as
// "Bass(2).xml". In "../Bass" only the slash is dropped, which keeps the file inside the folder.
TEST (PatchManagerWriteFile, TakesAFreeFileAndPatchNameInsideTheFolder)
{
    Rig rig;
    rig.writePatch ("Bass.xml", "Bass", "Init", {});
    auto& manager = rig.createManager();

    auto patch = PatchTree::createPatchTemplate();
    patch.getChildWithName (ids::Metadata).setProperty (ids::Name, "../Bass", nullptr);
    ASSERT_TRUE (manager.writeFile (patch, rig.patchFolder));
    EXPECT_TRUE (rig.patchFolder.getChildFile ("..Bass.xml").existsAsFile());

    auto second = PatchTree::createPatchTemplate();
    second.getChildWithName (ids::Metadata).setProperty (ids::Name, "Bass", nullptr);
    ASSERT_TRUE (manager.writeFile (second, rig.patchFolder));
    EXPECT_TRUE (rig.patchFolder.getChildFile ("Bass(2).xml").existsAsFile());

    // The template's name is empty and gives no file name, so the write is refused.
    auto empty = PatchTree::createPatchTemplate();
    EXPECT_FALSE (manager.writeFile (empty, rig.patchFolder));
}
} // namespace
