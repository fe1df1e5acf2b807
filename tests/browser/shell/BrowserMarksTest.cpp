/*
 * Sets favourites and alpha ranks and follows each mark to the places that hold it: the patch
 * file, the library node, the stored library file, the selected patch's metadata and the filtered
 * copies. Most tests call the browse page's callbacks with a copy of a node, so a change can reach
 * the library only through the browser's own code. A mark must never load a patch. Where the patch
 * file cannot be rewritten, the library keeps the mark, and it has to survive a restart and a
 * rescan.
 */
#include "browser/library/PatchListboxRowComponent.h"
#include "tests/browser/shell/ShellRig.h"

namespace
{
namespace ids = BrowserTesting::ids;

// A file that is missing or is a folder gives an empty block.
juce::MemoryBlock bytesOf(const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData(bytes);
    return bytes;
}

// Parses the file again on each call, so the checks see what was written and not a tree held in
// memory.
juce::ValueTree metadataInFile(const juce::String& name)
{
    return PatchFile::read(ShellRig::fileOf(name)).getChildWithName(ids::Metadata);
}

// The browse page hands a patch row to the mark callbacks; the row is a copy of the node.
struct MarkRig : ShellRig
{
    MarkRig() { openBrowser(); }

    void heart(const juce::String& name, bool on)
    {
        // A ValueTree handle shares its data, so passing the node itself would let a change to the
        // row show up in the library without any work by the callback.
        auto row = node(name).createCopy();
        browser().patchLibrary.favouriteCallback(on, row);
    }
    void alpha(const juce::String& name, int rank)
    {
        auto row = node(name).createCopy();
        browser().patchLibrary.alphaCallback(rank, row);
    }
    // The library file's copy of a node.
    juce::ValueTree storedNode(const juce::String& name)
    {
        // A separate manager reads the library from disk, so this shows what was stored even when
        // the live library already has the change.
        KVJuce_UPB_MDL_Manager reader(nullptr, library().getLibraryFile());
        reader.populateVTFromFile();
        return reader.libraryTree.getChildWithProperty(ids::Name, name).createCopy();
    }
};
} // namespace

TEST(BrowserMarks, AHeartIsWrittenIntoTheFileAndTheLibraryAndLoadsNothing)
{
    MarkRig rig;
    BrowserTesting::LoadCounter loads(rig.manager());
    // A deep copy of the save page's entries, to show that marking a patch other than the selected
    // one leaves them alone.
    const auto entries = rig.browser().getSavePage().getEditedMetadata().createCopy();

    rig.heart("Warm Pad", true);
    EXPECT_EQ(metadataInFile("Warm Pad")[ids::Favourite].toString(), "1");
    // The type matters as well as the value: the file holds text, but the library node must hold
    // an int.
    EXPECT_TRUE(rig.node("Warm Pad")[ids::Favourite].isInt());
    EXPECT_EQ((int) rig.node("Warm Pad")[ids::Favourite], 1);
    EXPECT_EQ((int) rig.storedNode("Warm Pad")[ids::Favourite], 1) << "the library file is stored";
    Pump::forMilliseconds(20);
    EXPECT_EQ(loads.loads, 0);
    EXPECT_TRUE(rig.browser().getSavePage().getEditedMetadata().isEquivalentTo(entries)) << "not the selected patch";

    rig.heart("Warm Pad", false);
    EXPECT_EQ(metadataInFile("Warm Pad")[ids::Favourite].toString(), "0");
    EXPECT_EQ((int) rig.node("Warm Pad")[ids::Favourite], 0);
}

// A negative rank means no rank: the property disappears from the patch file, the node and the
// stored library, and -1 is not stored as a value.
TEST(BrowserMarks, AnAlphaRankIsWrittenAndANegativeOneRemovesIt)
{
    MarkRig rig;
    rig.alpha("Duo Lead", 3);
    EXPECT_EQ(metadataInFile("Duo Lead")[ids::Alpha].toString(), "3");
    EXPECT_EQ((int) rig.node("Duo Lead")[ids::Alpha], 3);
    EXPECT_TRUE(rig.node("Duo Lead")[ids::Alpha].isInt());

    rig.alpha("Duo Lead", -1);
    EXPECT_FALSE(metadataInFile("Duo Lead").hasProperty(ids::Alpha));
    EXPECT_FALSE(rig.node("Duo Lead").hasProperty(ids::Alpha));
    EXPECT_FALSE(rig.storedNode("Duo Lead").hasProperty(ids::Alpha));
}

// The four spoiled files are not readable as patches: no file, a folder in its place, XML cut off
// inside a tag, and valid XML with the wrong root. Both marks are dropped for them without an
// alert.
TEST(BrowserMarks, FilesThatCannotTakeTheMarkChangeNothing)
{
    const struct
    {
        const char* name;
        std::function<void(const juce::File&)> spoil;
        bool warns;
    } cases[] = {
        { "missing file", [](const juce::File& f) { f.deleteFile(); }, false },
        { "a folder", [](const juce::File& f) { f.deleteFile(); f.createDirectory(); }, false },
        { "not XML", [](const juce::File& f) { f.replaceWithText("<patch><metadata name=\"Gap\""); }, false },
        { "another root", [](const juce::File& f) { f.replaceWithText("<bank><metadata name=\"Gap\"/></bank>"); }, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        MarkRig rig;
        const auto file = ShellRig::fileOf("Gap");
        c.spoil(file);
        // A missing file and a folder both count as an empty string here, so the later comparison
        // also shows that no file was created in their place.
        const auto bytesBefore = file.existsAsFile() ? file.loadFileAsString() : juce::String();
        // A deep copy is needed, because a plain handle would change along with the library and
        // the comparison would prove nothing.
        const auto libraryBefore = rig.library().libraryTree.createCopy();
        const auto storedBefore = bytesOf(rig.library().getLibraryFile());

        rig.heart("Gap", true);
        rig.alpha("Gap", 7);
        EXPECT_EQ(file.existsAsFile() ? file.loadFileAsString() : juce::String(), bytesBefore);
        EXPECT_TRUE(rig.library().libraryTree.isEquivalentTo(libraryBefore));
        EXPECT_EQ(bytesOf(rig.library().getLibraryFile()), storedBefore) << "library file untouched";
        EXPECT_TRUE(rig.browser().alertManager.alerts.empty());
    }
}

// A file that cannot be rewritten stands for a read-only factory folder, which the
// tests, with the permissions they run under, cannot make.
TEST(BrowserMarks, AMarkAFileCannotTakeIsKeptInTheLibraryAcrossARestartAndARescan)
{
    MarkRig rig;
    const auto gap = ShellRig::fileOf("Gap");
    const auto bytesBefore = bytesOf(gap);
    // Rebuilds the library from the patch files and then looks Gap up by name, so the checks read
    // the tree as the rescan left it.
    const auto rescanned = [](KVJuce_UPB_MDL_Manager& library, KVJuce_UniversalPatchManager& manager) {
        library.rescanFromPatchFiles(nullptr, manager.patchDirectories, manager.scannedFiles, {});
        return library.libraryTree.getChildWithProperty(ids::Name, "Gap");
    };
    {
        // Only writes to Gap's file fail. The library file can still be stored, and that is where
        // the marks have to be kept.
        KV_SafeFileWriter::ScopedFailure failing([gap](const juce::File& target) { return target == gap; });
        rig.heart("Gap", true);
        rig.alpha("Gap", -1);
    }
    EXPECT_EQ(bytesOf(gap), bytesBefore) << "the file is left as it is";
    EXPECT_TRUE(rig.browser().alertManager.alerts.empty());
    EXPECT_EQ(static_cast<int>(rig.node("Gap")[ids::Favourite]), 1);
    EXPECT_FALSE(rig.node("Gap").hasProperty(ids::Alpha));
    EXPECT_EQ(static_cast<int>(rig.storedNode("Gap")[ids::Favourite]), 1);

    auto afterRescan = rescanned(rig.library(), rig.manager());
    EXPECT_EQ(static_cast<int>(afterRescan[ids::Favourite]), 1);
    // The kept marks win over the file: the rank was removed in the library, and the 2 still in
    // the file must not bring it back.
    EXPECT_FALSE(afterRescan.hasProperty(ids::Alpha)) << "the file still ranks it 2";

    rig.processor().writePropertiesToFile();
    {
        // The second processor starts from the stored library and then rescans, so the favourite
        // has to survive both steps.
        Morvex3AudioProcessor restarted;
        auto& library = restarted.getPatchManager()->mdlManager;
        EXPECT_EQ(static_cast<int>(library.libraryTree.getChildWithProperty(ids::Name, "Gap")[ids::Favourite]), 1);
        EXPECT_EQ(static_cast<int>(rescanned(library, *restarted.getPatchManager())[ids::Favourite]), 1);
    }

    // Once the file takes marks again, they go into it, and the kept ones go.
    rig.heart("Gap", false);
    // The failure scope has ended, so these marks reach the file. The rescan then gives 0 and 5,
    // where a leftover kept mark would give favourite 1 and no rank.
    rig.alpha("Gap", 5);
    EXPECT_EQ(metadataInFile("Gap")[ids::Favourite].toString(), "0");
    EXPECT_EQ(metadataInFile("Gap")[ids::Alpha].toString(), "5");
    afterRescan = rescanned(rig.library(), rig.manager());
    EXPECT_EQ(static_cast<int>(afterRescan[ids::Favourite]), 0);
    EXPECT_EQ(static_cast<int>(afterRescan[ids::Alpha]), 5);
}

TEST(BrowserMarks, TheMarkedFilesNameFindsTheFirstNodeOfThatName)
{
    MarkRig rig;
    // A second "Warm Pad" node, listed after the first, pointing at another file.
    auto twin = rig.node("Warm Pad").createCopy();
    // The twin is called Warm Pad but its path leads to PADDED's file, so the row's name and the
    // file's name disagree.
    twin.setProperty(ids::Path, ShellRig::fileOf("PADDED").getFullPathName(), nullptr);
    rig.library().libraryTree.appendChild(twin, nullptr);

    rig.alpha("PADDED", 4); // the row's own name, but its file names "PADDED"
    EXPECT_EQ((int) rig.node("PADDED")[ids::Alpha], 4);
    // twin remains a handle to the node in the library, while the callback gets a copy. The final
    // check on twin therefore looks at the live node.
    auto twinRow = twin.createCopy();
    rig.browser().patchLibrary.alphaCallback(5, twinRow);
    EXPECT_EQ(metadataInFile("PADDED")[ids::Alpha].toString(), "5") << "the row's file is rewritten";
    EXPECT_EQ((int) rig.node("PADDED")[ids::Alpha], 5) << "the node of the file's name";
    EXPECT_FALSE(twin.hasProperty(ids::Alpha)) << "the twin node carries another name in its file";
}

// The selected patch has further copies of its metadata, in the save page's entries and in the
// manager. A mark must update just its own property in them, so that a name typed but not yet
// saved survives.
TEST(BrowserMarks, AMarkOnTheSelectedPatchShowsInItsOtherCopies)
{
    ShellRig rig;
    rig.makeCurrent("Duo Lead");
    rig.openBrowser();
    auto& entries = rig.browser().getSavePage().getEditedMetadata();
    entries.setProperty(ids::Name, "Unsaved Name", nullptr);
    // Equality here means the same underlying node, so a later change to the selected node is a
    // change to the library's own.
    ASSERT_EQ(rig.library().selectedNode, rig.node("Duo Lead"));

    auto row = rig.node("Duo Lead").createCopy();
    rig.browser().patchLibrary.favouriteCallback(true, row);
    rig.browser().patchLibrary.alphaCallback(2, row);
    EXPECT_EQ(entries[ids::Favourite].toString(), "1");
    EXPECT_EQ(entries[ids::Alpha].toString(), "2");
    EXPECT_EQ(entries[ids::Name].toString(), "Unsaved Name");
    EXPECT_EQ(rig.manager().currentPatchMetadata[ids::Favourite].toString(), "1");
    EXPECT_EQ(rig.manager().currentPatchMetadata[ids::Alpha].toString(), "2");
    EXPECT_EQ((int) rig.library().selectedNode[ids::Favourite], 1);

    auto otherRow = rig.node("Warm Pad").createCopy();
    rig.browser().patchLibrary.alphaCallback(9, otherRow);
    EXPECT_EQ(entries[ids::Alpha].toString(), "2") << "another row leaves them alone";
    EXPECT_EQ(rig.manager().currentPatchMetadata[ids::Alpha].toString(), "2");
}

TEST(BrowserMarks, AHeartClickedOnAPatchRowReachesTheFileAndEveryFilteredCopy)
{
    MarkRig rig;
    // A chosen collection makes the filtered sets hold copies of their own.
    auto& collections = rig.browser().patchLibrary.getCollectionList();
    rig.clickRow(collections, collections.findRow("Pads"));
    Pump::forMilliseconds(10);
    ASSERT_FALSE(rig.browser().patchLibrary.getCascade().heldSets().empty());
    // Created after the collection was chosen, so it counts only what the heart click causes.
    BrowserTesting::LoadCounter loads(rig.manager());
    auto& list = rig.browser().getPatchList();
    const auto row = list.findRow("Warm Pad");
    ASSERT_GE(row, 0);
    // A row has a component only while it is on screen, so it is scrolled into view and the list
    // is given time to create it.
    list.scrollToEnsureRowIsOnscreen(row);
    Pump::forMilliseconds(10);
    auto* rowComponent = dynamic_cast<PatchListboxRowComponent*>(list.getComponentForRowNumber(row));
    ASSERT_NE(rowComponent, nullptr);
    ASSERT_TRUE(rowComponent->heartButton.isShowing());

    rig.click(rowComponent->heartButton);
    Pump::forMilliseconds(20);

    EXPECT_EQ(metadataInFile("Warm Pad")[ids::Favourite].toString(), "1");
    EXPECT_EQ((int) rig.node("Warm Pad")[ids::Favourite], 1);
    using Column = FilterCascade::Column;
    int copies = 0;
    for (const auto column : { Column::collection, Column::category, Column::types, Column::timbres })
    {
        const auto copy = rig.browser().patchLibrary.getCascade().contents(column).getChildWithProperty(ids::Name, "Warm Pad");
        // A set may hold the library's own node, which was checked above. The comparison is by
        // identity, so only separate copies are counted and examined.
        if (copy.isValid() && copy != rig.node("Warm Pad"))
        {
            ++copies;
            EXPECT_EQ((int) copy[ids::Favourite], 1) << "filtered set " << (int) column;
        }
    }
    // Without this, the loop would pass even if it had found no copy to check.
    EXPECT_GT(copies, 0) << "the filtered sets hold copies of the patch";
    EXPECT_EQ(loads.loads, 0) << "a heart loads nothing";
}
