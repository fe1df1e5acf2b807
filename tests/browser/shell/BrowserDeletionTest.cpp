/*
 * Deletes patches and collections through the real browser, using the row menu and the directories
 * page, and checks the lists, the library, its file and the trash afterwards. Each rig starts with
 * the fixture library plus one factory patch, and sends deleted files to a scripted platform that
 * records them. Helpers that ask for a delete leave any question open, so a test answers it with 0
 * for the first button or 1 for Cancel. Further tests cover a library file that cannot be written
 * and the folder list after a restart.
 */
#include "browser/library/LibraryReports.h"
#include "tests/browser/shell/ShellRig.h"
#include "tests/gui/harness/OpenMenus.h"

namespace
{
namespace ids = BrowserTesting::ids;

// Reads the texts the list displays, so the result reflects the current filter and not the whole
// library.
juce::StringArray rowsOf(KVJuce_UPB_List& list)
{
    juce::StringArray rows;
    for (int i = 0; i < list.getNumRows(); ++i)
        rows.add(list.rowText(i));
    return rows;
}

// Works on its own copy and ignores case. Comparing sorted names checks which rows are there
// without depending on the list's order.
juce::StringArray sorted(juce::StringArray names)
{
    names.sort(true);
    return names;
}

// The real browser over the fixture, with a trash of its own and one patch in the factory folder.
struct DeletionRig : ShellRig
{
    // The factory patch must be on disk, in the library tree and in the stored library before the
    // browser opens, so that the browser starts with it like any other patch. It belongs to Leads,
    // which is why a delete of that collection has to ask about it.
    DeletionRig()
    {
        BrowserTesting::FixturePatch factory { "Factory Bass", "Leads", "Bass", {}, "", "", 0, -1 };
        factoryFile.getParentDirectory().createDirectory();
        PatchFile::write(BrowserTesting::makePatchTree(factory), factoryFile);
        library().libraryTree.appendChild(BrowserTesting::makeNode(factory, factoryFile.getFullPathName()), nullptr);
        library().writeToFile();
        openBrowser();
    }

    KVJuce_UPB_PatchList& patches() { return browser().getPatchList(); }
    KVJuce_UPB_List& collections() { return browser().patchLibrary.getCollectionList(); }
    KVJuce_UPB_ImpExp_Collection& collectionPanel() { return browser().collectionMenu.getCollectionPanel(); }

    // An ASSERT in a helper leaves only the helper, not the calling test; the test goes on and its
    // own checks fail after it.
    void clickTag(KVJuce_UPB_List& list, const juce::String& text)
    {
        ASSERT_GE(list.findRow(text), 0) << text;
        clickRow(list, list.findRow(text));
    }

    // "Delete Patch" from the row menu of a patch row.
    void deletePatch(const juce::String& name)
    {
        const auto row = patches().findRow(name);
        ASSERT_GE(row, 0) << name;
        // The click goes to the row's position within the list component, so the row has to be
        // scrolled into view first. Passing true to getRowPosition takes the scroll offset into
        // account.
        patches().scrollToEnsureRowIsOnscreen(row);
        mouse.click(patches(), patches().getRowPosition(row, true).toFloat().getCentre(), juce::ModifierKeys::rightButtonModifier);
        chooseMenuItem(0);
    }

    // The collection's "Delete" on the directories page, its question left open.
    void askToDeleteCollection(const juce::String& collection)
    {
        browser().showDirectoriesPage();
        Pump::forMilliseconds(30);
        auto& list = collectionPanel().getList();
        // The collection's name is the type of its node, and its index in the tree is also its
        // row. An unknown name gives an invalid node and index -1, which the next check catches.
        const auto row = collectionPanel().getCollections().indexOf(collectionPanel().getCollections().getChildWithName(collection));
        ASSERT_GE(row, 0) << collection;
        clickRow(list, row);
        click(collectionPanel().deleteButton);
    }

    void chooseMenuItem(int index)
    {
        // The menu opens and closes through the message loop. Waiting for it to close, and then a
        // little longer, lets the chosen action run before the caller looks at the result.
        ASSERT_TRUE(Pump::until([this] { return menu() != nullptr; }, 500));
        OpenMenus::clickItem(mouse, *menu(), index);
        ASSERT_TRUE(Pump::until([this] { return menu() == nullptr; }));
        Pump::forMilliseconds(20);
    }

    // Finds the menu as a window other than the rig's own; null means that none is open.
    juce::Component* menu() const
    {
        const auto menus = OpenMenus::windowsBesides(window);
        return menus.empty() ? nullptr : menus.front();
    }

    // These are file names, so spaces appear as underscores: "Duo Lead" is listed as "Duo_Lead".
    juce::StringArray trashedNames() const
    {
        juce::StringArray names;
        for (const auto& f : platform.trashed)
            names.add(f.getFileNameWithoutExtension());
        return names;
    }

    const juce::File factoryFile = juce::File(Paths::getPathToPresetsFolder()).getChildFile("Factory_Bass.xml");
    ScriptedPlatform platform { Paths::getRoots().userData.getChildFile("TestTrash") };
};
} // namespace

TEST(BrowserDeletion, AfterADeleteTheBrowsePageListsTheRestOfItsFilter)
{
    const struct
    {
        const char* collection; // selected before the delete; null keeps "ALL"
        const char* deleted;
        bool fromCollectionPanel;
        const char* filterAfter; // the collection selected afterwards
        juce::StringArray expected;
    } cases[] = {
        { nullptr, "Gap", false, "ALL", { "Duo Lead", "Factory Bass", "Init", "Low bass", "Odd Init", "PADDED", "Warm Pad" } },
        { "Leads", "Gap", false, "Leads", { "Duo Lead", "Factory Bass", "Low bass" } },
        { nullptr, "Pads", true, "ALL", { "Duo Lead", "Factory Bass", "Gap", "Init", "Low bass", "Odd Init" } },
        // The selected collection goes with its patches: the whole library is left.
        { "Pads", "Pads", true, "ALL", { "Duo Lead", "Factory Bass", "Gap", "Init", "Low bass", "Odd Init" } },
    };
    // Each case builds a rig of its own, because a delete changes the files and the library for
    // good.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.deleted);
        DeletionRig rig;
        if (c.collection != nullptr)
            rig.clickTag(rig.collections(), c.collection);
        if (c.fromCollectionPanel)
        {
            rig.askToDeleteCollection(c.deleted);
            rig.answer(0);
            rig.browser().closeDirectoriesPage();
        }
        else
            rig.deletePatch(c.deleted);
        Pump::forMilliseconds(50);

        // Leads holds Duo Lead, Factory Bass, Gap and Low bass, so deleting Gap under that filter
        // leaves three rows. Deleting Pads takes PADDED and Warm Pad.
        EXPECT_EQ(sorted(rowsOf(rig.patches())), c.expected);
        EXPECT_GT(rig.collections().getNumRows(), 1) << "the collections stay listed";
        EXPECT_EQ(rig.collections().firstSelectedText(), c.filterAfter);
        EXPECT_FALSE(rig.browser().isAlertOpen());
    }
}

TEST(BrowserDeletion, TheInitPatchAndCollectionAreNeverTrashed)
{
    DeletionRig rig;
    // A live node of the name in another collection is the Init patch all the same.
    rig.node("Init").setProperty(ids::Collection, "Leads", nullptr);
    // The property was changed directly on the node, so the lists are rebuilt before the row is
    // looked up.
    rig.browser().patchLibrary.updatePatches();
    rig.collections().setToValue(0, true, false);
    Pump::forMilliseconds(20);

    rig.deletePatch("Init");
    ASSERT_NE(rig.lastAlert(), nullptr);
    EXPECT_EQ(rig.lastAlert()->message, "The \"Init\" patch cannot be deleted:\nthe Init Patch button loads it.");
    rig.answer(0);

    rig.askToDeleteCollection("Init");
    ASSERT_NE(rig.lastAlert(), nullptr);
    EXPECT_EQ(rig.lastAlert()->message, "The \"Init\" collection cannot be deleted:\nthe Init Patch button loads it.");
    EXPECT_EQ(rig.lastAlert()->button2.getButtonText(), "") << "nothing to confirm";
    rig.answer(0);

    // Init now counts as a member of Leads, yet the delete passes over it by name: only the other
    // four patches reach the trash. Odd Init stays because its collection was refused above.
    rig.askToDeleteCollection("Leads");
    rig.answer(0);
    EXPECT_TRUE(ShellRig::fileOf("Init").existsAsFile());
    EXPECT_TRUE(rig.node("Init").isValid());
    EXPECT_TRUE(ShellRig::fileOf("Odd Init").existsAsFile()) << "the Init collection";
    EXPECT_EQ(sorted(rig.trashedNames()), (juce::StringArray { "Duo_Lead", "Factory_Bass", "Gap", "Low_bass" }));
}

// Both ways of deleting have to name the factory patch before it goes: the row menu in the message
// itself, the collection delete in a list inside the alert. Cancel must leave the file and the
// trash as they were.
TEST(BrowserDeletion, AFactoryPatchGoesOnlyAfterAQuestionThatNamesIt)
{
    DeletionRig rig;
    rig.deletePatch("Factory Bass");
    ASSERT_NE(rig.lastAlert(), nullptr);
    EXPECT_EQ(rig.lastAlert()->message, "\"Factory Bass\" is a factory patch.\nMove it to the trash?");
    rig.answer(1);
    EXPECT_TRUE(rig.factoryFile.existsAsFile()) << "Cancel";
    EXPECT_TRUE(rig.platform.trashed.empty());

    rig.askToDeleteCollection("Leads");
    ASSERT_NE(rig.lastAlert(), nullptr);
    EXPECT_EQ(rig.lastAlert()->message,
              "Move the selected collection and the factory patches below to the trash?\nThis action cannot be undone.");
    ASSERT_NE(rig.lastAlert()->itemList, nullptr);
    EXPECT_EQ(rig.lastAlert()->itemList->getText(), "Factory Bass");
    rig.answer(1);
    EXPECT_TRUE(rig.platform.trashed.empty()) << "Cancel";

    // The patch rows are on the browse page, so the directories page left open by the cancelled
    // question has to close first.
    rig.browser().closeDirectoriesPage();
    rig.deletePatch("Factory Bass");
    rig.answer(0);
    EXPECT_FALSE(rig.factoryFile.exists());
    EXPECT_EQ(rig.trashedNames(), juce::StringArray { "Factory_Bass" });
    EXPECT_FALSE(rig.node("Factory Bass").isValid());
}

TEST(BrowserDeletion, ACollectionDeleteGoesByTheLiveLibrary)
{
    // The two changes below are made in memory only and never written. A delete that read the
    // stored library would trash Gap and keep Warm Pad, the opposite of what is expected here.
    DeletionRig rig;
    // The library in memory has moved on from the stored file: Gap now belongs to Pads, Warm Pad to Leads.
    rig.node("Gap").setProperty(ids::Collection, "Pads", nullptr);
    rig.node("Warm Pad").setProperty(ids::Collection, "Leads", nullptr);

    rig.askToDeleteCollection("Leads");
    rig.answer(0);
    EXPECT_TRUE(ShellRig::fileOf("Gap").existsAsFile());
    EXPECT_TRUE(rig.node("Gap").isValid());
    EXPECT_FALSE(ShellRig::fileOf("Warm Pad").exists());
    EXPECT_EQ(sorted(rig.trashedNames()), (juce::StringArray { "Duo_Lead", "Factory_Bass", "Low_bass", "Warm_Pad" }));
}

// Five different actions store the library, and each must report a failed write with the same
// message, keep its change in memory and leave the old file intact.
TEST(BrowserDeletion, AFailedLibraryWriteIsReportedAndTheLibraryKeepsItsChange)
{
    const struct
    {
        const char* what;
        std::function<void(DeletionRig&)> act;
        const char* gone; // the node the action removes, if any
    } cases[] = {
        { "patch delete", [](DeletionRig& r) { r.deletePatch("Gap"); }, "Gap" },
        { "collection delete", [](DeletionRig& r) { r.askToDeleteCollection("Pads"); r.answer(0); }, "Warm Pad" },
        { "a heart", [](DeletionRig& r) { auto row = r.node("Gap").createCopy(); r.browser().setPatchFavState(true, row); }, nullptr },
        { "a rename", [](DeletionRig& r) {
              r.browser().renameCollection("Synth Leads", "Leads");
              // Rename and rescan work on a thread behind a progress alert. The wait ends only
              // when the thread has stopped and the last alert is no longer the progress one;
              // looking sooner would miss the warning.
              Pump::until([&r] { return ! r.browser().renameTask.isThreadRunning() && r.lastAlert() != nullptr
                                        && r.lastAlert()->title != "RENAMING..."; }, 20000);
          }, nullptr },
        { "a rescan", [](DeletionRig& r) {
              r.browser().patchLibrary.refreshTask.launchThread(5);
              Pump::until([&r] { return ! r.browser().patchLibrary.refreshTask.isThreadRunning() && r.lastAlert() != nullptr
                                        && r.lastAlert()->title != "REFRESHING..."; }, 20000);
              Pump::forMilliseconds(200);
          }, nullptr },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        DeletionRig rig;
        const auto libraryFile = rig.library().getLibraryFile();
        // Read once the rig is complete, since building it writes the library successfully.
        const auto storedBefore = libraryFile.loadFileAsString();
        {
            // Only writes to the library file fail, and only within this block. The pump is inside
            // it so that a store made from the message loop fails as well.
            KV_SafeFileWriter::ScopedFailure failing([libraryFile](const juce::File& target) { return target == libraryFile; });
            c.act(rig);
            Pump::forMilliseconds(50);
        }
        // A rescan's reports of the factory folder may follow the warning.
        const auto& alerts = rig.browser().alertManager.alerts;
        // Searches all alerts because the warning need not be the last one.
        EXPECT_TRUE(std::any_of(alerts.begin(), alerts.end(), [&libraryFile](const auto& alert) {
            return alert->message == LibraryReports::libraryNotStored(libraryFile);
        }));
        EXPECT_EQ(libraryFile.loadFileAsString(), storedBefore);
        EXPECT_TRUE(rig.node("Duo Lead").isValid()) << "the library was not read back from the old file";
        if (c.gone != nullptr)
        {
            EXPECT_FALSE(rig.node(c.gone).isValid());
        }
    }
}

// Emptying a row must leave an empty entry in its place. If the entry were removed instead, every
// folder behind it would move up one and lose its position.
TEST(BrowserDeletion, TheFolderListKeepsItsPlacesAcrossARestartWhenARowIsEmptied)
{
    for (const int emptied : { 0, 1 })
    {
        SCOPED_TRACE(emptied);
        DeletionRig rig;
        auto& folders = *rig.browser().browserDirectories;
        const auto extra = Paths::getRoots().userData.getChildFile("Extra");
        extra.createDirectory();
        folders.add(extra);
        // A copy, while folders refers to the browser's own array, so setting the expected entry
        // does not touch the live list.
        auto expected = folders;
        expected.set(emptied, juce::File());

        rig.browser().showDirectoriesPage();
        auto& list = rig.browser().collectionMenu.getList();
        // The folder was added behind the list's back, so the rows have to be refreshed before one
        // is clicked.
        list.triggerAsyncUpdate();
        Pump::forMilliseconds(20);
        rig.clickRow(list, emptied);
        rig.click(rig.browser().collectionMenu.removeButton);
        rig.click(rig.browser().collectionMenu.closeButton);
        // The array is compared only after any rescan thread has finished.
        Pump::until([&rig] { return ! rig.browser().patchLibrary.refreshTask.isThreadRunning(); }, 10000);
        ASSERT_EQ(folders, expected);

        rig.processor().writePropertiesToFile();
        // A second processor reads the properties just written, which stands for a restart of the
        // plug-in.
        Morvex3AudioProcessor restarted;
        EXPECT_EQ(restarted.getPatchManager()->patchDirectories, expected);
    }
}

