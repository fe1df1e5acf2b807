/*
 * Exercises the patch library manager from three sides: selecting nodes in its live tree, turning
 * a patch into a library node, and storing and loading the library file. The Library fixture fills
 * the tree in memory and records notifications, while LibraryFile writes real patch files, because
 * loading keeps or drops a node by whether the file at its stored path exists. Selection lives in
 * two places, a property on the node and the manager's selectedNode, and a silent selection moves
 * just the first. The parameterised suites run tag lists and damaged library files through the
 * same checks.
 */
#include "patches/KVJuce_UPB_MDL_Manager.h"
#include "patches/KV_GzipHandler.h"
#include "tests/patches/PatchFixtures.h"
#include "tests/patches/ScratchFolder.h"

#include <gtest/gtest.h>

#include <thread>

namespace ids = Constants::PatchIdentifiers;

namespace
{
// Writes label and node name into a log that several listeners can share, so one vector shows both
// what was reported and in which order. The log is held by reference and must outlive the
// listener.
struct RecordingListener : KVJuce_UPB_MDL_Manager::Listener
{
    RecordingListener (juce::String labelToUse, std::vector<juce::String>& logToUse) : label (labelToUse), log (logToUse) {}

    void nodeSelected (juce::ValueTree& node) override { log.push_back (label + ":" + node[ids::Name].toString()); }

    juce::String label;
    std::vector<juce::String>& log;
};

// Keeps the tree's own property order, so comparing the result with a list checks order and
// completeness at once.
juce::StringArray propertyNames (const juce::ValueTree& tree)
{
    juce::StringArray names;

    for (int i = 0; i < tree.getNumProperties(); ++i)
        names.add (tree.getPropertyName (i).toString());

    return names;
}

class Library : public ::testing::Test
{
protected:
    Library()
    {
        // Gives indices 0 to 3 the names A, B, C, B; the second B is there for the duplicate-name
        // tests. The null undo manager keeps these appends out of the undo history.
        for (auto name : { "A", "B", "C", "B" })
            manager.libraryTree.appendChild (KVJuce_UPB_MDL_Manager::parsePatchMetadata (PatchFixtures::makePatch (name), "/p/" + juce::String (name)), nullptr);

        manager.listeners.add (&listener);
    }

    // The listener is declared after the manager and so is destroyed before it; taking it off here
    // keeps the manager from holding a dangling pointer. One test has already removed it by then,
    // so a second removal must do no harm.
    ~Library() override { manager.listeners.remove (&listener); }

    juce::ValueTree node (int index) { return manager.libraryTree.getChild (index); }

    // Declaration order matters: the manager's initialiser uses undo and scratch, and the
    // listener's uses log, so those must be constructed first.
    ScratchFolder scratch;
    juce::UndoManager undo;
    KVJuce_UPB_MDL_Manager manager { &undo, scratch.file ("UPB_md_lib.xml") };
    std::vector<juce::String> log;
    RecordingListener listener { "L", log };
};
} // namespace

TEST_F (Library, SelectingWithNotificationReportsTheNodeAndClearsTheOldMark)
{
    manager.selectPatch ("A", true);
    manager.selectPatch ("C", true);

    EXPECT_EQ (log, (std::vector<juce::String> { "L:A", "L:C" }));
    // The cast reads both a false and an absent property as false, so this accepts either way of
    // clearing the mark.
    EXPECT_FALSE ((bool) node (0)[ids::Selected]);
    EXPECT_TRUE ((bool) node (2)[ids::Selected]);
    EXPECT_EQ (manager.selectedNode, node (2));
}

TEST_F (Library, SelectingWithoutNotificationOnlyMarks)
{
    manager.selectPatch ("A", true);
    manager.selectPatch ("C", false);

    EXPECT_EQ (log, (std::vector<juce::String> { "L:A" }));
    EXPECT_FALSE ((bool) node (0)[ids::Selected]);
    EXPECT_TRUE ((bool) node (2)[ids::Selected]);
    // A silent selection moves the mark to C but leaves selectedNode on A, the last node that was
    // reported. Code that needs the marked node can't rely on selectedNode after such a call.
    EXPECT_EQ (manager.selectedNode, node (0));
}

TEST_F (Library, SelectingTheSelectedPatchAgainReportsItAgain)
{
    manager.selectPatch ("C", true);
    // The mark is already true here, and setting a ValueTree property to its present value sends
    // no change message, so a plain second set would leave the log one entry short.
    manager.selectPatch ("C", true);

    EXPECT_EQ (log, (std::vector<juce::String> { "L:C", "L:C" }));
}

TEST_F (Library, OfTwoNodesWithOneNameTheFirstIsSelected)
{
    manager.selectPatch ("B", true);

    EXPECT_TRUE ((bool) node (1)[ids::Selected]);
    // Asks for the property itself instead of its value: the search must stop at the first B, so
    // the second one is not even given a false mark.
    EXPECT_FALSE (node (3).hasProperty (ids::Selected));
}

TEST_F (Library, UnknownNameClearsTheSelectionAndReportsNothing)
{
    manager.selectPatch ("A", true);
    manager.selectPatch ("Nope", true);

    // The one entry is from selecting A. The failed search still has to take A's mark away, which
    // the loop checks on all four nodes.
    EXPECT_EQ (log.size(), 1u);
    for (auto n : manager.libraryTree)
        EXPECT_FALSE ((bool) n[ids::Selected]);
}

TEST_F (Library, MarkingAFavouriteOrAnyOtherPropertyTrueSelectsNothing)
{
    manager.selectPatch ("A", true);

    // These values all read as true in a different form: an integer, a number as text, the word as
    // text and a real bool. A handler that looked at the new value without checking the property's
    // name would take them for a selection.
    node (2).setProperty (ids::Favourite, 1, nullptr);
    node (2).setProperty (ids::Alpha, "5", nullptr);
    node (2).setProperty (ids::Favourite, "true", nullptr);
    node (1).setProperty ("anything", true, nullptr);

    EXPECT_EQ (log, (std::vector<juce::String> { "L:A" }));
    EXPECT_EQ (manager.selectedNode, node (0));
}

TEST_F (Library, ListenersHearFromTheLastRegisteredToTheFirst)
{
    // Takes the fixture's listener off so that the shared log holds entries from a, b and c alone.
    manager.listeners.remove (&listener);
    RecordingListener a ("A", log), b ("B", log), c ("C", log);
    manager.listeners.add (&a);
    manager.listeners.add (&b);
    manager.listeners.add (&c);

    manager.selectPatch ("A", true);

    EXPECT_EQ (log, (std::vector<juce::String> { "C:A", "B:A", "A:A" }));
    // The three listeners are locals and die before the fixture's manager, so they have to be
    // removed before the test ends.
    manager.listeners.remove (&a);
    manager.listeners.remove (&b);
    manager.listeners.remove (&c);
}

TEST_F (Library, EachSelectionIsAnUndoableTransactionOfItsOwn)
{
    manager.selectPatch ("A", true);
    manager.selectPatch ("C", true);
    // One undo must both unmark C and mark A again, so the two property changes of a selection
    // belong to one transaction. It must also stop there: if both selections shared a transaction,
    // A would lose its mark too.
    undo.undo();

    EXPECT_TRUE ((bool) node (0)[ids::Selected]);
    EXPECT_FALSE ((bool) node (2)[ids::Selected]);
}

TEST_F (Library, AMarkWithoutNotificationIsNoUndoStep)
{
    manager.selectPatch ("A", true);
    // Selecting A left an undo step; with the history emptied, canUndo answers for the silent
    // selection alone.
    undo.clearUndoHistory();
    manager.selectPatch ("C", false);

    EXPECT_FALSE (undo.canUndo());
    EXPECT_TRUE ((bool) node (2)[ids::Selected]);
}

TEST_F (Library, DuplicateTestIsExactAndCaseSensitive)
{
    // The library holds A, B, C and B. Only the exact text B counts as a duplicate: b differs in
    // case, the third name has a trailing space, and the last tree has no name at all.
    EXPECT_TRUE (manager.testForDuplicatePatch (juce::ValueTree (ids::Metadata, { { ids::Name, "B" } })));
    EXPECT_FALSE (manager.testForDuplicatePatch (juce::ValueTree (ids::Metadata, { { ids::Name, "b" } })));
    EXPECT_FALSE (manager.testForDuplicatePatch (juce::ValueTree (ids::Metadata, { { ids::Name, "B " } })));
    EXPECT_FALSE (manager.testForDuplicatePatch (juce::ValueTree (ids::Metadata)));
}

TEST (LibraryNode, HoldsMetadataPathNumberedTagsAndMacroLabelsInOrder)
{
    auto patch = PatchFixtures::makePatch ("Lead");
    patch.getChildWithName (ids::Metadata).setProperty (ids::Alpha, "13", nullptr);
    const auto node = KVJuce_UPB_MDL_Manager::parsePatchMetadata (patch, "/x/Lead.xml");

    EXPECT_TRUE (node.hasType (ids::LibraryNode));
    // The order is part of the check: metadata properties first, then the path, then the tags,
    // then the macro labels. The unsplit tag lists are gone, replaced by one property per tag.
    // Tags count from 0 and macro labels from 1.
    EXPECT_EQ (propertyNames (node),
               juce::StringArray ({ "name", "author", "collection", "notes", "category", "favourite", "instrument",
                                    "alpha", "path", "timbres0", "types0", "types1", "macro_label1", "macro_label2",
                                    "macro_label3", "macro_label4" }));
    EXPECT_EQ (node["path"].toString(), "/x/Lead.xml");
    EXPECT_EQ (node["types1"].toString(), "Slow Attack");
    EXPECT_EQ (node["timbres0"].toString(), "Warm");
    EXPECT_EQ (node["macro_label2"].toString(), "Wobble");
}

TEST (LibraryNode, MissingPartsGiveVoidLabelsAndLegacyMacroNamesShiftByOne)
{
    const auto bare = KVJuce_UPB_MDL_Manager::parsePatchMetadata (juce::ValueTree (ids::Patch), "/p");
    // A patch without metadata or macros still gets all four label properties. They are present
    // but void, which is why they appear in the name list while the next check finds no value.
    EXPECT_EQ (propertyNames (bare), juce::StringArray ({ "path", "macro_label1", "macro_label2", "macro_label3", "macro_label4" }));
    EXPECT_TRUE (bare["macro_label1"].isVoid());

    juce::ValueTree legacy (ids::Patch);
    juce::ValueTree macros (ids::MacroData);

    // Builds children macro0 to macro3 named m0 to m3. Label 1 then receives m1 and label 3
    // receives m3, while label 4 stays void because the numbering ends at 3.
    for (int digit = 0; digit < 4; ++digit)
        macros.appendChild (juce::ValueTree ("macro" + juce::String (digit), { { ids::Name, "m" + juce::String (digit) } }), nullptr);

    legacy.appendChild (macros, nullptr);
    const auto node = KVJuce_UPB_MDL_Manager::parsePatchMetadata (legacy, "/p");

    EXPECT_EQ (node["macro_label1"].toString(), "m1");
    EXPECT_EQ (node["macro_label3"].toString(), "m3");
    EXPECT_TRUE (node["macro_label4"].isVoid());
}

struct ListCase
{
    const char* text;
    std::vector<std::pair<const char*, const char*>> expected;
};

class ListConversion : public ::testing::TestWithParam<ListCase>
{
};

TEST_P (ListConversion, NonEmptyItemsBecomeNumberedProperties)
{
    // The node starts with the whole list under the types property. As the number of properties is
    // compared below, a conversion that left this original in place would fail, even for an empty
    // list.
    juce::ValueTree node (ids::LibraryNode, { { ids::Types, GetParam().text } });
    KVJuce_UPB_MDL_Manager::convertList (node, GetParam().text, ids::Types);

    ASSERT_EQ (node.getNumProperties(), (int) GetParam().expected.size()) << propertyNames (node).joinIntoString (",");

    for (auto& [name, value] : GetParam().expected)
        EXPECT_EQ (node[juce::Identifier (name)].toString(), value) << name;
}

// Two kinds of gap behave differently. In "Pad,  ,Warm" the blank item uses up number 1, so Warm
// becomes types2; in ",,a,,b," the empty items use up none, so a and b become types0 and types1.
// Spaces around an item are trimmed, and a text of spaces alone gives no property.
INSTANTIATE_TEST_SUITE_P (LibraryNode, ListConversion,
                          ::testing::Values (ListCase { "Pad,Slow Attack,", { { "types0", "Pad" }, { "types1", "Slow Attack" } } },
                                             ListCase { "Pad,  ,Warm", { { "types0", "Pad" }, { "types2", "Warm" } } },
                                             ListCase { "   ", {} },
                                             ListCase { "", {} },
                                             ListCase { ",,a,,b,", { { "types0", "a" }, { "types1", "b" } } },
                                             ListCase { " x , y ", { { "types0", "x" }, { "types1", "y" } } }));

class LibraryFile : public ::testing::Test
{
protected:
    // Puts a real patch file on disk and adds a node carrying its full path, so that deleting the
    // returned file later makes the node stale. The live tree changes at once, but the library
    // file does not until writeToFile is called.
    juce::File writePatchAndNode (const juce::String& name)
    {
        const auto file = PatchFixtures::writePatch (scratch.file ("patches/" + name + ".xml"), name);
        manager.libraryTree.appendChild (KVJuce_UPB_MDL_Manager::parsePatchMetadata (PatchFile::read (file), file.getFullPathName()), nullptr);
        return file;
    }

    // The library file's path comes from scratch and the manager takes that path, so the three
    // members must keep this order. The manager gets no undo manager here, and selecting has to
    // work without one.
    ScratchFolder scratch;
    juce::File libraryFile = scratch.file ("support/UPB_md_lib.xml");
    KVJuce_UPB_MDL_Manager manager { nullptr, libraryFile };
};

TEST_F (LibraryFile, StoringLeavesSelectionOutOfTheFileButOnTheLiveNode)
{
    writePatchAndNode ("A");
    writePatchAndNode ("B");
    manager.selectPatch ("B", true);

    ASSERT_TRUE (manager.writeToFile());
    // Reads the file directly, not through the manager, so the result shows what is on disk and
    // the live tree stays as it was.
    const auto stored = KV_GzipHandler::getValueTreeFromFile (libraryFile);

    ASSERT_EQ (stored.getNumChildren(), 2);
    EXPECT_FALSE (stored.getChild (1).hasProperty (ids::Selected));
    EXPECT_TRUE ((bool) manager.libraryTree.getChild (1)[ids::Selected]);

    // The deep copy lets the mark be removed for the comparison without touching the live node.
    // Apart from that mark, the stored tree must equal the live one.
    auto expected = manager.libraryTree.createCopy();
    expected.getChild (1).removeProperty (ids::Selected, nullptr);
    EXPECT_TRUE (stored.isEquivalentTo (expected));
}

TEST_F (LibraryFile, LoadingDropsNodesOfDeletedPatchFilesOnceAndRewritesTheFile)
{
    writePatchAndNode ("A");
    const auto b = writePatchAndNode ("B");
    writePatchAndNode ("C");
    ASSERT_TRUE (manager.writeToFile());
    b.deleteFile();

    // The live tree still holds three nodes at this point. Loading must replace them, not add to
    // them, and keep A and C in their stored order.
    manager.populateVTFromFile();

    ASSERT_EQ (manager.libraryTree.getNumChildren(), 2);
    EXPECT_EQ (manager.libraryTree.getChild (0)[ids::Name].toString(), "A");
    EXPECT_EQ (manager.libraryTree.getChild (1)[ids::Name].toString(), "C");
    EXPECT_EQ (KV_GzipHandler::getValueTreeFromFile (libraryFile).getNumChildren(), 2);

    const auto written = libraryFile.getLastModificationTime();
    // The pause makes a second write show up as a later modification time; without it, both writes
    // could carry the same one.
    std::this_thread::sleep_for (std::chrono::milliseconds (20));
    manager.populateVTFromFile();

    EXPECT_EQ (manager.libraryTree.getNumChildren(), 2);
    EXPECT_EQ (libraryFile.getLastModificationTime(), written) << "nothing dropped, nothing written";
}

TEST_F (LibraryFile, NodesOfOneNameAreDroppedByTheirOwnFile)
{
    // Both patches are called Twin and differ in folder alone, so a check by name could not tell
    // which node lost its file. The surviving node must be the one whose path is still there.
    const auto first = PatchFixtures::writePatch (scratch.file ("one/Twin.xml"), "Twin");
    const auto second = PatchFixtures::writePatch (scratch.file ("two/Twin.xml"), "Twin");

    for (auto& file : { first, second })
        manager.libraryTree.appendChild (KVJuce_UPB_MDL_Manager::parsePatchMetadata (PatchFile::read (file), file.getFullPathName()), nullptr);

    manager.writeToFile();
    second.deleteFile();
    manager.populateVTFromFile();

    ASSERT_EQ (manager.libraryTree.getNumChildren(), 1);
    EXPECT_EQ (manager.libraryTree.getChild (0)[ids::Path].toString(), first.getFullPathName());
}

struct DamageCase
{
    const char* label;
    std::function<void (const juce::File&)> damage;
};

class DamagedLibraryFile : public LibraryFile, public ::testing::WithParamInterface<DamageCase>
{
};

TEST_P (DamagedLibraryFile, ReadsAsAnEmptyLibraryAndIsLeftAlone)
{
    writePatchAndNode ("A");
    ASSERT_TRUE (manager.writeToFile());
    GetParam().damage (libraryFile);
    // The bytes are taken after the damage, so the comparison at the end shows that loading did
    // not rewrite a file it couldn't use.
    juce::MemoryBlock before;
    libraryFile.loadFileAsData (before);

    manager.populateVTFromFile();

    // The tree held node A before the call, so an unreadable file must empty the live library, not
    // leave the old content standing.
    EXPECT_EQ (manager.libraryTree.getNumChildren(), 0);
    EXPECT_EQ (manager.libraryTree.getNumProperties(), 0);
    juce::MemoryBlock after;
    libraryFile.loadFileAsData (after);
    EXPECT_TRUE (before == after);
}

// The cases fail at different stages: a gzip stream cut in half, bytes that are no stream at all,
// a stream that unpacks to more than the cap, a readable tree with a foreign root type, and XML
// text that was not compressed.
INSTANTIATE_TEST_SUITE_P (
    LibraryFile, DamagedLibraryFile,
    ::testing::Values (
        DamageCase { "Truncated", [] (const juce::File& f)
        {
            juce::MemoryBlock bytes;
            f.loadFileAsData (bytes);
            f.replaceWithData (bytes.getData(), bytes.getSize() / 2);
        } },
        DamageCase { "RandomBytes", [] (const juce::File& f)
        {
            juce::MemoryBlock bytes (5000);
            // The fixed seed gives the same bytes on each run, so a failure can be repeated.
            juce::Random (7).fillBitsRandomly (bytes.getData(), bytes.getSize());
            f.replaceWithData (bytes.getData(), bytes.getSize());
        } },
        DamageCase { "Huge", [] (const juce::File& f)
        {
            juce::MemoryOutputStream out;
            {
                // Zeros compress very well, so the file itself stays small and it is the unpacked
                // size that exceeds the cap. The inner scope matters: the compressor writes its
                // remaining data when it is destroyed, and out must be complete before it goes to
                // the file.
                juce::GZIPCompressorOutputStream zip (out, 1);
                const juce::MemoryBlock zeros (1 << 20, true);

                // One chunk more than the cap allows; written by the chunk, as byte-wise is slow.
                for (size_t written = 0; written <= KV_GzipHandler::maxTreeBytes; written += zeros.getSize())
                    zip.write (zeros.getData(), zeros.getSize());
            }
            f.replaceWithData (out.getData(), out.getDataSize());
        } },
        DamageCase { "WrongRoot", [] (const juce::File& f)
        {
            // Written by the handler itself, so unpacking and parsing succeed and the root's type
            // is what has to be refused.
            KV_GzipHandler::writeValueTreeToFile (juce::ValueTree ("props", {}, { juce::ValueTree ("Patch") }), f);
        } },
        DamageCase { "PlainXml", [] (const juce::File& f) { f.replaceWithText ("<MD_LIB/>"); } }),
    [] (const auto& info) { return std::string (info.param.label); });

TEST_F (LibraryFile, MissingFileGivesAnEmptyLibrary)
{
    writePatchAndNode ("A");
    manager.populateVTFromFile();

    // The patch file of A exists, but with no library file there is nothing to load, and loading
    // must not create one.
    EXPECT_EQ (manager.libraryTree.getNumChildren(), 0);
    EXPECT_FALSE (libraryFile.exists());
}
