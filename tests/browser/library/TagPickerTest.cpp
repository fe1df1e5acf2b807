/*
 * Checks the tag list that the patch browser fills from a library tree: which rows it shows, which
 * may be chosen together, and what remains chosen after a rebuild. The fixture makes pickers on a
 * stage, fills them and sends them clicks and keys. Because the rows come from the library, a
 * picker has to be filled before it is clicked. The chosen state is held twice, in the list box's
 * selection and in the "selected" property of the row tree, so several tests compare both.
 */
#include "browser/library/KVJuce_UPB_EditList.h"
#include "tests/browser/support/ListStage.h"

#include <gtest/gtest.h>

using namespace BrowserTesting;

namespace
{
class TagPicker : public ListStage, public ::testing::Test
{
protected:
    // A multiple choice needs three switches to agree: the picker's own flag, which fill() passes
    // on to setDataList(), the list box's permission to hold several rows, and the setting that
    // lets a plain click add or remove a row.
    std::unique_ptr<KVJuce_UPB_EditList> makePicker (const juce::String& type, bool multiple, int column)
    {
        auto picker = std::make_unique<KVJuce_UPB_EditList> (juce::Identifier (type), *manager, &library());
        picker->multipleChoice = multiple;
        picker->setMultipleSelectionEnabled (multiple);
        picker->setClickingTogglesRowSelection (multiple);
        place (*picker, column);
        return picker;
    }

    // The wait runs the message loop, so asynchronous updates started by the new list are
    // delivered before a test reads the selection.
    void fill (KVJuce_UPB_EditList& picker, const juce::ValueTree& tree, const juce::String& attribute)
    {
        picker.setDataList (tree, attribute, picker.multipleChoice);
        picker.updatePaintedRows();
        Pump::forMilliseconds (10);
    }

    // Turns the list box's selected row numbers into tag names through the tree child at the same
    // index, as the tag's text is that child's type name. With rows 0 to 3 reading "NO TAG, Bass,
    // bass, Lead", selected rows 1 and 3 give "Bass, Lead".
    juce::String listSelection (const KVJuce_UPB_EditList& picker) const
    {
        juce::StringArray texts;
        for (const auto& row : picker.getSelectedRowsAsInts())
            texts.add (picker.pickerTree.getChild (row).getType().toString());
        return texts.joinIntoString (", ");
    }

    // Both pickers use the manager and library of the ListStage base, which is constructed before
    // these members and destroyed after them.
    std::unique_ptr<KVJuce_UPB_EditList> types = makePicker ("Edit_Type_VT", true, 0);
    std::unique_ptr<KVJuce_UPB_EditList> categories = makePicker ("Edit_Cat_VT", false, 1);
};

// Packs distinct tags ten to a patch, in the properties types0 to types9. A count of 11 gives one
// patch with Type 0 to Type 9 and a second with Type 10 in its types0.
juce::ValueTree libraryOfTypes (int count)
{
    juce::ValueTree library ("MD_LIB");
    for (int first = 0; first < count; first += 10)
    {
        juce::ValueTree node ("Patch");
        for (int n = 0; n < 10 && first + n < count; ++n)
            node.setProperty ("types" + juce::String (n), "Type " + juce::String (first + n), nullptr);
        library.appendChild (node, nullptr);
    }
    return library;
}
} // namespace

TEST_F(TagPicker, RowsAreEveryTagOfTheLibraryAfterNoTagWithoutInit)
{
    fill (*types, library().libraryTree, "types");
    const auto rows = rowTexts (types->pickerTree);
    // Tags that differ only in letter case are separate rows, and either of the two may come
    // first.
    EXPECT_TRUE (rows == "NO TAG, Bass, bass, Lead" || rows == "NO TAG, bass, Bass, Lead") << rows;
    EXPECT_EQ (listSelection (*types), "NO TAG");

    auto collections = makePicker ("Edit_Col_VT", false, 2);
    fill (*collections, library().libraryTree, "collection");
    EXPECT_EQ (rowTexts (collections->pickerTree), "NO TAG, Leads, Pads");

    fill (*categories, library().libraryTree, "category");
    EXPECT_EQ (rowTexts (categories->pickerTree), "NO TAG, Bass, Lead, Pad");

    auto timbres = makePicker ("Edit_Timbre_VT", true, 3);
    // Even a library without patches yields the "NO TAG" row, and that row is selected.
    fill (*timbres, juce::ValueTree ("MD_LIB"), "timbres");
    EXPECT_EQ (rowTexts (timbres->pickerTree), "NO TAG");
    EXPECT_EQ (listSelection (*timbres), "NO TAG");
}

TEST_F(TagPicker, AMultipleChoiceTakesTenTagsAndRefusesTheEleventh)
{
    fill (*types, libraryOfTypes (11), "types");
    // Eleven tags and "NO TAG" at row 0 make twelve rows, so the tags occupy rows 1 to 11.
    ASSERT_EQ (types->getNumRows(), 12);
    for (int row = 1; row <= 10; ++row)
        click (*types, row);
    EXPECT_EQ (types->getNumSelectedRows(), 10);
    EXPECT_FALSE (types->isRowSelected (0));

    // The refused click must leave no trace in the list selection, the row tree or the remembered
    // tags.
    click (*types, 11);
    EXPECT_EQ (types->getNumSelectedRows(), 10);
    EXPECT_FALSE (types->isRowSelected (11));
    EXPECT_FALSE (static_cast<bool> (types->pickerTree.getChild (11)["selected"]));
    EXPECT_EQ (selectedTexts (types->pickerTree).upToFirstOccurrenceOf (",", false, false), "Type 0");
    EXPECT_EQ (types->rememberedTags.size(), 10);
    // The name is read from row 11 instead of being written out, so the check holds whether Type
    // 10 is sorted after Type 9 or straight after Type 1.
    EXPECT_FALSE (types->rememberedTags.contains (types->pickerTree.getChild (11).getType().toString()));
}

TEST_F(TagPicker, NoTagClearsTheOthersAndATagDeselectsNoTag)
{
    fill (*types, library().libraryTree, "types");
    click (*types, 1);
    click (*types, 3);
    // Row 1 may be either spelling of bass, so its name is taken from the tree.
    EXPECT_EQ (listSelection (*types), types->pickerTree.getChild (1).getType().toString() + ", Lead");
    EXPECT_FALSE (static_cast<bool> (types->pickerTree.getChild (0)["selected"]));

    click (*types, 0);
    EXPECT_EQ (listSelection (*types), "NO TAG");
    EXPECT_EQ (selectedTexts (types->pickerTree), "NO TAG");
}

TEST_F(TagPicker, TakingAwayTheLastTagGivesNoTag)
{
    fill (*types, library().libraryTree, "types");
    click (*types, 3);
    ASSERT_EQ (listSelection (*types), "Lead");
    click (*types, 3, juce::ModifierKeys::commandModifier);
    EXPECT_EQ (listSelection (*types), "NO TAG");
    EXPECT_EQ (selectedTexts (types->pickerTree), "NO TAG");

    // A plain click toggles in a multiple choice: nothing is chosen until the picker's next update.
    click (*types, 3);
    // The mouse is driven directly and no messages are pumped here, so the two checks see the
    // empty state before the update.
    keys.change ({});
    mouse.click (*types, rowPoint (*types, 3));
    EXPECT_EQ (types->getNumSelectedRows(), 0);
    EXPECT_EQ (selectedTexts (types->pickerTree), "");
    // The call only posts a message; the wait below delivers it, and "NO TAG" becomes chosen
    // again.
    types->triggerAsyncUpdate();
    Pump::forMilliseconds (10);
    EXPECT_EQ (listSelection (*types), "NO TAG");
}

TEST_F(TagPicker, ARebuildKeepsTheChosenTagsThatStillExist)
{
    fill (*types, library().libraryTree, "types");
    click (*types, 3); // Lead
    const auto bassRow = types->pickerTree.indexOf (types->pickerTree.getChildWithName ("Bass"));
    click (*types, bassRow);
    ASSERT_EQ (types->getNumSelectedRows(), 2);

    // A deep copy, so taking Lead out leaves the stage's own library intact for the last refill.
    auto fewer = library().libraryTree.createCopy();
    // Each node is a handle that shares its data with the tree, so removing a property through it
    // changes "fewer" itself.
    for (auto node : fewer)
        for (auto* slot : { "types0", "types1", "types2" })
            if (node[slot].toString() == "Lead")
                node.removeProperty (slot, nullptr);
    fill (*types, fewer, "types");
    EXPECT_EQ (listSelection (*types), "Bass");

    // Lead is a row again but stays unchosen, because the rebuild without it dropped it from the
    // choice.
    fill (*types, library().libraryTree, "types");
    EXPECT_EQ (listSelection (*types), "Bass");
}

TEST_F(TagPicker, UpAndDownTurnAMultipleSelectionIntoOneRow)
{
    fill (*types, library().libraryTree, "types");
    click (*types, 1);
    click (*types, 2);
    types->grabKeyboardFocus();
    press (*types, juce::KeyPress (juce::KeyPress::downKey));
    // From rows 1 and 2 the down key leaves only row 3. That is the last of the four rows, so a
    // second press stays there.
    EXPECT_EQ (types->getSelectedRowsAsInts(), juce::Array<juce::var> { 3 });
    press (*types, juce::KeyPress (juce::KeyPress::downKey));
    EXPECT_EQ (types->getSelectedRowsAsInts(), juce::Array<juce::var> { 3 });
    click (*types, 1);
    ASSERT_EQ (types->getNumSelectedRows(), 2);
    // With rows 1 and 3 selected, the up key leaves only row 0, the one above row 1.
    press (*types, juce::KeyPress (juce::KeyPress::upKey));
    EXPECT_EQ (types->getSelectedRowsAsInts(), juce::Array<juce::var> { 0 });
}

TEST_F(TagPicker, SetToNoTagSelectsNoTagAlone)
{
    fill (*types, library().libraryTree, "types");
    click (*types, 1);
    click (*types, 3);
    types->setToNoTag();
    Pump::forMilliseconds (10);
    EXPECT_EQ (listSelection (*types), "NO TAG");
    EXPECT_TRUE (static_cast<bool> (types->pickerTree.getChild (0)["selected"]));
}
