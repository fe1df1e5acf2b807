/*
 * Checks the tag and collection lists: how rows are filled and sorted, how clicks and keys change
 * the selection, and what the collection menu does. Row 0 is "ALL", which is selected when no
 * single tag is, so tag rows start at 1. The base fixture makes one list in the window, and the
 * derived one adds a collection list whose export and rename callbacks write to string arrays
 * instead of touching files. Selected rows are read both from the list and from its tree, since
 * the two have to agree.
 */
#include "browser/library/KVJuce_UPB_List.h"
#include "tests/browser/support/ListStage.h"
#include "tests/gui/toolkit/BrowserLookRig.h"

#include <gtest/gtest.h>

using namespace BrowserTesting;

namespace
{
const auto command = juce::ModifierKeys::commandModifier;

class TagList : public ListStage, public ::testing::Test
{
protected:
    // The caller owns the list, which is built on the fixture's own objects and so must not
    // outlive the fixture. The key names the entry of the GUI properties that stores its selected
    // rows, and the column keeps lists in one window apart.
    std::unique_ptr<KVJuce_UPB_List> makeList (const juce::String& type, const juce::String& key, int column)
    {
        auto list = std::make_unique<KVJuce_UPB_List> (juce::Identifier (type), guiProperties, juce::Identifier (key),
                                                       *manager, &library(), alertHost.manager);
        list->setMultipleSelectionEnabled (true);
        place (*list, column);
        return list;
    }

    void fill (KVJuce_UPB_List& list, const juce::Array<juce::String>& tags)
    {
        list.setDataList (tags);
        Pump::forMilliseconds (10);
    }

    // Can call makeList here because the ListStage base is complete before this member is
    // initialised.
    std::unique_ptr<KVJuce_UPB_List> types = makeList ("Type_VT", "typLBState", 0);
};

// The collection list as the browse page fills it: the collections, then "Init" on its own.
class CollectionList : public TagList
{
protected:
    CollectionList()
    {
        collections->setDataList ({ "Pads", "Leads" });
        // Added on its own because setDataList skips the name "Init". After the sort the rows are
        // ALL, Init, Leads, Pads, and the tests below count on those numbers.
        collections->setData ("Init");
        collections->sortData (1);
        collections->initListPopup();
        collections->exportCallback = [this] (juce::String name) { exported.add (name); };
        // The new name comes first, so a record reads "new <- old".
        collections->renameCallback = [this] (juce::Identifier newName, juce::Identifier oldName) {
            renamed.add (newName.toString() + " <- " + oldName.toString());
        };
        Pump::forMilliseconds (10);
    }

    void confirmRename()
    {
        auto* alert = lastAlert();
        ASSERT_NE (alert, nullptr);
        // The alert has to be on screen before its button can take a simulated click.
        ASSERT_TRUE (Pump::until ([alert] { return alert->isShowing(); }));
        mouse.click (alert->button1, alert->button1.getLocalBounds().getCentre().toFloat());
        Pump::forMilliseconds (10);
    }

    std::unique_ptr<KVJuce_UPB_List> collections = makeList ("Col_VT", "colLBState", 1);
    juce::StringArray exported, renamed;
};
} // namespace

TEST_F(TagList, AClickOnATagUnderAllLeavesOnlyThatTagSelectedFalsesFirst)
{
    fill (*types, { "Bass", "Lead", "Pad" });
    ASSERT_EQ (selectedTexts (types->listTree), "ALL");

    // Attached after the fill, so it records just the changes made by the click.
    SelectionLog log (types->listTree);
    click (*types, 1);
    EXPECT_EQ (selectedTexts (types->listTree), "Bass");
    EXPECT_EQ (types->getSelectedRowsAsInts(), juce::Array<juce::var> { 1 });
    ASSERT_FALSE (log.changes.isEmpty());
    // An absent entry gives -1, which also fails the comparison below. Deselections such as
    // "ALL=0" must come before "Bass=1", so a listener does not see the old and the new tag
    // selected together.
    const auto firstTrue = log.changes.indexOf ("Bass=1");
    for (int i = 0; i < log.changes.size(); ++i)
        if (log.changes[i].endsWith ("=0"))
            EXPECT_LT (i, firstTrue) << log.changes.joinIntoString (" ");

    click (*types, 0);
    EXPECT_EQ (selectedTexts (types->listTree), "ALL");
}

TEST_F(TagList, CommandClickingAwayTheOnlyTagSelectsAllAgain)
{
    fill (*types, { "Bass", "Lead", "Pad" });
    click (*types, 2);
    ASSERT_EQ (selectedTexts (types->listTree), "Lead");

    click (*types, 2, command);
    // Row 2 was the whole selection, and taking it away falls back to row 0 instead of leaving
    // nothing selected.
    EXPECT_EQ (types->getSelectedRowsAsInts(), juce::Array<juce::var> { 0 });
    EXPECT_EQ (selectedTexts (types->listTree), "ALL");
}

TEST_F(TagList, TheSelectedRowsAreStoredUnderTheListsKey)
{
    fill (*types, { "A", "B", "C", "D", "E", "F" });
    click (*types, 2);
    click (*types, 5, command);
    // Stored as row numbers, not names: with "ALL" at 0, rows 2 and 5 are "B" and "E".
    EXPECT_EQ ((*guiProperties)["typLBState"], juce::var (juce::Array<juce::var> { 2, 5 }));
    EXPECT_EQ (selectedTexts (types->listTree), "B, E");
}

TEST_F(TagList, UpAndDownStopAtTheEnds)
{
    fill (*types, { "Bass", "Lead", "Pad" });
    types->grabKeyboardFocus();
    const struct
    {
        int startRow, key, expectedRow;
    } cases[] = { { 0, juce::KeyPress::upKey, 0 }, { 3, juce::KeyPress::downKey, 3 },
                  { 1, juce::KeyPress::downKey, 2 }, { 2, juce::KeyPress::upKey, 1 } };
    for (const auto& c : cases)
    {
        // Each case sets its own start row, so the cases do not depend on one another. Three tags
        // and "ALL" make 3 the last row.
        click (*types, c.startRow);
        press (*types, juce::KeyPress (c.key));
        EXPECT_EQ (types->getSelectedRowsAsInts(), juce::Array<juce::var> { c.expectedRow }) << c.startRow << " " << c.key;
    }
}

TEST_F(TagList, LeftAndRightMoveTheFocusAlongTheChainAndStopAtItsEnds)
{
    auto middle = makeList ("Cat_VT", "catLBState", 1);
    auto last = makeList ("Timbre_VT", "timLBState", 2);
    // -1 marks the left end of the chain and 1 the right end. The middle list keeps its default
    // and can pass the focus both ways.
    types->focusPosition = -1;
    last->focusPosition = 1;
    for (auto* list : { types.get(), middle.get(), last.get() })
        fill (*list, { "One" });

    types->grabKeyboardFocus();
    press (*types, juce::KeyPress (juce::KeyPress::leftKey));
    EXPECT_TRUE (types->hasKeyboardFocus (true));
    press (*types, juce::KeyPress (juce::KeyPress::rightKey));
    EXPECT_TRUE (middle->hasKeyboardFocus (true));
    press (*types, juce::KeyPress (juce::KeyPress::rightKey));
    EXPECT_TRUE (last->hasKeyboardFocus (true));
    press (*types, juce::KeyPress (juce::KeyPress::rightKey));
    EXPECT_TRUE (last->hasKeyboardFocus (true));
    press (*types, juce::KeyPress (juce::KeyPress::leftKey));
    EXPECT_TRUE (middle->hasKeyboardFocus (true));
}

TEST_F(TagList, FillingSkipsInitAndAnEmptyFillLeavesAllSelected)
{
    fill (*types, {});
    EXPECT_EQ (rowTexts (types->listTree), "ALL");
    EXPECT_EQ (selectedTexts (types->listTree), "ALL");
    EXPECT_EQ (types->getSelectedRowsAsInts(), juce::Array<juce::var> { 0 });

    fill (*types, { "Pad", "Init", "bass" });
    // "bass" comes before "Pad", so the order ignores case, and the "Init" in the fill has left no
    // row.
    EXPECT_EQ (rowTexts (types->listTree), "ALL, bass, Pad");
    types->setData ("Init");
    types->setData ("Pad");
    // setData puts a new name at the end, unsorted, and adds no second row for "Pad", which is
    // already there.
    EXPECT_EQ (rowTexts (types->listTree), "ALL, bass, Pad, Init");
    types->sortData (2);
    // Sort type 2 runs from Z to A, but "ALL" stays on top.
    EXPECT_EQ (rowTexts (types->listTree), "ALL, Pad, Init, bass");
}

// A tag "ALL" read from a patch file gives the list a second "ALL" row; the sorts must stay in the rows.
TEST_F(TagList, FortyRowsWithASecondAllRowSortUnderBothOrders)
{
    juce::Array<juce::String> tags;
    // 7 and 38 share no factor, so this gives each number from 0 to 37 once in mixed order: 0, 7,
    // 14, 21, 28, 35, 4 and so on. With the inserted "ALL" and the list's own there are 40 rows.
    for (int i = 0; i < 38; ++i)
        tags.add ("Tag " + juce::String ((i * 7) % 38));
    tags.insert (17, "ALL");
    fill (*types, tags);
    ASSERT_EQ (types->getNumRows(), 40);
    for (int sortType : { 2, 1 })
    {
        types->sortData (sortType);
        EXPECT_EQ (types->rowText (0), "ALL");
        EXPECT_EQ (types->rowText (1), "ALL");
        // Numbers inside names compare by value. A comparison by character would put "Tag 9" first
        // in the descending order, not "Tag 37".
        EXPECT_EQ (types->rowText (2), sortType == 1 ? "Tag 0" : "Tag 37");
    }
    auto collections = makeList ("Col_VT", "colLBState", 1);
    tags.add ("Init");
    fill (*collections, tags);
    collections->setData ("Init");
    collections->sortData (1);
    // In a collection list "Init" follows the "ALL" rows, here two of them, and comes before the
    // other names.
    EXPECT_EQ (collections->rowText (2), "Init");
}

TEST_F(CollectionList, ReadsAllThenTheFactoryCollectionsThenTheRestForEverySortType)
{
    for (int sortType : { 1, 2, 3 })
    {
        collections->sortData (sortType);
        EXPECT_EQ (rowTexts (collections->listTree), "ALL, Init, Leads, Pads") << sortType;
        // The collection order is fixed: whichever type is asked for, the list keeps 1 as its sort
        // type.
        EXPECT_EQ (collections->sortType, 1);
    }
}

TEST_F(TagList, RowHeightFollowsTheFontSize)
{
    EXPECT_EQ (types->getRowHeight(), 35);
    BrowserLookRig::ScopedFontSizeMultiplier larger (1.5f);
    types->setData ("Bass");
    Pump::forMilliseconds (10);
    // 35 * 1.5 is 52.5, and the whole-pixel row height is expected to be 52. The multiplier is in
    // force until the end of the test, and adding a tag makes the list take up the new height.
    EXPECT_EQ (types->getRowHeight(), 52);
}

TEST_F(CollectionList, TheMenuOpensOnlyWhenTheLowestSelectedRowIsNotAll)
{
    click (*collections, 0, command);
    ASSERT_EQ (selectedTexts (collections->listTree), "ALL");
    rightClick (*collections, 0);
    EXPECT_FALSE (menuOpens());

    click (*collections, 2, command);
    // The command-click opens the menu by itself; no right-click comes before this check.
    EXPECT_TRUE (menuOpens());
    juce::PopupMenu::dismissAllActiveMenus();
    Pump::forMilliseconds (20);
}

TEST_F(CollectionList, ExportAndRenameActOnTheLowestSelectedRow)
{
    click (*collections, 3);
    // Pads is row 3 and Leads row 2, so the row clicked last is also the lowest here. The rename
    // below right-clicks row 3 to separate the two.
    click (*collections, 2, command); // Leads and Pads, Leads lowest
    chooseMenuItem (0);
    EXPECT_EQ (exported, juce::StringArray { "Leads" });

    rightClick (*collections, 3); // the clicked row is not the lowest
    chooseMenuItem (1);
    auto* alert = lastAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->title, "RENAME COLLECTION");
    EXPECT_EQ (alert->message, "Enter a new name.");
    ASSERT_NE (alert->textField, nullptr);
    EXPECT_EQ (alert->textField->getText(), "Leads");
    confirmRename();
    // Confirming the unchanged text still calls back, with the same name on both sides.
    EXPECT_EQ (renamed, juce::StringArray { "Leads <- Leads" });
}

TEST_F(CollectionList, ARenameTakesTheTypedNameAndABlankFieldRenamesNothing)
{
    const struct
    {
        const char* typed;
        const char* expected;
    } cases[] = { { "  Leads 2 ", "  Leads 2  <- Leads" }, { "   ", "" } };
    for (const auto& c : cases)
    {
        // The callback just records and the row keeps the name "Leads", so the second case starts
        // from the same list as the first.
        renamed.clear();
        click (*collections, 2);
        rightClick (*collections, 2);
        chooseMenuItem (1);
        auto* alert = lastAlert();
        ASSERT_NE (alert, nullptr);
        alert->textField->setText (c.typed, true);
        confirmRename();
        // The typed name is passed on with its outer spaces, while a field holding nothing but
        // spaces calls nothing.
        EXPECT_EQ (renamed.joinIntoString ("|"), c.expected) << c.typed;
    }
}

// Rename acts on the lowest selected row, so that row decides: "Init" lowest keeps it disabled.
TEST_F(CollectionList, RenameIsDisabledWhenInitIsTheRowItWouldRename)
{
    const auto renameEnabled = [this] {
        // Reads the item's state from the menu object, without opening it. A menu with no "Rename"
        // item would give false and fail the one check that expects true.
        for (juce::PopupMenu::MenuItemIterator items (collections->listPopup); items.next();)
            if (items.getItem().text == "Rename")
                return items.getItem().isEnabled;
        return false;
    };

    click (*collections, 1);
    EXPECT_FALSE (renameEnabled());
    click (*collections, 3, command); // Init and Pads, Pads clicked last
    ASSERT_EQ (selectedTexts (collections->listTree), "Init, Pads");
    // The lowest selected row is 1, "Init", although "Pads" was clicked last.
    EXPECT_FALSE (renameEnabled());
    // The command-click has opened the menu, which would otherwise be in the way of the next
    // click.
    juce::PopupMenu::dismissAllActiveMenus();
    Pump::forMilliseconds (20);

    click (*collections, 3);
    // The plain click leaves "Pads" as the single selected row, so there is a collection that may
    // be renamed.
    EXPECT_TRUE (renameEnabled());
    click (*collections, 1, command); // Init added last but lowest
    EXPECT_FALSE (renameEnabled());
}
