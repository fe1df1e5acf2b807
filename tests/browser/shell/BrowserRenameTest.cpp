/*
 * Exercises renaming a collection from the browser's collection list, on patch files, the library
 * tree and the alerts at once. RenameRig prepares fixture patches and fires the list's rename
 * callback; the work then runs on a worker thread and finishes on the message thread, so renameTo
 * pumps messages until both are done. Tests take their snapshots before that call and compare
 * afterwards.
 */
#include "tests/browser/shell/ShellRig.h"

#include "engine/parameters/MacroManager.h"

#include <map>

namespace
{
namespace ids = BrowserTesting::ids;

// Reads the patch file itself rather than the library, so a test can tell when only one of the two
// was changed. Without a Metadata child the result is an empty string.
juce::String collectionInFile(const juce::String& name)
{
    return PatchFile::read(ShellRig::fileOf(name)).getChildWithName(ids::Metadata)[ids::Collection].toString();
}

juce::StringArray patchFiles()
{
    juce::StringArray names;
    for (const auto& f : Paths::getUserPresetsFolder().findChildFiles(juce::File::findFiles, true, "*.xml"))
        names.add(f.getFileName());
    // Directory order is unspecified, so the names are sorted to let two snapshots compare equal.
    names.sort(true);
    return names;
}

// Every patch file of the user folder with its bytes.
std::map<juce::String, juce::String> patchBytes()
{
    // Keyed by bare file name although the search is recursive: two files of the same name in
    // different subfolders would share one entry.
    std::map<juce::String, juce::String> files;
    for (const auto& f : Paths::getUserPresetsFolder().findChildFiles(juce::File::findFiles, true, "*.xml"))
        files[f.getFileName()] = f.loadFileAsString();
    return files;
}

// Counts library changes heard away from the message thread.
struct OffThreadWatch : juce::ValueTree::Listener
{
    explicit OffThreadWatch(juce::ValueTree t) : tree(std::move(t)) { tree.addListener(this); }
    ~OffThreadWatch() override { tree.removeListener(this); }
    void valueTreePropertyChanged(juce::ValueTree&, const juce::Identifier&) override { note(); }
    void valueTreeChildAdded(juce::ValueTree&, juce::ValueTree&) override { note(); }
    void valueTreeChildRemoved(juce::ValueTree&, juce::ValueTree&, int) override { note(); }
    void note()
    {
        // ValueTree listeners are called synchronously on the thread that makes the change, so the
        // current thread here is the one that touched the tree.
        if (! juce::MessageManager::getInstance()->isThisTheMessageThread())
            ++offThread;
    }
    // Listeners belong to the ValueTree object they were added to, not to the shared data, so the
    // watch keeps its own handle for as long as it listens.
    juce::ValueTree tree;
    // Atomic because a worker could count while the test thread reads.
    std::atomic<int> offThread { 0 };
};

struct RenameRig : ShellRig
{
    RenameRig()
    {
        // A patch whose collection differs from "Leads" only in letter case.
        BrowserTesting::FixturePatch quiet { "Quiet", "leads", "Lead", {}, "", "", 0, -1 };
        PatchFile::write(BrowserTesting::makePatchTree(quiet), fileOf("Quiet"));
        // The file, the library node and the stored library must agree before the browser opens,
        // or later differences could not be put down to the rename.
        library().libraryTree.appendChild(BrowserTesting::makeNode(quiet, fileOf("Quiet").getFullPathName()), nullptr);
        library().writeToFile();
        makeCurrent("Warm Pad");
        openBrowser();
    }

    // Neither name may be empty, since juce::Identifier asserts on an empty string. A refused name
    // or a merge question starts no worker, so the wait ends with that alert still open for the
    // test to inspect.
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
        Pump::until([&] { return ! browser().renameTask.isThreadRunning() && ! progressShown(); }, 20000);
        Pump::forMilliseconds(50);
    }
};
} // namespace

TEST(BrowserRenameThreads, ACollectionIsRenamedInItsFilesInPlaceAndThenInTheLibrary)
{
    RenameRig rig;
    const auto filesBefore = patchFiles();
    ASSERT_TRUE(filesBefore.contains("Duo_Lead.xml"));
    // A deep copy: a plain ValueTree shares its data, and comparing it with itself would pass
    // whatever the rename did.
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

    // A second manager loads the library file afresh, which shows that the rename reached the disk
    // and not just the tree in memory.
    KVJuce_UPB_MDL_Manager stored(nullptr, rig.library().getLibraryFile());
    stored.populateVTFromFile();
    EXPECT_EQ(stored.libraryTree.getChildWithProperty(ids::Name, "Gap")[ids::Collection].toString(), "Synth Leads");
}

TEST(BrowserRenameThreads, AFileThatCannotBeRewrittenKeepsItsCollectionAndIsNamed)
{
    RenameRig rig;
    const auto gap = ShellRig::fileOf("Gap");
    {
        // Only writes to the "Gap" file fail. The scope has to span renameTo as a whole, because
        // the writes happen on the worker, which has ended when renameTo returns.
        KV_SafeFileWriter::ScopedFailure failing([gap](const juce::File& target) { return target == gap; });
        rig.renameTo("Synth Leads");
    }
    EXPECT_EQ(collectionInFile("Gap"), "Leads");
    EXPECT_EQ(rig.node("Gap")[ids::Collection].toString(), "Leads");
    EXPECT_EQ(collectionInFile("Duo Lead"), "Synth Leads");
    ASSERT_EQ(rig.browser().alertManager.alerts.size(), 1u);
    const auto& alert = *rig.lastAlert();
    EXPECT_EQ(alert.title, "WARNING");
    EXPECT_TRUE(alert.message.contains(gap.getFullPathName()));
    EXPECT_FALSE(alert.message.contains(ShellRig::fileOf("Duo Lead").getFullPathName()));
}

TEST(BrowserRenameThreads, RefusedAndUnchangedNamesStartNothing)
{
    const juce::String invalid { "Invalid text, please use valid characters." };
    const juce::String init { "The \"Init\" collection holds the Init patch:\nno collection can take its name or be renamed from it." };
    // Names are compared after trimming: " Init " is refused like "Init". "Leads " trims to the
    // old name but was typed differently, so it gets a warning, while an exact "Leads" is silently
    // ignored.
    const struct
    {
        const char* name;
        const char* oldName;
        juce::String warning; // empty: no alert
    } cases[] = {
        { "ALL", "Leads", invalid },
        { "NO TAG", "Leads", invalid },
        { "Init", "Leads", init },
        { " Init ", "Leads", init },
        { "Synth Leads", "Init", init },
        { "Leads ", "Leads", "\"Leads \" differs from \"Leads\" only by blanks at its ends.\nPlease type another name." },
        { "Leads", "Leads", {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new rig for each case, so an alert left open by one case is not counted in the next.
        RenameRig rig;
        const auto filesBefore = patchBytes();
        rig.renameTo(c.name, c.oldName);
        EXPECT_EQ(patchBytes(), filesBefore);
        EXPECT_EQ(rig.node("Gap")[ids::Collection].toString(), "Leads");
        EXPECT_EQ(rig.node("Odd Init")[ids::Collection].toString(), "Init");
        EXPECT_FALSE(rig.browser().renameTask.isThreadRunning());
        ASSERT_EQ(rig.browser().alertManager.alerts.size(), c.warning.isEmpty() ? 0u : 1u);
        if (c.warning.isNotEmpty())
        {
            EXPECT_EQ(rig.lastAlert()->title, "WARNING");
            EXPECT_EQ(rig.lastAlert()->message, c.warning);
        }
    }
}

TEST(BrowserRenameThreads, BlanksAroundTheNewNameAreTrimmed)
{
    RenameRig rig;
    rig.renameTo("  Synth Leads ");
    EXPECT_EQ(collectionInFile("Gap"), "Synth Leads");
    EXPECT_EQ(rig.node("Duo Lead")[ids::Collection].toString(), "Synth Leads");
    EXPECT_EQ(rig.browser().patchLibrary.getCollectionList().firstSelectedText(), "Synth Leads");
}

TEST(BrowserRenameThreads, AnExistingCollectionsNameAsksBeforeMerging)
{
    RenameRig rig;
    const auto filesBefore = patchBytes();
    const auto libraryBefore = rig.library().libraryTree.createCopy();
    rig.renameTo("Pads");
    ASSERT_NE(rig.lastAlert(), nullptr);
    EXPECT_EQ(rig.lastAlert()->message, "A collection named \"Pads\" exists already.\nMerge \"Leads\" into it?");
    EXPECT_EQ(rig.lastAlert()->button1.getButtonText(), "Merge");
    // Answers are button indexes from zero: 0 is "Merge", 1 is Cancel.
    rig.answer(1);
    Pump::forMilliseconds(50);
    EXPECT_EQ(patchBytes(), filesBefore) << "Cancel changes no file";
    EXPECT_TRUE(rig.library().libraryTree.isEquivalentTo(libraryBefore));
    EXPECT_FALSE(rig.browser().isAlertOpen());

    rig.renameTo("Pads");
    rig.answer(0);
    // renameTo returned while the question was still open, so the merge started by the answer
    // needs a wait of its own.
    Pump::until([&rig] { return ! rig.browser().renameTask.isThreadRunning() && ! rig.browser().isAlertOpen(); }, 20000);
    Pump::forMilliseconds(50);
    EXPECT_EQ(collectionInFile("Gap"), "Pads");
    EXPECT_EQ(rig.node("Duo Lead")[ids::Collection].toString(), "Pads");
    EXPECT_EQ(rig.browser().patchLibrary.getCollectionList().firstSelectedText(), "Pads");
}
