/*
 * Runs the collection panel's export, import and delete by clicking its rows and buttons, while a
 * test platform records each file chooser and the test answers it. A collection exported from
 * panel A becomes the input for imports into a second, empty library or back into the first. An
 * import that ends normally passes its three counts to onImportFinished, which stores them in the
 * fixture's report; a refused import leaves the report at its defaults and raises an alert. Clicks
 * and chooser answers are followed by a short run of the message loop, so what they set off has
 * happened before a test looks at the files, the library or the alert text.
 */
#include "browser/shell/KVJuce_UPB_ImpExp_Collection.h"
#include "patches/KV_GzipHandler.h"
#include "patches/KV_SafeFileWriter.h"
#include "tests/browser/shell/PageStage.h"

#include <gtest/gtest.h>

using namespace BrowserTesting;

namespace
{
// A second patch manager with an empty library and folders of its own.
struct OtherLibrary
{
    // The manager gets paths under the scratch folder for its patch folders, library file and
    // properties, so an import into it touches nothing of the fixture's library. Only the
    // processor's value tree state is shared.
    OtherLibrary (Fixture& fixture)
        : manager (fixture.processor.getValueTreeState(), { folder.file ("Factory"), folder.file ("User") },
                   folder.file ("UPB_md_lib.xml"),
                   Morvex_PatchManager::Locations { { folder.file ("Factory"), folder.file ("User") }, folder.file ("props") })
    {
        folder.file ("User").createDirectory();
    }

    juce::File userFolder() const { return folder.file ("User"); }

    // Must stay declared before the manager: members are built in this order and destroyed in
    // reverse, so the folder exists when the manager's initialisers ask it for paths and outlives
    // the manager.
    ScratchFolder folder;
    Morvex_PatchManager manager;
};

struct Report
{
    // Minus one stands for "no report came", which no real count can equal. A comparison with
    // Report {} therefore proves that the callback did not run, whereas an import that placed
    // nothing would give zeros.
    int imported = -1, invalid = -1, duplicates = -1;
    bool operator== (const Report& o) const { return imported == o.imported && invalid == o.invalid && duplicates == o.duplicates; }
};

// Lets a failed EXPECT_EQ print the three counts as text; without it GoogleTest would show the raw
// bytes of the struct.
std::ostream& operator<< (std::ostream& out, const Report& r)
{
    return out << "(" << r.imported << ", " << r.invalid << ", " << r.duplicates << ")";
}

// Looks at one folder level. Directory order is not fixed, so the names are sorted, with letter
// case respected: expected lists must be written in that order, such as "PADDED.xml" before "Warm
// Pad.xml".
juce::StringArray fileNames (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*"))
        names.add (file.getFileName());
    names.sort (false);
    return names;
}

class Collections : public PageStage, public ::testing::Test
{
protected:
    // The patch files are written before the panel fills its list. The alert layer is brought to
    // the front after the panel is placed, since a component added later would otherwise cover the
    // alerts and take their clicks.
    Collections()
    {
        writePatchFiles();
        outFolder.createDirectory();
        window.place (panelA, { 0, 0, 600, 700 });
        alertHost.toFront (false);
        panelA.onImportFinished = [this] (int imported, int invalid, int duplicates) { report = { imported, invalid, duplicates }; };
        panelA.populateList();
        Pump::forMilliseconds (10);
    }

    // The folders array comes in by reference from the caller, and the callers here declare it
    // before the panel, so it outlives the panel. The new panel reports into the same field as
    // panel A and sits to its right, where neither covers the other's buttons.
    std::unique_ptr<KVJuce_UPB_ImpExp_Collection> makePanel (KVJuce_UniversalPatchManager& other, juce::Array<juce::File>& folders)
    {
        auto panel = std::make_unique<KVJuce_UPB_ImpExp_Collection> (other, folders, alertHost.manager);
        panel->onImportFinished = [this] (int imported, int invalid, int duplicates) { report = { imported, invalid, duplicates }; };
        window.place (*panel, { 600, 0, 600, 700 });
        alertHost.toFront (false);
        panel->populateList();
        Pump::forMilliseconds (10);
        return panel;
    }

    // Exports a collection from panel A through its button and the save chooser.
    void exportFromPanel (const juce::String& collection, const juce::File& chosen)
    {
        // The row click has to set selectedCollection before the button is of use. An ASSERT that
        // fails in here leaves just this helper; the calling test goes on.
        click (panelA.getList(), collectionRow (collection));
        ASSERT_EQ (panelA.selectedCollection, collection);
        clickCentre (panelA.exportButton);
        ASSERT_FALSE (platform.requests.empty());
        EXPECT_EQ (platform.requests.back().kind, BrowserPlatform::Chooser::saveFile);
        EXPECT_EQ (platform.requests.back().title, "Export your collection: " + collection);
        EXPECT_TRUE (platform.requests.back().start.getParentDirectory().isDirectory()) << "a fresh account has no desktop folder";
        platform.finishChooser (chosen);
        Pump::forMilliseconds (10);
    }

    void importInto (KVJuce_UPB_ImpExp_Collection& panel, const juce::File& file)
    {
        // Clears what an earlier import left, so that whatever the report holds afterwards belongs
        // to this import, and a refusal shows as Report {}.
        report = {};
        clickCentre (panel.importButton);
        ASSERT_FALSE (platform.requests.empty());
        EXPECT_EQ (platform.requests.back().kind, BrowserPlatform::Chooser::openFile);
        EXPECT_EQ (platform.requests.back().patterns, "*.mvx3Col");
        EXPECT_TRUE (platform.requests.back().start.isDirectory()) << "a fresh account has no desktop folder";
        platform.finishChooser (file);
        Pump::forMilliseconds (10);
    }

    int collectionRow (const juce::String& collection)
    {
        // The position among the names is used as the list row. A collection that is not listed
        // gives -1, which is no row.
        return collectionNames().indexOf (collection);
    }

    juce::StringArray collectionNames() { return collectionNamesOf (panelA); }

    static juce::StringArray collectionNamesOf (KVJuce_UPB_ImpExp_Collection& panel)
    {
        juce::StringArray names;
        // A row is a tree whose type, not a property, carries the collection's name.
        for (const auto& row : panel.getCollections())
            names.add (row.getType().toString());
        return names;
    }

    // A compressed tree file, written as the collection writer writes it.
    juce::File collectionFile (const juce::String& fileName, const juce::ValueTree& root)
    {
        const auto file = outFolder.getChildFile (fileName);
        EXPECT_TRUE (KV_GzipHandler::writeValueTreeToFile (root, file));
        return file;
    }

    // The defaults are what the importer accepts: this root type and the instrument spelled
    // "Morvex3". Tests change one part at a time to provoke a single refusal, and append patches
    // themselves.
    static juce::ValueTree collectionRoot (const juce::String& name, const juce::String& instrument = "Morvex3")
    {
        return juce::ValueTree ("KELVANE_COLLECTION", { { "name", name }, { "instrument", instrument } });
    }

    static juce::ValueTree patchNamed (const juce::String& name)
    {
        auto patch = makePatchTree ({ name, "Imported", "", {}, "", "", 0, -1 });
        return PatchFile::toTree (*patch.createXml());
    }

    // A folder apart from the user folder, so exported and hand-made collection files do not upset
    // the counts and listings of patch files.
    juce::File outFolder = scratch.file ("Out");
    KVJuce_UPB_ImpExp_Collection panelA { *manager, manager->patchDirectories, alertHost.manager };
    Report report;
};
} // namespace

// The round trip covers both outcomes for the same file: in an empty library the two patches are
// new, and in the library they came from they are duplicates.
TEST_F(Collections, ExportThenImportElsewhereAndBack)
{
    EXPECT_EQ (collectionNames(), (juce::StringArray { "Init", "Pads", "Leads" }));

    // The name is chosen without an extension; the export adds ".mvx3Col" itself.
    exportFromPanel ("Pads", outFolder.getChildFile ("MyPads"));
    EXPECT_EQ (alertText(), "none");
    const auto file = outFolder.getChildFile ("MyPads.mvx3Col");
    const auto root = KV_GzipHandler::getValueTreeFromFile (file);
    ASSERT_TRUE (root.isValid());
    EXPECT_EQ (root.getType().toString(), "KELVANE_COLLECTION");
    // The stored name follows the chosen file, not the exported collection "Pads". This is what
    // lets the file back into panel A below, as an import whose name matches a listed collection
    // is refused outright.
    EXPECT_EQ (root["name"].toString(), "MyPads");
    EXPECT_EQ (root["instrument"].toString(), "Morvex3");
    ASSERT_EQ (root.getNumChildren(), 2);
    for (int i = 0; i < 2; ++i)
    {
        const auto name = i == 0 ? "Warm Pad" : "PADDED";
        EXPECT_TRUE (root.getChild (i).isEquivalentTo (PatchFile::read (userFolder.getChildFile (juce::String (name) + ".xml"))))
            << name;
    }

    OtherLibrary b (*this);
    juce::Array<juce::File> bFolders { b.folder.file ("Factory"), b.userFolder() };
    auto panelB = makePanel (b.manager, bFolders);
    importInto (*panelB, file);
    EXPECT_EQ (report, (Report { 2, 0, 0 }));
    EXPECT_EQ (fileNames (b.userFolder()), (juce::StringArray { "PADDED.xml", "Warm Pad.xml" }));
    for (const auto* name : { "PADDED.xml", "Warm Pad.xml" })
        EXPECT_TRUE (PatchFile::read (b.userFolder().getChildFile (name)).isEquivalentTo (PatchFile::read (userFolder.getChildFile (name))))
            << name;

    // The name "MyPads" is free, so the import gets as far as the patches. Both are in the library
    // already, which gives 0 imported, 0 invalid and 2 duplicates, and no file is written.
    const auto filesBefore = fileNames (userFolder);
    importInto (panelA, file);
    EXPECT_EQ (report, (Report { 0, 0, 2 }));
    EXPECT_EQ (fileNames (userFolder), filesBefore);
}

// Duplicates are judged by the library, not by what lies in the folder. A file the library does
// not know must therefore neither block the import nor be overwritten.
TEST_F(Collections, ImportNeverReplacesAnUnlistedFile)
{
    exportFromPanel ("Pads", outFolder.getChildFile ("MyPads"));
    OtherLibrary b (*this);
    const auto unlisted = b.userFolder().getChildFile ("Warm Pad.xml");
    ASSERT_TRUE (unlisted.replaceWithText ("not a patch, but mine"));
    juce::Array<juce::File> bFolders { b.folder.file ("Factory"), b.userFolder() };
    auto panelB = makePanel (b.manager, bFolders);

    importInto (*panelB, outFolder.getChildFile ("MyPads.mvx3Col"));

    EXPECT_EQ (report, (Report { 2, 0, 0 }));
    EXPECT_EQ (unlisted.loadFileAsString(), "not a patch, but mine");
    // Three files: the unlisted one, "PADDED.xml", and the imported Warm Pad under some other free
    // name.
    EXPECT_EQ (fileNames (b.userFolder()).size(), 3);
}

// Each case fails one check and must end in its own alert, with no report and no change in the
// user folder. The cases share one file listing taken at the start, so a stray file from any of
// them shows up at the end.
TEST_F(Collections, ImportRefusesFilesItCannotUse)
{
    const auto garbage = outFolder.getChildFile ("garbage.mvx3Col");
    // A fixed seed gives the same bytes on each run, so the case cannot pass on one run and fail
    // on the next.
    juce::Random random (7);
    juce::MemoryBlock bytes (512);
    random.fillBitsRandomly (bytes.getData(), bytes.getSize());
    garbage.replaceWithData (bytes.getData(), bytes.getSize());
    const auto empty = outFolder.getChildFile ("empty.mvx3Col");
    empty.create();
    // Holds a patch the library lacks, so the import has something to place and the blank user
    // folder is what stops it.
    auto withPatch = collectionRoot ("Fresh");
    withPatch.appendChild (patchNamed ("New One"), nullptr);

    const juce::String corrupted = "WARNING / The imported file is corrupted and cannot be read.";
    const struct
    {
        const char* what;
        juce::File file;
        bool userFolderCleared;
        juce::String alert;
    } cases[] {
        { "another instrument's letter case", collectionFile ("case.mvx3Col", collectionRoot ("X", "morvex3")), false,
          "WARNING / The imported file belongs to a different instrument: morvex3" },
        { "random bytes", garbage, false, corrupted },
        { "an empty file", empty, false, corrupted },
        { "another root", collectionFile ("root.mvx3Col", juce::ValueTree ("MD_LIB", { { "name", "X" }, { "instrument", "Morvex3" } })),
          false, corrupted },
        { "a library collection's name", collectionFile ("pads.mvx3Col", [&] { auto r = collectionRoot ("Pads"); r.appendChild (patchNamed ("New One"), nullptr); return r; }()),
          false,
          "WARNING / A collection already exists with the name: Pads\nTo avoid overwriting patches, please rename or remove "
          "the existing collection and try importing again." },
        { "no user folder", collectionFile ("fresh.mvx3Col", withPatch), true,
          "WARNING / Could not place the imported patches in User Directory.\nPlease add a valid User Directory location and "
          "re-attempt the import." },
    };

    const auto filesBefore = fileNames (userFolder);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A copy, so blanking index 1, the user folder, affects this case's panel and leaves the
        // manager's own list whole for the next one.
        auto folders = manager->patchDirectories;
        if (c.userFolderCleared)
            folders.set (1, juce::File());
        auto panel = makePanel (*manager, folders);
        importInto (*panel, c.file);
        EXPECT_EQ (alertText(), c.alert);
        EXPECT_EQ (report, Report {}) << "no report";
        closeAlerts();
        window.removeChildComponent (panel.get());
    }
    EXPECT_EQ (fileNames (userFolder), filesBefore);
}

// Six patches, two for each count. Imported: "Left/Right" and the first "Twice". Invalid: the one
// without metadata and "///", whose name has no character left once the slashes go. Duplicates:
// "Warm Pad", already in the library, and the second "Twice", which repeats a patch of the same
// import.
TEST_F(Collections, ImportCountsInvalidAndDuplicatePatchesAndMakesNamesLegal)
{
    auto root = collectionRoot ("Fresh");
    auto noMetadata = patchNamed ("No Metadata");
    noMetadata.removeChild (noMetadata.getChildWithName ("metadata"), nullptr);
    root.appendChild (noMetadata, nullptr);
    root.appendChild (patchNamed ("Warm Pad"), nullptr);
    root.appendChild (patchNamed ("Left/Right"), nullptr);
    root.appendChild (patchNamed ("Twice"), nullptr);
    root.appendChild (patchNamed ("Twice"), nullptr);
    root.appendChild (patchNamed ("///"), nullptr);

    importInto (panelA, collectionFile ("fresh.mvx3Col", root));

    EXPECT_EQ (report, (Report { 2, 2, 2 }));
    EXPECT_TRUE (userFolder.getChildFile ("LeftRight.xml").existsAsFile());
    // Only the file name loses the slash; the name stored inside the patch stays as it was.
    EXPECT_EQ (PatchFile::read (userFolder.getChildFile ("LeftRight.xml")).getChildWithName ("metadata")["name"].toString(), "Left/Right");
    EXPECT_TRUE (userFolder.getChildFile ("Twice.xml").existsAsFile());
    // The search goes into subfolders too: seven patch files were there before, and the two
    // imported ones make nine.
    EXPECT_EQ (userFolder.findChildFiles (juce::File::findFiles, true, "*").size(), 7 + 2);
}

// A write that fails is none of the three counts: of two patches one is written, so the report
// reads 1, 0, 0, and the other is named in the warning.
TEST_F(Collections, AFailedImportWriteIsNamedAndNotCounted)
{
    auto root = collectionRoot ("Fresh");
    root.appendChild (patchNamed ("Stuck"), nullptr);
    root.appendChild (patchNamed ("Fine"), nullptr);
    const auto file = collectionFile ("fresh.mvx3Col", root);
    // Makes writes fail while this object lives, here just those whose target is "Stuck.xml", so
    // the second patch shows that the import carries on after a failure.
    const KV_SafeFileWriter::ScopedFailure failing ([] (const juce::File& target) { return target.getFileName() == "Stuck.xml"; });

    importInto (panelA, file);

    EXPECT_EQ (alertText(), "WARNING / These patches could not be written to the User Directory:\nStuck");
    EXPECT_EQ (report, Report {}) << "the report follows the warning";
    // The report is held back until the warning is answered, so it arrives with this click and not
    // before.
    answerAlert (0);
    EXPECT_EQ (report, (Report { 1, 0, 0 }));
    EXPECT_FALSE (userFolder.getChildFile ("Stuck.xml").exists());
}

// Two ways to fail: first the collection file cannot be written, then there is nothing readable to
// put into it.
TEST_F(Collections, FailedExportsWarnAndLeaveNoFile)
{
    {
        // Without a condition the failure is not limited to one target. The block ends it before
        // the second half, whose warning must come from the damaged library alone.
        const KV_SafeFileWriter::ScopedFailure failing;
        exportFromPanel ("Pads", outFolder.getChildFile ("MyPads"));
    }
    EXPECT_EQ (alertText(), "WARNING / The collection file could not be written:\n"
                                + outFolder.getChildFile ("MyPads.mvx3Col").getFullPathName());
    EXPECT_FALSE (outFolder.getChildFile ("MyPads.mvx3Col").exists());
    closeAlerts();

    // The panel still lists "Leads" and lets the row be selected, but the export finds no patch
    // once the library file on disk is spoiled. It then stops without writing an empty collection.
    libraryFile.replaceWithText ("damaged");
    exportFromPanel ("Leads", outFolder.getChildFile ("MyLeads"));
    EXPECT_EQ (alertText(), "WARNING / No patch of the collection \"Leads\" could be read.\nNothing was exported.");
    EXPECT_FALSE (outFolder.getChildFile ("MyLeads.mvx3Col").exists());
}

// One unreadable patch costs only itself: the export goes through with the other and names the
// file it left out. The second half covers a target that exists already.
TEST_F(Collections, ExportLeavesOutUnreadablePatchesAndAsksBeforeReplacing)
{
    userFolder.getChildFile ("PADDED.xml").replaceWithText ("<patch");
    exportFromPanel ("Pads", outFolder.getChildFile ("MyPads"));
    EXPECT_EQ (alertText(), "WARNING / These patch files could not be read and were left out:\n"
                                + userFolder.getChildFile ("PADDED.xml").getFullPathName());
    closeAlerts();
    const auto file = outFolder.getChildFile ("MyPads.mvx3Col");
    EXPECT_EQ (KV_GzipHandler::getValueTreeFromFile (file).getNumChildren(), 1);

    file.replaceWithText ("older");
    // The chosen name has its extension this time, and the question names the same file, so the
    // extension is not added twice.
    exportFromPanel ("Pads", outFolder.getChildFile ("MyPads.mvx3Col"));
    EXPECT_EQ (alertText(), "WARNING / A file of this name exists already:\n" + file.getFullPathName() + "\nDo you want to replace it?");
    answerAlert (1);
    EXPECT_EQ (file.loadFileAsString(), "older");

    // Chosen without the extension, yet the question comes up again: the check is made on the
    // completed name. Button 0 replaces the file. PADDED is still unreadable, so its warning is
    // closed before the result is read.
    exportFromPanel ("Pads", outFolder.getChildFile ("MyPads"));
    answerAlert (0);
    closeAlerts();
    EXPECT_EQ (KV_GzipHandler::getValueTreeFromFile (file)["name"].toString(), "MyPads");
}

// The button goes by the selected row, so a name in selectedCollection is not enough for it. With
// true as argument the export works from that name alone and proposes it as the file name.
TEST_F(Collections, ExportNeedsASelectedRowUnlessAskedFromTheLibrary)
{
    panelA.selectedCollection = "Pads";
    clickCentre (panelA.exportButton);
    EXPECT_TRUE (platform.requests.empty());

    panelA.exportCollection (true);
    ASSERT_EQ (platform.requests.size(), 1u);
    EXPECT_EQ (platform.requests[0].start.getFileName(), "Pads");
}

// A patch leaves the library only if its file reached the trash. The test goes through no
// selection, Cancel, a partly successful delete and a trash that refuses everything.
TEST_F(Collections, DeleteTrashesTheFilesThatMoveAndKeepsTheRest)
{
    struct RemovedLog : KVJuce_UPB_MDL_Manager::Listener
    {
        void nodeRemoved (juce::ValueTree&) override { ++calls; }
        int calls = 0;
    } log;
    library().listeners.add (&log);

    clickCentre (panelA.deleteButton);
    EXPECT_EQ (alertText(), "none") << "no row selected";

    const auto lowBass = userFolder.getChildFile ("Low bass.xml");
    // With its file gone this patch cannot be moved, so it has to stay in the library while the
    // other two of "Leads" go.
    lowBass.deleteFile();
    click (panelA.getList(), collectionRow ("Leads"));
    clickCentre (panelA.deleteButton);
    EXPECT_EQ (alertText(), "WARNING / Move the selected collection to the trash?\nThis action cannot be undone.");
    answerAlert (1);
    EXPECT_TRUE (node ("Duo Lead").isValid()) << "Cancel changes nothing";

    platform.refuseTrash = false;
    click (panelA.getList(), collectionRow ("Leads"));
    clickCentre (panelA.deleteButton);
    answerAlert (0);

    EXPECT_FALSE (node ("Duo Lead").isValid());
    EXPECT_FALSE (node ("Gap").isValid());
    EXPECT_TRUE (node ("Low bass").isValid()) << "its file was already missing";
    EXPECT_FALSE (userFolder.getChildFile ("Duo Lead.xml").exists());
    EXPECT_EQ (fileNames (scratch.file ("Trash")), (juce::StringArray { "Duo Lead.xml", "Gap.xml" }));
    // Two patches were removed but listeners are told once for the whole delete; the cancelled
    // attempt added no call.
    EXPECT_EQ (log.calls, 1);
    EXPECT_EQ (panelA.getList().getSelectedRow(), -1);
    EXPECT_EQ (panelA.selectedCollection, "");
    EXPECT_EQ (collectionNames(), (juce::StringArray { "Init", "Pads", "Leads" })) << "Low bass still lists Leads";

    platform.refuseTrash = true;
    click (panelA.getList(), collectionRow ("Pads"));
    clickCentre (panelA.deleteButton);
    answerAlert (0);
    EXPECT_EQ (alertText(), "WARNING / These patch files could not be moved to the trash and stay in the library:\n"
                                + userFolder.getChildFile ("Warm Pad.xml").getFullPathName() + "\n"
                                + userFolder.getChildFile ("PADDED.xml").getFullPathName());
    EXPECT_TRUE (node ("Warm Pad").isValid());
    EXPECT_TRUE (node ("PADDED").isValid());
    // The log lives on this test's stack, so it must be unregistered before it goes out of scope,
    // or the library would keep a dangling pointer.
    library().listeners.remove (&log);
}
