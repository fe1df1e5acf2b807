/*
 * Checks how the patch browser's saved settings are read back: stored subtrees are used as they
 * are, and missing ones are replaced by defaults. Each test gets a properties tree from a file
 * that is missing, valid or unreadable, then asks for subtrees by type. expectDefaults holds the
 * expected default contents for each type, and writeProperties produces the valid file. An invalid
 * tree from a failed read is a normal input to the lookup, so callers need not test for it first.
 */
#include "patches/KVJuce_UPB_StateTrees.h"

#include "patches/KV_GzipHandler.h"
#include "patches/PatchIdentifiers.h"
#include "tests/patches/ScratchFolder.h"

#include <gtest/gtest.h>

namespace st = KVJuce_UPB_StateTrees;

namespace
{
const juce::Identifier allStateTrees[] { st::AndOrStates, st::QsConfimationState, st::ProgChangeOverwriteState,
                                         st::PatchSortState, st::ProgChangeSlots };

// The final branch covers the two types that hold a single flag, which defaults to true. An
// invalid tree also lands there and fails, because its missing property reads as false.
void expectDefaults (const juce::ValueTree& tree)
{
    if (tree.hasType (st::AndOrStates))
    {
        EXPECT_EQ (tree[st::TypeAndFilterState].toString(), "or");
        EXPECT_EQ (tree[st::TimbreAndFilterState].toString(), "or");
    }
    else if (tree.hasType (st::PatchSortState))
    {
        EXPECT_EQ ((int) tree[st::SortId], 4);
    }
    else if (tree.hasType (st::ProgChangeSlots))
    {
        // Slot types count from one while children count from zero: child 0 is "Slot1" and child
        // 127 is "Slot128".
        ASSERT_EQ (tree.getNumChildren(), 128);
        for (int n = 0; n < 128; ++n)
        {
            const auto slot = tree.getChild (n);
            EXPECT_EQ (slot.getType().toString(), "Slot" + juce::String (n + 1));
            EXPECT_EQ (slot[st::AssignedPatch].toString(), "Empty");
            // A missing property also reads as an empty string, so its presence has to be checked
            // separately.
            EXPECT_TRUE (slot.hasProperty (st::SlotPath));
            EXPECT_EQ (slot[st::SlotPath].toString(), "");
        }
    }
    else
    {
        EXPECT_TRUE ((bool) tree[st::State]);
    }
}

// The browser tree is written as a child of a root node, the shape the reader expects. Appending
// gives it a parent, and a ValueTree can have only one, so a tree passed here must not already
// belong to another.
juce::File writeProperties (const ScratchFolder& scratch, const juce::ValueTree& browserProperties)
{
    juce::ValueTree props ("props");
    props.appendChild (browserProperties, nullptr);
    const auto file = scratch.file ("props.kelvane");
    EXPECT_TRUE (KV_GzipHandler::writeValueTreeToFile (props, file));
    return file;
}

TEST (BrowserStateTrees, WithoutAPropertiesFileEveryTreeHasItsDefaults)
{
    ScratchFolder scratch;
    const auto stored = st::readBrowserProperties (scratch.file ("missing.kelvane"));
    EXPECT_FALSE (stored.isValid());

    for (const auto& type : allStateTrees)
    {
        const auto tree = st::storedOrDefault (stored, type);
        EXPECT_TRUE (tree.hasType (type));
        expectDefaults (tree);
    }
}

TEST (BrowserStateTrees, AStoredTreeIsUsedAsStoredAndAMissingOneDefaults)
{
    ScratchFolder scratch;
    juce::ValueTree browser (Constants::PatchIdentifiers::BrowserProperties);
    juce::ValueTree sort (st::PatchSortState);
    sort.setProperty (st::SortId, 2, nullptr);
    browser.appendChild (sort, nullptr);
    juce::ValueTree slots (st::ProgChangeSlots);
    // Ten slots instead of 128 show that a stored tree is not padded out to the default count.
    for (int n = 0; n < 10; ++n)
        slots.appendChild (juce::ValueTree (st::slotType (n)).setProperty (st::AssignedPatch, "P" + juce::String (n), nullptr), nullptr);
    browser.appendChild (slots, nullptr);

    const auto stored = st::readBrowserProperties (writeProperties (scratch, browser));
    ASSERT_TRUE (stored.isValid());

    EXPECT_EQ ((int) st::storedOrDefault (stored, st::PatchSortState)[st::SortId], 2);
    // The file holds no such subtree, so this one comes from the defaults although the file itself
    // was readable.
    expectDefaults (st::storedOrDefault (stored, st::AndOrStates));
    const auto readSlots = st::storedOrDefault (stored, st::ProgChangeSlots);
    EXPECT_EQ (readSlots.getNumChildren(), 10);
    EXPECT_EQ (readSlots.getChild (9)[st::AssignedPatch].toString(), "P9");

    // A deep copy: editing it leaves the stored tree alone.
    auto copy = st::storedOrDefault (stored, st::PatchSortState);
    copy.setProperty (st::SortId, 3, nullptr);
    EXPECT_EQ ((int) stored.getChildWithName (st::PatchSortState)[st::SortId], 2);
}

TEST (BrowserStateTrees, UnreadablePropertiesFilesGiveDefaults)
{
    ScratchFolder scratch;
    // The two inputs fail at different points: one opens but is no compressed stream, the other is
    // a folder where a file is expected.
    scratch.file ("garbage.kelvane").replaceWithText ("not a compressed tree");
    scratch.file ("folder.kelvane").createDirectory();

    for (const auto& name : { "garbage.kelvane", "folder.kelvane" })
        for (const auto& type : allStateTrees)
            expectDefaults (st::storedOrDefault (st::readBrowserProperties (scratch.file (name)), type));
}
} // namespace
