/*
 * Drives the ways a patch is saved from the browser: Save As through a file dialog, quick save
 * over the current patch's file, and the first save when the user folder is missing. SaveRig opens
 * the save page with "Warm Pad" current, and its ScriptedPlatform records dialog requests, which a
 * test completes with finishChooser. The outcome is read from the files, the library tree, the
 * current patch path and the open alert. Alerts are answered before the next step, because an open
 * one blocks a further quick save question.
 */
#include "tests/browser/shell/ShellRig.h"

#include <filesystem>

namespace
{
namespace ids = BrowserTesting::ids;

// Counts the overwrite notifications, which quick save sends and Save As does not, even when both
// write the same file. Declare it after the rig: it is then destroyed first and removes itself
// while the manager still exists.
struct Overwrites : KVJuce_UniversalPatchManager::Listener
{
    explicit Overwrites(KVJuce_UniversalPatchManager& m) : manager(m) { manager.addListener(this); }
    ~Overwrites() override { manager.removeListener(this); }
    void prePatchChange(KVJuce_UniversalPatchManager*) override {}
    void patchChanged(KVJuce_UniversalPatchManager*) override {}
    void patchOverwritten(KVJuce_UniversalPatchManager*) override { ++count; }
    KVJuce_UniversalPatchManager& manager;
    int count = 0;
};

struct SaveRig : ShellRig
{
    SaveRig()
    {
        makeCurrent("Warm Pad");
        openBrowser();
        browser().showSaveMenu();
        Pump::forMilliseconds(10);
    }

    KVJuce_UPB_Saving& page() { return browser().getSavePage(); }
    // The tree behind the save page's text boxes. Tests set the name here instead of typing it.
    juce::ValueTree& entries() { return page().getEditedMetadata(); }
    // The end of the thread is not the end of the refresh as the browser sees it: the extra
    // pumping lets messages posted to the message thread be delivered.
    void waitForRefresh()
    {
        Pump::until([this] { return ! browser().patchLibrary.refreshTask.isThreadRunning(); }, 10000);
        Pump::forMilliseconds(250);
    }

    // The save button clicked as the user does: a plain move over it, then the click.
    void clickSave(juce::ModifierKeys heldDuringMove = {})
    {
        auto& save = browser().bottomBar.saveButton;
        const auto centre = save.getLocalBounds().toFloat().getCentre();
        // The modifier goes down before the move because the button's choice between quick save
        // and dialog follows the keys held during the move, not those at the click. It is released
        // afterwards so the next click starts plain.
        keys.change(heldDuringMove);
        mouse.moveTo(save, centre);
        mouse.click(save, centre);
        keys.change({});
        Pump::forMilliseconds(10);
    }

    // Built after the ShellRig base but before the constructor body runs, so it is in place when
    // the browser opens.
    ScriptedPlatform platform { scratchTrash() };

private:
    // Beside the user folder, not in it: tests search that folder recursively and would otherwise
    // count trashed files as patches.
    static juce::File scratchTrash() { return Paths::getUserPresetsFolder().getSiblingFile("Trash"); }
};
} // namespace

TEST(BrowserSaveAs, AnInvalidLocationWarnsAndACancelledDialogDoesNothing)
{
    SaveRig rig;
    // An empty File is no folder at all. The warning has to come before any dialog, hence the
    // check that no request was made.
    rig.page().saveFolder = juce::File();
    rig.clickSave();
    ASSERT_NE(rig.lastAlert(), nullptr);
    EXPECT_EQ(rig.lastAlert()->title, "WARNING");
    EXPECT_EQ(rig.lastAlert()->message, "Invalid save location!");
    EXPECT_TRUE(rig.platform.requests.empty());
    rig.answer(0);

    rig.page().saveFolder = Paths::getUserPresetsFolder();
    const auto library = rig.library().libraryTree.createCopy();
    rig.clickSave();
    ASSERT_EQ(rig.platform.requests.size(), 1u);
    EXPECT_EQ(rig.platform.requests[0].title, "Save Patch");
    EXPECT_EQ(rig.platform.requests[0].patterns, "*.xml");
    // The suggested file is the save folder plus the patch name, without the extension.
    EXPECT_EQ(rig.platform.requests[0].start, Paths::getUserPresetsFolder().getChildFile("Warm Pad"));
    // An empty File stands for a cancelled dialog.
    rig.platform.finishChooser({});
    EXPECT_TRUE(rig.library().libraryTree.isEquivalentTo(library));
    EXPECT_FALSE(rig.browser().isAlertOpen());
}

// What the framework's own dialog hands back for a typed "~Pad" (no such user) or "~user".
TEST(BrowserSaveAs, ADialogAnswerInNoFolderOrAFolderIsRefusedAndTheSaveFolderStays)
{
    SaveRig rig;
    const auto folder = Paths::getUserPresetsFolder();
    rig.page().saveFolder = folder;
    const juce::File nowhere("~Morvex3NoSuchUser");
    // Guards the premise: if the name resolved to an absolute path, the case would no longer cover
    // an answer that lies in no folder.
    ASSERT_FALSE(nowhere.getFullPathName().startsWithChar('/'));
    const auto before = folder.findChildFiles(juce::File::findFiles, true).size();
    // The second answer is an existing folder, the parent of the user folder, which cannot be
    // written as a patch file either.
    for (const auto& chosen : { nowhere, folder.getParentDirectory() })
    {
        SCOPED_TRACE(chosen.getFullPathName());
        rig.clickSave();
        rig.platform.finishChooser(chosen);
        ASSERT_NE(rig.lastAlert(), nullptr);
        EXPECT_EQ(rig.lastAlert()->message, "The patch could not be saved as\n'" + chosen.getFullPathName()
                                                 + "'.\nIn the file dialog a name that starts with \"~\" names a home folder.");
        rig.answer(0);
        EXPECT_EQ(rig.page().saveFolder, folder);
        EXPECT_EQ(folder.findChildFiles(juce::File::findFiles, true).size(), before);
    }
    // A path that is not absolute would resolve against the working directory, so a stray file
    // would turn up there and not in the folder counted above.
    EXPECT_FALSE(juce::File::getCurrentWorkingDirectory().getChildFile("./~Morvex3NoSuchUser.xml").exists());
}

TEST(BrowserSaveAs, AnotherNameInTheDialogSavesUnderItAndTheListsKeepTheirSelections)
{
    SaveRig rig;
    auto& page = rig.browser().patchLibrary;
    // The selection is made on the browse page first, since the test is about whether it survives
    // the save that follows.
    rig.browser().showLoadMenu();
    auto& collections = page.getCollectionList();
    rig.clickRow(collections, collections.findRow("Pads"));
    rig.browser().showSaveMenu();
    rig.page().saveFolder = Paths::getUserPresetsFolder();

    rig.clickSave();
    const auto chosen = Paths::getUserPresetsFolder().getChildFile("Pad_02.xml");
    rig.platform.finishChooser(chosen);
    Pump::forMilliseconds(20);

    EXPECT_TRUE(chosen.existsAsFile());
    // The patch takes its new name from the chosen file without the extension: "Pad_02.xml" gives
    // "Pad_02" in the file, the save page and the library.
    EXPECT_EQ(PatchFile::read(chosen).getChildWithName(ids::Metadata)[ids::Name].toString(), "Pad_02");
    EXPECT_EQ(rig.entries()[ids::Name].toString(), "Pad_02") << "the save page's name follows";
    EXPECT_EQ(rig.page().getTextBoxes()[0]->getText(), "Pad_02");
    EXPECT_EQ(rig.manager().currentPatchPath, chosen.getFullPathName());
    EXPECT_TRUE(rig.node("Pad_02").isValid());
    EXPECT_EQ(collections.firstSelectedText(), "Pads") << "the selection before the save";
    EXPECT_FALSE((bool) rig.browser().getGUIProperties()["saveMenuVisible"]) << "back on the browse page";
    EXPECT_FALSE(rig.browser().isAlertOpen()) << "the user folder is listed";
}

TEST(BrowserRescanThreads, AnUnlistedFolderIsOfferedAndYesListsItAndRescans)
{
    const struct
    {
        const char* name;
        juce::String subfolder;
        bool asks;
    } cases[] = { { "subfolder of the user folder", "User/Sub", false }, { "unlisted folder", "Elsewhere", true } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        SaveRig rig;
        // The strings only choose between two folders; they are not used as paths. "User/Sub"
        // stands for a child of the listed user folder, which counts as listed too, and
        // "Elsewhere" for a sibling that does not.
        const auto folder = c.subfolder.startsWith("User/") ? Paths::getUserPresetsFolder().getChildFile("Sub")
                                                            : Paths::getUserPresetsFolder().getSiblingFile("Elsewhere");
        folder.createDirectory();
        rig.clickSave();
        rig.platform.finishChooser(folder.getChildFile("Warm Pad.xml"));
        Pump::forMilliseconds(20);
        EXPECT_TRUE(folder.getChildFile("Warm Pad.xml").existsAsFile());
        // Checked in both directions: a missing question and an unwanted one both end the test.
        ASSERT_EQ(rig.lastAlert() != nullptr, c.asks);
        if (! c.asks)
            continue;
        EXPECT_EQ(rig.lastAlert()->message, "Could not find the directory for your newly saved patch. Would you like to add "
                                            "this directory now?\n This process will rescan all patches.");
        rig.answer(0);
        EXPECT_TRUE(rig.browser().browserDirectories->contains(folder));
        // Either sign shows that the rescan has begun, so the check does not depend on how quickly
        // the worker gets through the few fixture patches.
        EXPECT_TRUE(rig.browser().patchLibrary.refreshTask.isThreadRunning() || rig.browser().isAlertOpen());
        // Lets the worker finish before the rig is destroyed at the end of the loop body.
        rig.waitForRefresh();
    }
}

TEST(BrowserSaveAs, AFailingWriteWarnsAndChangesNothing)
{
    SaveRig rig;
    const auto target = Paths::getUserPresetsFolder().getChildFile("Fresh.xml");
    const auto library = rig.library().libraryTree.createCopy();
    const auto currentPath = rig.manager().currentPatchPath;
    rig.clickSave();
    {
        // The failure lasts just for finishChooser, so the write must be attempted inside that
        // call. One made during the later pumping would succeed and the test would fail.
        KV_SafeFileWriter::ScopedFailure failing;
        rig.platform.finishChooser(target);
    }
    Pump::forMilliseconds(20);
    EXPECT_FALSE(target.existsAsFile());
    EXPECT_TRUE(rig.library().libraryTree.isEquivalentTo(library));
    EXPECT_EQ(rig.manager().currentPatchPath, currentPath);
    ASSERT_EQ(rig.browser().alertManager.alerts.size(), 1u) << "one warning, no add-folder question";
    EXPECT_EQ(rig.lastAlert()->title, "WARNING");
    EXPECT_TRUE(rig.lastAlert()->message.contains(target.getFullPathName()));
    EXPECT_TRUE((bool) rig.browser().getGUIProperties()["saveMenuVisible"]) << "still on the save page";
}

TEST(BrowserQuickSave, MissingFilesAndMismatchedNamesWriteNothing)
{
    SaveRig rig;
    const auto file = ShellRig::fileOf("Warm Pad");
    const auto before = file.loadFileAsString();
    // With the confirmation switched off, an alert seen below is a refusal and cannot be the usual
    // "overwrite?" question.
    rig.manager().qsConfimationState.setProperty("state", false, nullptr);

    const struct
    {
        const char* name;
        juce::String entered;
        juce::String message;
    } cases[] = {
        { "other name", "Cold Pad",
          "Could not find file to overwrite.\nIf you want to create a new patch, press Save without the Ctrl key.\nThe current "
          "patch 'Warm Pad.xml' does not match 'Cold Pad'" },
        { "letter case", "warm pad",
          "Could not find file to overwrite.\nIf you want to create a new patch, press Save without the Ctrl key.\nThe current "
          "patch 'Warm Pad.xml' does not match 'warm pad'" },
        { "empty", "",
          "Could not find file to overwrite.\nIf you want to create a new patch, press Save without the Ctrl key.\nThe current "
          "patch 'Warm Pad.xml' does not match ' '" },
    };
    // The entered name must equal the patch's name exactly, including letter case, so "warm pad"
    // is refused for "Warm Pad". An empty name appears in the message as ' '.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        rig.entries().setProperty(ids::Name, c.entered, nullptr);
        rig.browser().doQuickSave();
        ASSERT_NE(rig.lastAlert(), nullptr);
        EXPECT_EQ(rig.lastAlert()->message, c.message);
        rig.answer(0);
        EXPECT_EQ(file.loadFileAsString(), before);
    }

    // The name is valid again, leaving the path as the reason for refusal. For "Gone.xml" the
    // missing file is reported, not the differing name, so existence is checked first. An empty
    // path gives the message "''" followed by "File not found".
    rig.entries().setProperty(ids::Name, "Warm Pad", nullptr);
    for (const auto& path : { juce::String(), Paths::getUserPresetsFolder().getChildFile("Gone.xml").getFullPathName() })
    {
        rig.manager().currentPatchPath = path;
        rig.browser().doQuickSave();
        ASSERT_NE(rig.lastAlert(), nullptr);
        EXPECT_EQ(rig.lastAlert()->message, "'" + juce::File(path).getFullPathName() + "'\nFile not found");
        rig.answer(0);
    }
}

TEST(BrowserQuickSave, TheConfirmationSavesHidesItselfOrCancels)
{
    SaveRig rig;
    const auto file = ShellRig::fileOf("Warm Pad");
    auto* amp = rig.processor().getValueTreeState().getParameter("VCO1Amp");
    ASSERT_NE(amp, nullptr);

    // The sound is changed before each save that should write; with equal content the file's bytes
    // could not show whether a save took place. The values 0.125, 0.5 and 0.75 differ for that
    // reason.
    amp->setValueNotifyingHost(0.125f);
    rig.browser().doQuickSave();
    ASSERT_NE(rig.lastAlert(), nullptr);
    EXPECT_EQ(rig.lastAlert()->button3.getButtonText(), "Cancel");
    const auto beforeCancel = file.loadFileAsString();
    // Button indexes from zero: 0 is OK, 1 is "OK & Hide", 2 is Cancel.
    rig.answer(2);
    EXPECT_EQ(file.loadFileAsString(), beforeCancel) << "Cancel";
    EXPECT_FALSE(rig.browser().isAlertOpen());

    rig.browser().doQuickSave();
    rig.browser().doQuickSave(); // an open alert blocks a second one
    EXPECT_EQ(rig.browser().alertManager.alerts.size(), 1u);
    rig.answer(0);
    EXPECT_NE(file.loadFileAsString(), beforeCancel) << "OK";
    // A plain OK leaves the question switched on for the next quick save; only "OK & Hide" clears
    // the state.
    EXPECT_TRUE((bool) rig.manager().qsConfimationState["state"]);

    amp->setValueNotifyingHost(0.5f);
    const auto beforeHide = file.loadFileAsString();
    rig.browser().doQuickSave();
    rig.answer(1);
    EXPECT_NE(file.loadFileAsString(), beforeHide) << "OK & Hide";
    EXPECT_FALSE((bool) rig.manager().qsConfimationState["state"]);

    amp->setValueNotifyingHost(0.75f);
    const auto beforeSilent = file.loadFileAsString();
    rig.browser().doQuickSave();
    EXPECT_FALSE(rig.browser().isAlertOpen()) << "no question any more";
    EXPECT_NE(file.loadFileAsString(), beforeSilent);

    // The properties must be on disk before the second processor is built, because it stands for
    // the next start of the program and can know the choice only from what was stored.
    rig.processor().writePropertiesToFile();
    Morvex3AudioProcessor restarted;
    EXPECT_FALSE((bool) restarted.getPatchManager()->qsConfimationState["state"]) << "kept across a restart";
}

TEST(BrowserQuickSave, CommandHeldDuringTheMoveQuickSavesAndPressedLaterOpensTheDialog)
{
    SaveRig rig;
    // Without the confirmation, a quick save writes and notifies within the click, so the count
    // can be checked right after it.
    rig.manager().qsConfimationState.setProperty("state", false, nullptr);
    Overwrites overwrites(rig.manager());

    rig.clickSave(juce::ModifierKeys::commandModifier);
    EXPECT_EQ(overwrites.count, 1) << "quick save";
    EXPECT_TRUE(rig.platform.requests.empty());

    auto& save = rig.browser().bottomBar.saveButton;
    const auto centre = save.getLocalBounds().toFloat().getCentre();
    // One pixel away from the last click, so the pointer really moves, this time with no key held.
    // Command goes down only afterwards, and the click must still open the dialog.
    rig.mouse.moveTo(save, centre.translated(1, 0));
    rig.keys.change(juce::ModifierKeys::commandModifier);
    rig.mouse.click(save, centre.translated(1, 0));
    rig.keys.change({});
    EXPECT_EQ(rig.platform.requests.size(), 1u) << "the dialog";
    EXPECT_EQ(overwrites.count, 1);
    rig.platform.finishChooser({});
}

TEST(BrowserQuickSave, APatchWhoseFileIsNamedOtherwiseIsOverwrittenInPlace)
{
    SaveRig rig;
    rig.manager().qsConfimationState.setProperty("state", false, nullptr);
    const auto padFile = Paths::getUserPresetsFolder().getChildFile("Pad_01.xml");
    // Only the file is renamed; the patch stored in it is still called "Warm Pad". Quick save
    // therefore has to match the entered name against the patch's name and take the target from
    // the current path, not build a file name from the patch name.
    ASSERT_TRUE(ShellRig::fileOf("Warm Pad").moveFileTo(padFile));
    rig.manager().loadPatch(padFile.getFullPathName());
    rig.entries().setProperty(ids::Name, "Warm Pad", nullptr);
    Overwrites overwrites(rig.manager());
    rig.processor().getValueTreeState().getParameter("VCO1Amp")->setValueNotifyingHost(0.3f);
    const auto before = padFile.loadFileAsString();

    rig.browser().doQuickSave();
    EXPECT_FALSE(rig.browser().isAlertOpen());
    EXPECT_NE(padFile.loadFileAsString(), before);
    EXPECT_FALSE(Paths::getUserPresetsFolder().getChildFile("Warm Pad.xml").existsAsFile());
    // Patch files may be written with underscores for spaces, as "Duo_Lead.xml" is, so both
    // spellings of a wrongly added file are ruled out.
    EXPECT_FALSE(Paths::getUserPresetsFolder().getChildFile("Warm_Pad.xml").existsAsFile());
    EXPECT_EQ(rig.manager().currentPatchPath, padFile.getFullPathName());
    EXPECT_EQ(overwrites.count, 1);
}

TEST(BrowserFirstSave, AFreshAccountsFirstSaveMakesTheUserFolderAndOtherMissingFoldersStayInvalid)
{
    SaveRig rig;
    // A fresh account: nothing of the user folder's path below the application-data folder.
    const auto firstMissing = Paths::getRoots().userData.getChildFile("Audio");
    ASSERT_TRUE(firstMissing.deleteRecursively());
    const auto userFolder = Paths::getUserPresetsFolder();
    // The default folder stays the save folder although it no longer exists on disk, which is the
    // state the first click has to cope with.
    ASSERT_EQ(rig.page().saveFolder, userFolder) << "the save folder starts as the default user folder";

    rig.clickSave();
    EXPECT_FALSE(rig.browser().isAlertOpen());
    // Checked before the dialog is answered: the click itself creates the folder, so that the
    // dialog has a place to start in.
    EXPECT_TRUE(userFolder.isDirectory());
    ASSERT_EQ(rig.platform.requests.size(), 1u);
    EXPECT_EQ(rig.platform.requests[0].start, userFolder.getChildFile("Warm Pad"));
    rig.platform.finishChooser(userFolder.getChildFile("First.xml"));
    Pump::forMilliseconds(20);
    EXPECT_TRUE(userFolder.getChildFile("First.xml").existsAsFile());
    EXPECT_TRUE(rig.node("First").isValid());
    EXPECT_FALSE(rig.browser().isAlertOpen());

    // Only the default user folder is created on demand. Another missing folder is refused, and so
    // is the default one when it cannot be made: a plain file named "Audio" then occupies the
    // place of the first folder in its path.
    const struct
    {
        const char* name;
        juce::File folder;
        juce::File blocker; // a file where a folder of the path would go
    } invalid[] = {
        { "a missing folder the user chose", Paths::getRoots().userData.getChildFile("Gone/Patches"), {} },
        { "the default user folder, which cannot be made", userFolder, firstMissing },
    };
    for (const auto& c : invalid)
    {
        SCOPED_TRACE(c.name);
        // Also true when nothing is there to delete, so the second case passes although the first
        // has already removed the folder. The blocker must be written after this, or it would be
        // deleted again.
        ASSERT_TRUE(firstMissing.deleteRecursively());
        if (c.blocker != juce::File())
        {
            ASSERT_TRUE(c.blocker.replaceWithText("not a folder"));
        }
        // The save above switched to the browse page, so the save page has to be shown again
        // before its button is clicked.
        rig.browser().showSaveMenu();
        rig.page().saveFolder = c.folder;
        rig.platform.requests.clear();
        rig.clickSave();
        ASSERT_NE(rig.lastAlert(), nullptr);
        EXPECT_EQ(rig.lastAlert()->message, "Invalid save location!");
        EXPECT_TRUE(rig.platform.requests.empty());
        EXPECT_FALSE(c.folder.exists());
        rig.answer(0);
    }
    // Removes the blocking file, which would otherwise prevent a folder of that name from being
    // created later.
    firstMissing.deleteFile();
}

TEST(BrowserFirstSave, TheFolderChooserStartsInTheSaveFolderOrTheNearestFolderAboveIt)
{
    SaveRig rig;
    auto& page = rig.page();
    const auto userData = Paths::getRoots().userData;
    // The order matters: the second case deletes the user folder and nothing restores it, so the
    // case that expects it to exist comes first. With the whole path gone, the nearest existing
    // folder above is the application-data folder; with no save folder at all the chooser starts
    // in the home folder.
    const struct
    {
        const char* name;
        bool freshAccount; // nothing of the user folder's path below the application-data folder
        juce::File saveFolder, start;
    } cases[] = {
        { "an existing save folder", false, Paths::getUserPresetsFolder(), Paths::getUserPresetsFolder() },
        { "a fresh account's user folder", true, Paths::getUserPresetsFolder(), userData },
        { "no save folder", false, juce::File(), juce::File::getSpecialLocation(juce::File::userHomeDirectory) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.freshAccount)
        {
            ASSERT_TRUE(userData.getChildFile("Audio").deleteRecursively());
        }
        page.saveFolder = c.saveFolder;
        rig.platform.requests.clear();
        page.chooseDirectory();
        ASSERT_EQ(rig.platform.requests.size(), 1u);
        EXPECT_EQ(rig.platform.requests[0].start, c.start);
        EXPECT_TRUE(rig.platform.requests[0].start.isDirectory());
        // Cancelled, so that no chooser is left pending when the next case asks for one.
        rig.platform.finishChooser({});
    }
}

TEST(BrowserSaveAs, TheChosenFileKeepsItsWholeNameAndAnotherFinalFileIsAskedAbout)
{
    SaveRig rig;
    const auto folder = Paths::getUserPresetsFolder();
    rig.page().saveFolder = folder;
    // Joined by hand: the framework's getChildFile reads a leading "~" as a home folder.
    const auto inFolder = [&folder](const juce::String& fileName) { return juce::File(folder.getFullPathName() + "/" + fileName); };
    const auto writeStored = [&inFolder](const juce::String& fileName) {
        const auto file = inFolder(fileName);
        BrowserTesting::FixturePatch stored;
        // The stored name differs from every name the cases save under, so a file that was
        // replaced can be told from one left alone.
        stored.name = "Stored " + fileName;
        EXPECT_TRUE(PatchFile::write(BrowserTesting::makePatchTree(stored), file));
        return file;
    };
    // A neighbour that must survive: treating ".2" in "Bass v1.2" as an extension and swapping it
    // for ".xml" would land on exactly this file.
    const auto bassV1 = writeStored("Bass v1.xml");
    const auto bassV1Bytes = bassV1.loadFileAsString();

    // The browser asks only when the file it will write exists and is not the one the dialog
    // returned. "Bass v1.2" gains ".xml" and "Pad:1.xml" loses its colon, so in both the dialog
    // asked about another file. The patch name keeps the colon although the file name cannot.
    const struct
    {
        const char* chosen;   // as the dialog returns it
        const char* existing; // the file the save lands on, there before; none when empty
        const char* written;
        const char* name;
        bool asks;
    } cases[] = {
        { "Bass v1.2", "", "Bass v1.2.xml", "Bass v1.2", false },
        { "Bass v1.2", "Bass v1.2.xml", "Bass v1.2.xml", "Bass v1.2", true },
        { "Pad:1.xml", "Pad1.xml", "Pad1.xml", "Pad:1", true },
        { "Lead.xml", "Lead.xml", "Lead.xml", "Lead", false }, // the dialog asked about this very file
        { "~Pad", "", "~Pad.xml", "~Pad", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.chosen);
        const auto chosen = inFolder(c.chosen);
        const auto written = inFolder(c.written);
        // Written anew for each case that needs it, so the bytes compared after Cancel do not
        // depend on what an earlier case saved.
        const auto before = juce::String(c.existing).isEmpty() ? juce::String() : writeStored(c.existing).loadFileAsString();
        // Cancel first, then Replace; without a question, one plain save.
        for (const auto answer : c.asks ? std::vector<int> { 1, 0 } : std::vector<int> { -1 })
        {
            rig.browser().showSaveMenu();
            rig.clickSave();
            rig.platform.finishChooser(chosen);
            Pump::forMilliseconds(20);
            if (answer >= 0)
            {
                ASSERT_NE(rig.lastAlert(), nullptr);
                EXPECT_EQ(rig.lastAlert()->message,
                          "\"" + written.getFileName() + "\" exists already in this folder.\nDo you want to replace it?");
                EXPECT_EQ(rig.lastAlert()->button1.getButtonText(), "Replace");
                rig.answer(answer);
            }
            EXPECT_FALSE(rig.browser().isAlertOpen());
            if (answer == 1)
            {
                EXPECT_EQ(written.loadFileAsString(), before) << "Cancel";
                continue;
            }
            EXPECT_EQ(PatchFile::read(written).getChildWithName(ids::Metadata)[ids::Name].toString(), c.name);
            EXPECT_EQ(rig.manager().currentPatchPath, written.getFullPathName());
        }
        EXPECT_EQ(bassV1.loadFileAsString(), bassV1Bytes) << "\"Bass v1.xml\" byte for byte";
    }
}

TEST(BrowserSaveAs, SavingOverTheCurrentPatchsOwnFileIsNoQuickSave)
{
    SaveRig rig;
    Overwrites overwrites(rig.manager());
    const auto current = juce::File(rig.manager().currentPatchPath);
    // Makes sure the dialog's answer really is the current patch's file; with any other file the
    // test would prove nothing about quick save.
    ASSERT_EQ(current, ShellRig::fileOf("Warm Pad"));
    rig.processor().getValueTreeState().getParameter("VCO1Amp")->setValueNotifyingHost(0.4f);
    const auto before = current.loadFileAsString();

    rig.clickSave();
    rig.platform.finishChooser(current); // the dialog's own overwrite question answered yes
    Pump::forMilliseconds(20);

    EXPECT_NE(current.loadFileAsString(), before) << "saved";
    // The file changes, yet neither the overwrite notification nor the quick save text may appear:
    // the route taken decides, not the target.
    EXPECT_EQ(overwrites.count, 0);
    EXPECT_NE(rig.readOut().getNameLabel().getText(), "Patch Quick Saved");
}

TEST(BrowserQuickSave, APatchFileThatIsALinkStaysALinkAndItsTargetKeepsItsPermissions)
{
    namespace fs = std::filesystem;
    const struct
    {
        const char* name;
        bool chain; // link to a link to the file, both relative
    } cases[] = { { "absolute link", false }, { "chain of relative links", true } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case moves the real file away and puts a link in its place, so each needs a rig
        // with its fixture files as they were.
        SaveRig rig;
        rig.manager().qsConfimationState.setProperty("state", false, nullptr);
        const auto link = ShellRig::fileOf("Warm Pad");
        const auto elsewhere = Paths::getRoots().userData.getChildFile("Elsewhere");
        const auto real = elsewhere.getChildFile("Real Pad.xml");
        ASSERT_TRUE(elsewhere.createDirectory().wasOk());
        ASSERT_TRUE(link.moveFileTo(real));
        // Readable by the group but not by others, which a newly created file would not normally
        // be. A save that swaps in a new file without copying the permissions is therefore
        // noticed.
        fs::permissions(real.getFullPathName().toRawUTF8(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        const fs::path linkPath(link.getFullPathName().toRawUTF8());
        const fs::path hop = linkPath.parent_path() / "hop.xml";
        if (c.chain)
        {
            // A relative link resolves from the folder that holds it, not from the working
            // directory. The four steps up lead from the user folder to the application-data
            // folder, so this path depends on how deep the user folder lies.
            fs::create_symlink("../../../../Elsewhere/Real Pad.xml", hop);
            fs::create_symlink("hop.xml", linkPath);
        }
        else
            fs::create_symlink(real.getFullPathName().toRawUTF8(), linkPath);
        ASSERT_TRUE(link.existsAsFile()) << "the link resolves";
        rig.makeCurrent("Warm Pad");
        // The link's own text, read without following it, so a link rewritten to another path is
        // noticed even if it still resolves.
        const auto storedLink = fs::read_symlink(linkPath);
        const auto before = real.loadFileAsString();

        rig.processor().getValueTreeState().getParameter("VCO1Amp")->setValueNotifyingHost(0.6f);
        rig.browser().doQuickSave();

        // Replacing the file at the link's path, for instance by renaming a finished temporary
        // file over it, would leave an ordinary file here and the real patch unchanged.
        EXPECT_TRUE(fs::is_symlink(linkPath));
        EXPECT_EQ(fs::read_symlink(linkPath), storedLink);
        // Reads as "the hop is a link exactly in the chain case"; for the absolute link no such
        // file exists and the query gives false.
        EXPECT_EQ(c.chain, fs::is_symlink(hop));
        EXPECT_NE(real.loadFileAsString(), before) << "written through";
        EXPECT_EQ(fs::status(real.getFullPathName().toRawUTF8()).permissions(),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        // Hidden files are left out of this count, which allows for the real patch alone. The next
        // check looks for names starting with a dot, so the two together cover both kinds of
        // leftover.
        EXPECT_EQ(elsewhere.getNumberOfChildFiles(juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 1)
            << "no file left beside it";
        EXPECT_EQ(elsewhere.findChildFiles(juce::File::findFiles, false, ".*").size(), 0) << "no temporary file left";
    }
}
