/*
 * Runs rescans over files in a scratch folder and checks where each one ends up: as a node in
 * libraryTree, or in the list of invalid, legacy or duplicate files. With no worker thread
 * involved, rescanFromPatchFiles has finished its work when it returns, so the tests read the
 * manager's tree, its lists and the stored library file straight afterwards. A scripted progress
 * object counts the files looked at and can end a scan early. The parameterised tests at the end
 * call testForInvalidPatch directly, changing one part of a complete patch at a time.
 */
#include "patches/KVJuce_UPB_MDL_Manager.h"
#include "patches/KV_GzipHandler.h"
#include "tests/patches/PatchFixtures.h"
#include "tests/patches/ScratchFolder.h"

#include <gtest/gtest.h>

namespace ids = Constants::PatchIdentifiers;

namespace
{
// Records progress and asks to stop once a given number of files has been looked at.
struct ScriptedProgress : KV_TaskProgress
{
    explicit ScriptedProgress (int stopAfterFiles = -1) : stopAfter (stopAfterFiles) {}

    bool isStopRequested() const override { return stopAfter >= 0 && (int) values.size() >= stopAfter; }
    // Each call adds one value, and isStopRequested compares that count with the limit, so the
    // rescan has to report once per file for the stop to fall where a test expects it.
    void setProgress (double p) override { values.push_back (p); }

    int stopAfter;
    std::vector<double> values;
};

juce::StringArray fileNames (const std::vector<juce::File>& files)
{
    juce::StringArray names;

    // Paths start at the folder above the file's own, so A/Bass.xml and B/Bass.xml stay distinct,
    // while A/sub/Pad.xml would read sub/Pad.xml.
    for (auto& f : files)
        names.add (f.getRelativePathFrom (f.getParentDirectory().getParentDirectory()));

    // Sorting, with case counting, makes the result independent of the order in which the folder
    // scan finds the files.
    names.sort (false);
    return names;
}

juce::StringArray nodeNames (const juce::ValueTree& library, int from, int to)
{
    juce::StringArray names;

    for (int i = from; i < to; ++i)
        names.add (library.getChild (i)[ids::Name].toString());

    names.sort (false);
    return names;
}

void writePatchVariant (const juce::File& file, const std::function<void (juce::ValueTree&)>& change)
{
    auto patch = PatchFixtures::makePatch (file.getFileNameWithoutExtension());
    change (patch);
    PatchFile::write (patch, file);
}

// Two patch folders holding every kind of file a rescan meets.
class Rescan : public ::testing::Test
{
protected:
    Rescan()
    {
        // Bass, Lead, Pad and EmptyName should become nodes; the .XML ending and the subfolder
        // must not matter. .Hidden.xml and notes.txt are not expected to be looked at at all.
        const auto a = scratch.file ("A");
        PatchFixtures::writePatch (a.getChildFile ("Bass.xml"), "Bass");
        PatchFixtures::writePatch (a.getChildFile ("Lead.XML"), "Lead");
        PatchFixtures::writePatch (a.getChildFile ("sub/Pad.xml"), "Pad");
        PatchFixtures::writePatch (a.getChildFile (".Hidden.xml"), "Hidden");
        PatchFixtures::writePatch (a.getChildFile ("notes.txt"), "NotAPatchName");
        PatchFixtures::writePatch (a.getChildFile ("EmptyName.xml"), "");
        a.getChildFile ("broken.xml").replaceWithText ("<patch><metadata name=\"x\">");
        a.getChildFile ("capital.xml").replaceWithText ("<Patch><metadata/><parameter_data/><macro_data/></Patch>");
        a.getChildFile ("nometa.xml").replaceWithText ("<patch><parameter_data/><macro_data/></patch>");
        writePatchVariant (a.getChildFile ("nocollection.xml"), [] (auto& p)
        { p.getChildWithName (ids::Metadata).setProperty (ids::Collection, "", nullptr); });
        writePatchVariant (a.getChildFile ("notimbres.xml"), [] (auto& p)
        { p.getChildWithName (ids::Metadata).removeProperty (ids::Timbres, nullptr); });
        writePatchVariant (a.getChildFile ("nomacros.xml"), [] (auto& p)
        { p.removeChild (p.getChildWithName (ids::MacroData), nullptr); });
        a.getChildFile ("bank.pbk").replaceWithData ("\x00\x01\x02", 3);
        a.getChildFile ("preset.aupreset").replaceWithText ("<plist/>");
        a.getChildFile ("thing.mmm").replaceWithText ("binary");

        const auto b = scratch.file ("B");
        PatchFixtures::writePatch (b.getChildFile ("Bass.xml"), "Bass");
        PatchFixtures::writePatch (b.getChildFile ("bass2.xml"), "bass");

        // A missing folder and an empty File must be skipped without ending the scan. B comes
        // last, which the duplicate check and the size of the file list depend on.
        folders = { a, scratch.file ("missing"), juce::File(), b };
    }

    // Members are built in this order before the constructor body runs: libraryFile and manager
    // need scratch, and the manager is destroyed before the folder is.
    ScratchFolder scratch;
    juce::File libraryFile = scratch.file ("UPB_md_lib.xml");
    KVJuce_UPB_MDL_Manager manager { nullptr, libraryFile };
    juce::Array<juce::File> folders;
    juce::Array<juce::File> files;
    std::function<bool (juce::File)> pbkIsLegacy = [] (juce::File f) { return f.hasFileExtension ("pbk"); };
};
} // namespace

TEST_F (Rescan, ClassesEveryFileOfTheFixtureFolders)
{
    ScriptedProgress progress;
    manager.rescanFromPatchFiles (&progress, folders, files, pbkIsLegacy);

    const auto& library = manager.libraryTree;
    // Four nodes from A plus bass from B make five. A's other counted files are seven invalid
    // ones, one legacy bank and nometa.xml, which is expected in none of the lists.
    ASSERT_EQ (library.getNumChildren(), 5);
    EXPECT_EQ (nodeNames (library, 0, 4), juce::StringArray ({ "", "Bass", "Lead", "Pad" })) << "folder A first";
    EXPECT_EQ (nodeNames (library, 4, 5), juce::StringArray ({ "bass" })) << "names are case-sensitive";

    EXPECT_EQ (fileNames (manager.invalidPatchFiles),
               juce::StringArray ({ "A/broken.xml", "A/capital.xml", "A/nocollection.xml", "A/nomacros.xml",
                                    "A/notimbres.xml", "A/preset.aupreset", "A/thing.mmm" }));
    EXPECT_EQ (fileNames (manager.legacyPatchFiles), juce::StringArray ({ "A/bank.pbk" }));
    EXPECT_EQ (fileNames (manager.duplicatePatchFiles), juce::StringArray ({ "B/Bass.xml" }));

    // 13 matching files in A and 2 in B, each looked at once, progress rising evenly.
    ASSERT_EQ (progress.values.size(), 15u);
    // The first value is 1/15 and the last 15/15, so a file is already counted in the progress
    // reported for it.
    for (size_t i = 0; i < progress.values.size(); ++i)
        EXPECT_DOUBLE_EQ (progress.values[i], (double) (i + 1) / 15.0);

    EXPECT_TRUE (KV_GzipHandler::getValueTreeFromFile (libraryFile).isEquivalentTo (library));
}

TEST_F (Rescan, NodesCarryTheirFilesPathAndTheFileListHoldsTheLastFolder)
{
    manager.rescanFromPatchFiles (nullptr, folders, files, pbkIsLegacy);

    for (auto node : manager.libraryTree)
    {
        const juce::File file (node[ids::Path].toString());
        EXPECT_TRUE (file.existsAsFile());
        EXPECT_TRUE (PatchFile::read (file).getChildWithName (ids::Metadata)[ids::Name] == node[ids::Name]);
    }

    // B holds Bass.xml and bass2.xml; had the array been filled up across folders, A's 13 files
    // would be in it too.
    EXPECT_EQ (files.size(), 2);
}

TEST_F (Rescan, WithoutALegacyTestLegacyFilesAreInvalid)
{
    manager.rescanFromPatchFiles (nullptr, folders, files, {});

    EXPECT_TRUE (manager.legacyPatchFiles.empty());
    EXPECT_TRUE (fileNames (manager.invalidPatchFiles).contains ("A/bank.pbk"));
}

TEST_F (Rescan, ReplacesTheWholeLibraryAndItsSelection)
{
    manager.libraryTree.appendChild (juce::ValueTree (ids::LibraryNode, { { ids::Name, "Stale" } }), nullptr);
    manager.rescanFromPatchFiles (nullptr, folders, files, pbkIsLegacy);
    manager.selectPatch ("Bass", false);
    manager.rescanFromPatchFiles (nullptr, folders, files, pbkIsLegacy);

    EXPECT_FALSE (manager.testForDuplicatePatch (juce::ValueTree (ids::Metadata, { { ids::Name, "Stale" } })));
    for (auto node : manager.libraryTree)
        EXPECT_FALSE (node.hasProperty (ids::Selected));
}

TEST_F (Rescan, EmptyFolderListEmptiesAndStoresTheLibrary)
{
    manager.rescanFromPatchFiles (nullptr, folders, files, pbkIsLegacy);
    ScriptedProgress progress;
    juce::Array<juce::File> none;
    // The first scan has filled the tree and its lists, so this one must clear them rather than
    // just find nothing to add.
    manager.rescanFromPatchFiles (&progress, none, files, pbkIsLegacy);

    EXPECT_EQ (manager.libraryTree.getNumChildren(), 0);
    EXPECT_TRUE (manager.invalidPatchFiles.empty());
    EXPECT_TRUE (manager.duplicatePatchFiles.empty());
    EXPECT_TRUE (manager.legacyPatchFiles.empty());
    EXPECT_TRUE (progress.values.empty());
    EXPECT_EQ (KV_GzipHandler::getValueTreeFromFile (libraryFile).getNumChildren(), 0);
}

TEST (RescanStop, StopDuringTheTenthOfAHundredFilesStoresTheFirstTen)
{
    ScratchFolder scratch;

    // Every patch has its own name, so none is dropped as a duplicate and files looked at equal
    // nodes made.
    for (int i = 0; i < 100; ++i)
        PatchFixtures::writePatch (scratch.file ("P/" + juce::String (i) + ".xml"), "Patch " + juce::String (i));

    KVJuce_UPB_MDL_Manager manager (nullptr, scratch.file ("lib"));
    juce::Array<juce::File> folders { scratch.file ("P") }, files;
    ScriptedProgress progress (10);

    manager.rescanFromPatchFiles (&progress, folders, files, {});

    // The tenth report, 10/100, is what raises the stop request. The file being looked at then is
    // still finished, so ten nodes are kept and not nine.
    EXPECT_EQ (progress.values.size(), 10u);
    EXPECT_DOUBLE_EQ (progress.values.back(), 0.1);
    EXPECT_EQ (manager.libraryTree.getNumChildren(), 10);
    EXPECT_TRUE (KV_GzipHandler::getValueTreeFromFile (scratch.file ("lib")).isEquivalentTo (manager.libraryTree));
}

struct ValidityCase
{
    const char* label;
    std::function<void (juce::ValueTree&)> change;
    bool invalid;
};

class PatchValidity : public ::testing::TestWithParam<ValidityCase>
{
};

TEST_P (PatchValidity, FollowsTheRule)
{
    auto patch = PatchFixtures::makePatch ("P");
    GetParam().change (patch);

    // An empty File leaves the file check out, so only the tree decides the result.
    EXPECT_EQ (KVJuce_UPB_MDL_Manager::testForInvalidPatch (patch, juce::File()), GetParam().invalid);
}

namespace
{
std::function<void (juce::ValueTree&)> removeMetadata (const char* property)
{
    // The lambda keeps only the pointer, so property must outlive it; the string literals passed
    // below do.
    return [property] (juce::ValueTree& p) { p.getChildWithName (ids::Metadata).removeProperty (property, nullptr); };
}

std::function<void (juce::ValueTree&)> removeChild (const juce::Identifier& type)
{
    return [type] (juce::ValueTree& p) { p.removeChild (p.getChildWithName (type), nullptr); };
}
} // namespace

// The first five cases mark the borders of the rule: name may be empty but not missing, collection
// may be neither, alpha may be absent, and an extra child does no harm. Each label becomes part of
// a test name, so it must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P (
    LibraryRescan, PatchValidity,
    ::testing::Values (
        ValidityCase { "Complete", [] (auto&) {}, false },
        ValidityCase { "EmptyName", [] (auto& p) { p.getChildWithName (ids::Metadata).setProperty (ids::Name, "", nullptr); }, false },
        ValidityCase { "NoAlpha", removeMetadata ("alpha"), false },
        ValidityCase { "ExtraChild", [] (auto& p) { p.appendChild (juce::ValueTree ("extra"), nullptr); }, false },
        ValidityCase { "EmptyCollection", [] (auto& p) { p.getChildWithName (ids::Metadata).setProperty (ids::Collection, "", nullptr); }, true },
        ValidityCase { "Invalid", [] (auto& p) { p = juce::ValueTree(); }, true },
        ValidityCase { "NoMetadata", removeChild (ids::Metadata), true },
        ValidityCase { "NoParameterData", removeChild (ids::ParameterData), true },
        ValidityCase { "NoMacroData", removeChild (ids::MacroData), true },
        ValidityCase { "NoName", removeMetadata ("name"), true },
        ValidityCase { "NoAuthor", removeMetadata ("author"), true },
        ValidityCase { "NoCollection", removeMetadata ("collection"), true },
        ValidityCase { "NoNotes", removeMetadata ("notes"), true },
        ValidityCase { "NoCategory", removeMetadata ("category"), true },
        ValidityCase { "NoFavourite", removeMetadata ("favourite"), true },
        ValidityCase { "NoInstrument", removeMetadata ("instrument"), true },
        ValidityCase { "NoTypes", removeMetadata ("types"), true },
        ValidityCase { "NoTimbres", removeMetadata ("timbres"), true }),
    [] (const auto& info) { return std::string (info.param.label); });

TEST (PatchValidityFile, NamedFileMustExistAsAFile)
{
    ScratchFolder scratch;
    const auto patch = PatchFixtures::makePatch ("P");
    const auto file = PatchFixtures::writePatch (scratch.file ("P.xml"), "P");

    // The same complete patch is used three times, so only the file decides: one that exists, a
    // path with nothing there, and a folder.
    EXPECT_FALSE (KVJuce_UPB_MDL_Manager::testForInvalidPatch (patch, file));
    EXPECT_TRUE (KVJuce_UPB_MDL_Manager::testForInvalidPatch (patch, scratch.file ("gone.xml")));
    EXPECT_TRUE (KVJuce_UPB_MDL_Manager::testForInvalidPatch (patch, scratch.path()));
}
