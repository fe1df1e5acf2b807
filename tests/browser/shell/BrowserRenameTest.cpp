/*
 * Checks the renaming of a collection, which rewrites the patch files on a worker thread and then
 * updates the library on the message thread. RenameRig adds a patch that must not be caught by the
 * rename, and its renameTo starts the job and pumps messages until it has finished. The tests then
 * compare three places: the patch files, the library tree and the stored library file. They also
 * cover a file that cannot be written, names that are refused, and a name already in use.
 */
#include "tests/browser/shell/ShellRig.h"

#include "engine/parameters/MacroManager.h"

namespace
{
namespace ids = BrowserTesting::ids;

juce::String collectionInFile(const juce::String& name)
{
    return PatchFile::read(ShellRig::fileOf(name)).getChildWithName(ids::Metadata)[ids::Collection].toString();
}

juce::StringArray patchFiles()
{
    juce::StringArray names;
    for (const auto& f : Paths::getUserPresetsFolder().findChildFiles(juce::File::findFiles, true, "*.xml"))
        names.add(f.getFileName());
    // The order in which a folder is searched is not fixed, so the lists are sorted before they
    // are compared. Equal names from different folders both stay in, so an added file makes the
    // list longer.
    names.sort(true);
    return names;
}

// Counts library changes heard away from the message thread.
struct OffThreadWatch : juce::ValueTree::Listener
{
    // Listeners belong to the ValueTree object they were added to, not to the data it shares, so
    // the watch keeps a handle of its own for as long as it listens.
    explicit OffThreadWatch(juce::ValueTree t) : tree(std::move(t)) { tree.addListener(this); }
    ~OffThreadWatch() override { tree.removeListener(this); }
    void valueTreePropertyChanged(juce::ValueTree&, const juce::Identifier&) override { note(); }
    void valueTreeChildAdded(juce::ValueTree&, juce::ValueTree&) override { note(); }
    void valueTreeChildRemoved(juce::ValueTree&, juce::ValueTree&, int) override { note(); }
    void note()
    {
        // ValueTree calls its listeners on the thread that makes the change, so the current thread
        // tells where the change was made. The counter is atomic because a worker may raise it
        // while the test reads it.
        if (! juce::MessageManager::getInstance()->isThisTheMessageThread())
            ++offThread;
    }
    juce::ValueTree tree;
    std::atomic<int> offThread { 0 };
};

struct RenameRig : ShellRig
{
    RenameRig()
    {
        // A patch whose collection differs from "Leads" only in letter case.
        BrowserTesting::FixturePatch quiet { "Quiet", "leads", "Lead", {}, "", "", 0, -1 };
        PatchFile::write(BrowserTesting::makePatchTree(quiet), fileOf("Quiet"));
        library().libraryTree.appendChild(BrowserTesting::makeNode(quiet, fileOf("Quiet").getFullPathName()), nullptr);
        library().writeToFile();
        // The loaded patch is in "Pads", outside the renamed collection, and is made current
        // before the browser opens.
        makeCurrent("Warm Pad");
        openBrowser();
    }

    void renameTo(const juce::String& newName, const juce::String& oldName = "Leads")
    {
        browser().patchLibrary.getCollectionList().renameCallback(juce::Identifier(newName), juce::Identifier(oldName));
        // Done once the worker has ended and the completion has closed the progress alert.
        const auto progressShown = [this] {
            for (auto& alert : browser().alertManager.alerts)
                if (alert->title == "RENAMING...")
                    return true;
            return false;
        };
        // A worker that has ended is not enough, because its completion still has to run on the
        // message thread; pumping lets it do so. For a refused name both conditions can hold at
        // once, and the wait is over immediately.
        Pump::until([&] { return ! browser().renameTask.isThreadRunning() && ! progressShown(); }, 20000);
        Pump::forMilliseconds(50);
    }
};
} // namespace

TEST(BrowserRenameThreads, ACollectionIsRenamedInItsFilesInPlaceAndThenInTheLibrary)
{
    RenameRig rig;
    const auto filesBefore = patchFiles();
    // The file is called Duo_Lead while the patch is called "Duo Lead". A rewrite that took its
    // file name from the patch could therefore show up as an extra file.
    ASSERT_TRUE(filesBefore.contains("Duo_Lead.xml"));
    const auto macroNamesBefore = rig.processor().getMacroManager().getMappingTree().createCopy();
    OffThreadWatch watch(rig.library().libraryTree);

    rig.renameTo("Synth Leads");

    for (const auto* name : { "Duo Lead", "Gap", "Low bass" })
    {
        EXPECT_EQ(collectionInFile(name), "Synth Leads") << name;
        EXPECT_EQ(rig.node(name)[ids::Collection].toString(), "Synth Leads") << name;
    }
    EXPECT_EQ(collectionInFile("Quiet"), "leads") << "letter case counts";
    EXPECT_EQ(rig.node("Quiet")[ids::Collection].toString(), "leads");
    EXPECT_EQ(collectionInFile("Warm Pad"), "Pads");
    EXPECT_EQ(patchFiles(), filesBefore) << "rewritten in place, no file added";
    EXPECT_EQ(rig.browser().patchLibrary.getCollectionList().firstSelectedText(), "Synth Leads");
    EXPECT_TRUE(rig.processor().getMacroManager().getMappingTree().isEquivalentTo(macroNamesBefore)) << "the loaded sound's macros keep their names";
    EXPECT_EQ(watch.offThread.load(), 0);
    EXPECT_TRUE(rig.browser().alertManager.alerts.empty());

    KVJuce_UPB_MDL_Manager stored(nullptr, rig.library().getLibraryFile());
    stored.populateVTFromFile();
    EXPECT_EQ(stored.libraryTree.getChildWithProperty(ids::Name, "Gap")[ids::Collection].toString(), "Synth Leads");
}

TEST(BrowserRenameThreads, AFileThatCannotBeRewrittenKeepsItsCollectionAndIsNamed)
{
    RenameRig rig;
    const auto gap = ShellRig::fileOf("Gap");
    {
        // The failure has to last until the worker is done, which it does because renameTo returns
        // after the wait. It hits Gap alone, so the other files of the collection are still
        // renamed.
        KV_SafeFileWriter::ScopedFailure failing([gap](const juce::File& target) { return target == gap; });
        rig.renameTo("Synth Leads");
    }
    EXPECT_EQ(collectionInFile("Gap"), "Leads");
    EXPECT_EQ(rig.node("Gap")[ids::Collection].toString(), "Leads");
    EXPECT_EQ(collectionInFile("Duo Lead"), "Synth Leads");
    ASSERT_EQ(rig.browser().alertManager.alerts.size(), 1u);
    const auto& alert = *rig.browser().alertManager.alerts.back();
    EXPECT_EQ(alert.title, "WARNING");
    EXPECT_TRUE(alert.message.contains(gap.getFullPathName()));
    EXPECT_FALSE(alert.message.contains(ShellRig::fileOf("Duo Lead").getFullPathName()));
}

TEST(BrowserRenameThreads, RefusedAndUnchangedNamesStartNothing)
{
    const struct
    {
        const char* name;
        bool warns;
    } cases[] = { { "ALL", true }, { "NO TAG", true }, { "Leads", false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Alerts stay in the manager's list, so a new rig per case keeps the count at 0 or 1.
        RenameRig rig;
        rig.renameTo(c.name);
        EXPECT_EQ(collectionInFile("Gap"), "Leads");
        EXPECT_EQ(rig.node("Gap")[ids::Collection].toString(), "Leads");
        EXPECT_FALSE(rig.browser().renameTask.isThreadRunning());
        ASSERT_EQ(rig.browser().alertManager.alerts.size(), c.warns ? 1u : 0u);
        if (c.warns)
        {
            EXPECT_EQ(rig.browser().alertManager.alerts.back()->title, "WARNING");
            EXPECT_EQ(rig.browser().alertManager.alerts.back()->message, "Invalid text, please use valid characters.");
        }
    }
}

TEST(BrowserRenameThreads, AnExistingCollectionsNameIsTakenAsTyped)
{
    RenameRig rig;
    // Renaming to a name in use merges the two collections: Gap and Duo Lead join Warm Pad in
    // "Pads", with no warning expected.
    rig.renameTo("Pads");
    EXPECT_EQ(collectionInFile("Gap"), "Pads");
    EXPECT_EQ(rig.node("Duo Lead")[ids::Collection].toString(), "Pads");
    EXPECT_EQ(rig.browser().patchLibrary.getCollectionList().firstSelectedText(), "Pads");
}
