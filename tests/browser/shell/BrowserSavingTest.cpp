#include "tests/browser/shell/ShellRig.h"

namespace
{
namespace ids = BrowserTesting::ids;

// Counts overwrites reported by the manager. It registers itself on construction and unregisters
// on destruction, so it has to be declared after the rig that owns the manager; it is then
// destroyed first.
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

// Starts every test from the same point: "Warm Pad" is the current patch and the save page is
// open. The tests therefore rely on that name for the proposed file and for the quick-save match.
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
    juce::ValueTree& entries() { return page().getEditedMetadata(); }
    // Gives the newest alert, or null when none is open. The alert manager keeps ownership, so
    // call this again after an answer rather than holding on to the pointer.
    KVJuce_UPB_Alert* lastAlert() { return browser().alertManager.alerts.empty() ? nullptr : browser().alertManager.alerts.back().get(); }
    // Clicks a button of the newest alert once it shows, as alerts do a moment after they open.
    void answer(int button)
    {
        auto* alert = lastAlert();
        // A failing ASSERT returns from this helper only; the calling test goes on with its next
        // line.
        ASSERT_NE(alert, nullptr);
        // 0 and 1 pick the first and second button, and any other number picks the third.
        auto& target = button == 0 ? alert->button1 : button == 1 ? alert->button2 : alert->button3;
        ASSERT_TRUE(Pump::until([&target] { return target.isShowing(); }));
        click(target);
        Pump::forMilliseconds(10);
    }
    void waitForRefresh()
    {
        // The scan thread gets at most ten seconds to stop. The extra 250 ms let messages that are
        // still queued run before the test goes on or the rig is destroyed.
        Pump::until([this] { return ! browser().patchLibrary.refreshTask.isThreadRunning(); }, 10000);
        Pump::forMilliseconds(250);
    }

    // The save button clicked as the user does: a plain move over it, then the click.
    void clickSave(juce::ModifierKeys heldDuringMove = {})
    {
        auto& save = browser().bottomBar.saveButton;
        const auto centre = save.getLocalBounds().toFloat().getCentre();
        // The modifiers must be down before the pointer moves, because the button settles between
        // dialog and quick save on the move and not on the click. The command-key test below
        // checks both orders.
        keys.change(heldDuringMove);
        mouse.moveTo(save, centre);
        mouse.click(save, centre);
        // Released again so that later actions in the same test do not run with the key held.
        keys.change({});
        Pump::forMilliseconds(10);
    }

    // The base ShellRig is complete when this initializer runs, and the constructor body that
    // opens the browser comes after it, so the scripted platform is in place before the first
    // dialog can be asked for.
    ScriptedPlatform platform { scratchTrash() };

private:
    static juce::File scratchTrash() { return Paths::getUserPresetsFolder().getSiblingFile("Trash"); }
};
} // namespace

TEST(BrowserSaveAs, AnInvalidLocationWarnsAndACancelledDialogDoesNothing)
{
    SaveRig rig;
    // An empty File stands for a save folder that was never chosen. The warning has to come
    // instead of the dialog, hence the check that no request was recorded.
    rig.page().saveFolder = juce::File();
    rig.clickSave();
    ASSERT_NE(rig.lastAlert(), nullptr);
    EXPECT_EQ(rig.lastAlert()->title, "WARNING");
    EXPECT_EQ(rig.lastAlert()->message, "Invalid save location!");
    EXPECT_TRUE(rig.platform.requests.empty());
    rig.answer(0);

    rig.page().saveFolder = Paths::getUserPresetsFolder();
    // A ValueTree is a handle to shared data, so only a deep copy can show a later change. A plain
    // assignment would compare the tree with itself.
    const auto library = rig.library().libraryTree.createCopy();
    rig.clickSave();
    ASSERT_EQ(rig.platform.requests.size(), 1u);
    EXPECT_EQ(rig.platform.requests[0].title, "Save Patch");
    EXPECT_EQ(rig.platform.requests[0].patterns, "*.xml");
    // The proposed file is the save folder plus the patch name, without an extension.
    EXPECT_EQ(rig.platform.requests[0].start, Paths::getUserPresetsFolder().getChildFile("Warm Pad"));
    // An empty result is how the chooser reports a cancelled dialog.
    rig.platform.finishChooser({});
    EXPECT_TRUE(rig.library().libraryTree.isEquivalentTo(library));
    EXPECT_FALSE(rig.browser().isAlertOpen());
}

TEST(BrowserSaveAs, AnotherNameInTheDialogSavesUnderItAndTheListsKeepTheirSelections)
{
    SaveRig rig;
    auto& page = rig.browser().patchLibrary;
    rig.browser().showLoadMenu();
    auto& collections = page.getCollectionList();
    // Selects "Pads" on the load page before saving, so that there is a selection which the
    // refresh after the save could lose.
    rig.clickRow(collections, collections.findRow("Pads"));
    rig.browser().showSaveMenu();
    rig.page().saveFolder = Paths::getUserPresetsFolder();

    rig.clickSave();
    // The dialog proposes "Warm Pad", but the file name typed there wins: "Pad_02.xml" gives the
    // patch the name "Pad_02" in the file, on the save page and in the library.
    const auto chosen = Paths::getUserPresetsFolder().getChildFile("Pad_02.xml");
    rig.platform.finishChooser(chosen);
    Pump::forMilliseconds(20);

    EXPECT_TRUE(chosen.existsAsFile());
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
        // True when the save should be followed by the question whether to list the folder. A
        // subfolder of a listed folder is already covered and must not ask.
        bool asks;
    } cases[] = { { "subfolder of the user folder", "User/Sub", false }, { "unlisted folder", "Elsewhere", true } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new rig for each case, because a save and a rescan change the library and the list of
        // folders.
        SaveRig rig;
        const auto folder = c.subfolder.startsWith("User/") ? Paths::getUserPresetsFolder().getChildFile("Sub")
                                                            : Paths::getUserPresetsFolder().getSiblingFile("Elsewhere");
        folder.createDirectory();
        rig.clickSave();
        rig.platform.finishChooser(folder.getChildFile("Warm Pad.xml"));
        Pump::forMilliseconds(20);
        EXPECT_TRUE(folder.getChildFile("Warm Pad.xml").existsAsFile());
        ASSERT_EQ(rig.lastAlert() != nullptr, c.asks);
        if (! c.asks)
            continue;
        EXPECT_EQ(rig.lastAlert()->message, "Could not find the directory for your newly saved patch. Would you like to add "
                                            "this directory now?\n This process will rescan all patches.");
        rig.answer(0);
        EXPECT_TRUE(rig.browser().browserDirectories->contains(folder));
        // The rescan may be over before this line is reached. In that case the thread has stopped
        // and an open alert is the evidence that it ran, so either one is accepted.
        EXPECT_TRUE(rig.browser().patchLibrary.refreshTask.isThreadRunning() || rig.browser().isAlertOpen());
        // The rig is destroyed at the end of this pass, so the scan thread should have finished by
        // then.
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
        // Writes fail until the closing brace. The chooser has to be answered inside this scope,
        // since the answer is what sets off the write.
        KV_SafeFileWriter::ScopedFailure failing;
        rig.platform.finishChooser(target);
    }
    Pump::forMilliseconds(20);
    EXPECT_FALSE(target.existsAsFile());
    EXPECT_TRUE(rig.library().libraryTree.isEquivalentTo(library));
    EXPECT_EQ(rig.manager().currentPatchPath, currentPath);
    // Exactly one alert: a save that went on after the failure could add the question about the
    // folder as a second.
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
    // With the confirmation turned off, an alert that opens here can only be a refusal and not the
    // usual question.
    rig.manager().qsConfimationState.setProperty("state", false, nullptr);

    // The match respects letter case, so "warm pad" is refused for "Warm Pad". An empty name is
    // shown in the message as a single space between the quotes.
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
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Changes the metadata the page edits, which is where quick save takes the entered name
        // from.
        rig.entries().setProperty(ids::Name, c.entered, nullptr);
        rig.browser().doQuickSave();
        ASSERT_NE(rig.lastAlert(), nullptr);
        EXPECT_EQ(rig.lastAlert()->message, c.message);
        rig.answer(0);
        EXPECT_EQ(file.loadFileAsString(), before);
    }

    // The name matches again, so quick save gets past the name check and has to fail on the
    // missing file.
    rig.entries().setProperty(ids::Name, "Warm Pad", nullptr);
    // The empty path gives an empty File, whose full path is empty too, so the expected message
    // begins with two quotes and nothing between them.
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

    // The changed parameter makes the next save differ from the file. It stays unsaved through
    // Cancel, so the same baseline text serves for both the Cancel and the OK check.
    amp->setValueNotifyingHost(0.125f);
    rig.browser().doQuickSave();
    ASSERT_NE(rig.lastAlert(), nullptr);
    EXPECT_EQ(rig.lastAlert()->button3.getButtonText(), "Cancel");
    const auto beforeCancel = file.loadFileAsString();
    rig.answer(2);
    EXPECT_EQ(file.loadFileAsString(), beforeCancel) << "Cancel";
    EXPECT_FALSE(rig.browser().isAlertOpen());

    rig.browser().doQuickSave();
    rig.browser().doQuickSave(); // an open alert blocks a second one
    EXPECT_EQ(rig.browser().alertManager.alerts.size(), 1u);
    rig.answer(0);
    EXPECT_NE(file.loadFileAsString(), beforeCancel) << "OK";
    EXPECT_TRUE((bool) rig.manager().qsConfimationState["state"]);

    // Each further save needs a new value; without one the text written could equal the text on
    // disk and the comparison would fail.
    amp->setValueNotifyingHost(0.5f);
    const auto beforeHide = file.loadFileAsString();
    rig.browser().doQuickSave();
    // The second button saves and also stores the state as false, which is why the next quick save
    // opens no alert.
    rig.answer(1);
    EXPECT_NE(file.loadFileAsString(), beforeHide) << "OK & Hide";
    EXPECT_FALSE((bool) rig.manager().qsConfimationState["state"]);

    amp->setValueNotifyingHost(0.75f);
    const auto beforeSilent = file.loadFileAsString();
    rig.browser().doQuickSave();
    EXPECT_FALSE(rig.browser().isAlertOpen()) << "no question any more";
    EXPECT_NE(file.loadFileAsString(), beforeSilent);

    // The state must be on disk before the second processor is constructed, as that one can learn
    // of it only from the saved properties.
    rig.processor().writePropertiesToFile();
    Morvex3AudioProcessor restarted;
    EXPECT_FALSE((bool) restarted.getPatchManager()->qsConfimationState["state"]) << "kept across a restart";
}

TEST(BrowserQuickSave, CommandHeldDuringTheMoveQuickSavesAndPressedLaterOpensTheDialog)
{
    SaveRig rig;
    rig.manager().qsConfimationState.setProperty("state", false, nullptr);
    Overwrites overwrites(rig.manager());

    rig.clickSave(juce::ModifierKeys::commandModifier);
    EXPECT_EQ(overwrites.count, 1) << "quick save";
    EXPECT_TRUE(rig.platform.requests.empty());

    auto& save = rig.browser().bottomBar.saveButton;
    const auto centre = save.getLocalBounds().toFloat().getCentre();
    // clickSave left the pointer on the centre, so one pixel to the right makes this a real move,
    // and it is made with no key held.
    rig.mouse.moveTo(save, centre.translated(1, 0));
    // The command key goes down after the move and before the click, too late to turn the click
    // into a quick save.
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
    // Gives the file a name that differs from the patch name: the file becomes "Pad_01.xml" while
    // its metadata still says "Warm Pad". Quick save must accept the entered "Warm Pad" and write
    // to the current path.
    ASSERT_TRUE(ShellRig::fileOf("Warm Pad").moveFileTo(padFile));
    rig.manager().loadPatch(padFile.getFullPathName());
    rig.entries().setProperty(ids::Name, "Warm Pad", nullptr);
    Overwrites overwrites(rig.manager());
    // Changed after the load, so that the state to be saved differs from what "Pad_01.xml" holds.
    rig.processor().getValueTreeState().getParameter("VCO1Amp")->setValueNotifyingHost(0.3f);
    const auto before = padFile.loadFileAsString();

    rig.browser().doQuickSave();
    EXPECT_FALSE(rig.browser().isAlertOpen());
    EXPECT_NE(padFile.loadFileAsString(), before);
    // No second file may appear, neither under the plain patch name nor with an underscore for the
    // space.
    EXPECT_FALSE(Paths::getUserPresetsFolder().getChildFile("Warm Pad.xml").existsAsFile());
    EXPECT_FALSE(Paths::getUserPresetsFolder().getChildFile("Warm_Pad.xml").existsAsFile());
    EXPECT_EQ(rig.manager().currentPatchPath, padFile.getFullPathName());
    EXPECT_EQ(overwrites.count, 1);
}
