/*
 * Drives the real browse page with clicks, keys and menu choices, then checks both what it shows
 * and what it stored. List selections and the program change view are kept in guiProperties, while
 * the AND/OR modes, the sort choice and the program change slots belong to the patch manager, so a
 * rebuilt page can pick them up. Some updates arrive only when messages are pumped, hence the
 * waits between an action and its check.
 */
#include "browser/library/PatchListboxRowComponent.h"
#include "patches/KVJuce_UPB_StateTrees.h"
#include "tests/browser/library/BrowsePageStage.h"
#include "tests/processor/ProcessorScratch.h"

#include <gtest/gtest.h>

using namespace BrowserTesting;

namespace
{
namespace states = KVJuce_UPB_StateTrees;

// The page is null until a test builds one, and both helpers dereference it.
class BrowsePageState : public BrowsePageStage, public ::testing::Test
{
protected:
    // Reads the ticks from the menu object itself, so the menu need not be open on screen.
    juce::StringArray tickedSortItems()
    {
        juce::StringArray ticked;
        for (juce::PopupMenu::MenuItemIterator items (page->getSortMenu()); items.next();)
            if (items.getItem().isTicked)
                ticked.add (items.getItem().text);
        return ticked;
    }

    // Keeps the order in which the list shows its rows. patchSet() sorts the names and so cannot
    // reveal a wrong sort order.
    juce::String firstPatchRows (int count)
    {
        juce::StringArray names;
        for (int i = 0; i < count; ++i)
            names.add (patches().rowText (i));
        return names.joinIntoString (", ");
    }
};
} // namespace

TEST_F(BrowsePageState, ColumnsFillTheWidthAndTheProgramChangeColumnTakesASixth)
{
    build ({ 0, 0, 2000, 500 });
    const auto widths = [this] {
        juce::Array<int> found;
        for (auto* list : std::initializer_list<juce::Component*> { &collections(), &categories(), &types(), &timbres(),
                                                                     &patches(), &page->getProgramChangeList() })
        {
            // EXPECT rather than ASSERT, because a fatal assertion returns without a value and
            // this lambda returns an array.
            EXPECT_EQ (list->getY(), 50);
            EXPECT_EQ (list->getHeight(), 450);
            found.add (list->getWidth());
        }
        return found;
    };
    // Four columns of 370 end at 1480, where the patch header starts, and the patch list's 520
    // fill the rest of the 2000. The program change list has a width of 400 even while its view is
    // off.
    EXPECT_EQ (widths(), (juce::Array<int> { 370, 370, 370, 370, 520, 400 }));
    EXPECT_EQ (patches().getRight(), 2000);
    EXPECT_TRUE (page->getClearProgramChangesButton().getBounds().isEmpty());
    EXPECT_EQ (page->getPatchHeader().getBounds(), juce::Rectangle<int> (1480, 0, 520, 50));

    page->setProgramChangeView (true);
    // Five sixths of 2000 is about 1666, and the same proportions of that give 308 four times and
    // 433; the last sixth gives 333. Rounding down makes the sum 1998, two pixels short of the
    // page.
    EXPECT_EQ (widths(), (juce::Array<int> { 308, 308, 308, 308, 433, 333 }));
    EXPECT_EQ (page->getProgramChangeList().getRight(), 1998);
    EXPECT_FALSE (page->getClearProgramChangesButton().getBounds().isEmpty());
    EXPECT_TRUE (static_cast<bool> ((*guiProperties)["showProgChange"]));
    EXPECT_TRUE (patches().programChangeMode);

    // The separator's white line runs down the timbres list's right edge, over its rows.
    const auto image = page->createComponentSnapshot (page->getLocalBounds());

    // Each title keeps clear of its AND/OR badge: nothing is drawn in the strip before the badge.
    for (auto* badge : { &page->getTypesAndOrButton(), &page->getTimbresAndOrButton() })
    {
        // The pixel just left of the badge is the background sample; five columns over the whole
        // 50-pixel header must match it.
        const auto ground = image.getPixelAt (badge->getX() - 1, 1);
        for (int x = badge->getX() - 5; x < badge->getX(); ++x)
            for (int y = 0; y < 50; ++y)
                ASSERT_EQ (image.getPixelAt (x, y), ground) << badge->getButtonText() << " badge at " << x << ", " << y;
        EXPECT_LE (badge->getRight(), (badge == &page->getTypesAndOrButton() ? types() : timbres()).getRight());
    }
    const int lineX = timbres().getRight() - 2;
    for (int y : { 60, 200, 480 })
    {
        EXPECT_EQ (image.getPixelAt (lineX, y).toDisplayString (false), "FFFFFF") << y;
        // Without this check a white fill across the list would pass for the line.
        EXPECT_NE (image.getPixelAt (lineX - 6, y).toDisplayString (false), "FFFFFF") << y;
    }
}

TEST_F(BrowsePageState, ARebuiltPageRestoresSelectionsSearchAndProgramChangeView)
{
    build();
    clickTag (collections(), "Init");
    clickTag (collections(), "Pads", true);
    clickTag (types(), "Bass");
    clickTag (types(), "Lead", true);
    // The stored values are row numbers: Init and Pads are rows 1 and 3 of their list, Bass and
    // Lead rows 1 and 2 of theirs.
    ASSERT_EQ ((*guiProperties)["colLBState"], juce::var (juce::Array<juce::var> { 1, 3 }));
    ASSERT_EQ ((*guiProperties)["typLBState"], juce::var (juce::Array<juce::var> { 1, 2 }));
    typeSearch ("warm");
    page->setProgramChangeView (true);

    // build() would pump messages for 30 ms, but the checks below need the page as its constructor
    // leaves it.
    page.reset();
    page = std::make_unique<KVJuce_UPB_PatchLibrary> (directories, *manager, guiProperties, alertHost.manager);
    window.place (*page, { 0, 0, 1180, 600 });
    // The collection list keeps only the last stored row when restored exclusively; the types
    // keep theirs although restoring the collection refilled their list first.
    EXPECT_EQ (selectedTexts (collections().listTree), "Pads");
    EXPECT_EQ (selectedTexts (types().listTree), "Bass, Lead");
    EXPECT_EQ (page->getPatchHeader().searchField.getText(), "warm");
    EXPECT_EQ (patchSet(), "PADDED, Warm Pad");
    EXPECT_TRUE (page->isProgramChangeViewShown());
    EXPECT_TRUE (patches().programChangeMode);

    // The restored search text narrows the rows only once messages run: PADDED passes the
    // collection and type filters, but does not contain "warm".
    Pump::forMilliseconds (30);
    EXPECT_EQ (patchSet(), "Warm Pad");
}

TEST_F(BrowsePageState, AndOrClickWithNoTypeChosenSelectsAllOnlyAndStoresTheMode)
{
    build();
    auto& button = page->getTypesAndOrButton();
    EXPECT_EQ (button.getButtonText(), "OR");
    clickButton (button);
    EXPECT_EQ (selectedTexts (types().listTree), "ALL");
    EXPECT_EQ (manager->andOrStates["typeAndFilterState"].toString(), "and");
    EXPECT_EQ (button.getButtonText(), "AND");
    clickButton (button);
    EXPECT_EQ (button.getButtonText(), "OR");
    EXPECT_EQ (manager->andOrStates["typeAndFilterState"].toString(), "or");
    // The click on the types badge must leave the timbres mode alone, as the two are stored
    // separately.
    EXPECT_EQ (manager->andOrStates["timbreAndFilterState"].toString(), "or");
}

TEST_F(BrowsePageState, SwitchingToAndRecomputesTheSelectedTypes)
{
    build();
    clickTag (types(), "Bass");
    clickTag (types(), "Lead", true);
    // With OR a patch needs just one of the two types, so four match; with AND only Duo Lead,
    // which has both, remains.
    ASSERT_EQ (patchSet(), "Duo Lead, Gap, PADDED, Warm Pad");
    clickButton (page->getTypesAndOrButton());
    EXPECT_EQ (selectedTexts (types().listTree), "Bass, Lead");
    EXPECT_EQ (patchSet(), "Duo Lead");
    clickButton (page->getTypesAndOrButton());
    EXPECT_EQ (patchSet(), "Duo Lead, Gap, PADDED, Warm Pad");
}

TEST_F(BrowsePageState, TheStoredSortChoiceTicksItsItemAndSortsAtConstruction)
{
    // The expected order and tick below rest on the fixture starting with choice 4.
    ASSERT_EQ (static_cast<int> (manager->patchSortState[states::SortId]), 4);
    build();
    EXPECT_EQ (firstPatchRows (2), "Low bass, Gap");
    clickButton (page->getSortButton());
    ASSERT_TRUE (menuOpens());
    EXPECT_EQ (tickedSortItems(), juce::StringArray { "Alpha Patches" });
    juce::PopupMenu::dismissAllActiveMenus();
    Pump::forMilliseconds (20);

    // A missing choice applies no order, ticks nothing and stores 0.
    manager->patchSortState.removeProperty (states::SortId, nullptr);
    build();
    EXPECT_EQ (static_cast<int> (manager->patchSortState[states::SortId]), 0);
    // A missing property also converts to 0, so only this line proves that the page wrote the
    // value.
    EXPECT_TRUE (manager->patchSortState.hasProperty (states::SortId));
    EXPECT_TRUE (tickedSortItems().isEmpty());
}

TEST_F(BrowsePageState, FavouritesFromTheMenuStoresThreeAndKeepsTheCurrentPatchSelected)
{
    build();
    library().selectPatch ("Warm Pad", true);
    Pump::forMilliseconds (20);
    clickButton (page->getSortButton());
    // Menu positions count from 0 and stored choices from 1, so position 2 is stored as 3.
    chooseMenuItem (2);
    EXPECT_EQ (static_cast<int> (manager->patchSortState[states::SortId]), 3);
    EXPECT_EQ (patches().rowText (0), "PADDED");
    // Sorting moves rows, so the selection has to follow the patch and not its old row number. The
    // count is asserted first because the next line reads the first selected row.
    ASSERT_EQ (patches().getNumSelectedRows(), 1);
    EXPECT_EQ (patches().rowText (patches().getSelectedRow (0)), "Warm Pad");
}

// The modes and the sort choice live in the properties file, which the processor writes.
TEST_F(BrowsePageState, AndOrModesAndSortChoiceSurviveAProcessorRestart)
{
    // Declared before both processors, so it outlives them.
    ProcessorScratch roots;
    {
        Morvex3AudioProcessor first;
        page = std::make_unique<KVJuce_UPB_PatchLibrary> (directories, *first.getPatchManager(), guiProperties, alertHost.manager);
        window.place (*page, { 0, 0, 1180, 600 });
        Pump::forMilliseconds (20);
        clickButton (page->getTimbresAndOrButton());
        clickButton (page->getSortButton());
        chooseMenuItem (1);
        // The page refers to the first processor's patch manager and must go before that processor
        // does at the end of this block.
        page.reset();
    }
    // The first processor is already destroyed here, so the modes can reach this one only through
    // what was stored.
    Morvex3AudioProcessor second;
    page = std::make_unique<KVJuce_UPB_PatchLibrary> (directories, *second.getPatchManager(), guiProperties, alertHost.manager);
    window.place (*page, { 0, 0, 1180, 600 });
    Pump::forMilliseconds (20);
    EXPECT_EQ (page->getTimbresAndOrButton().getButtonText(), "AND");
    EXPECT_TRUE (page->getTimbresAndOrButton().getToggleState());
    EXPECT_EQ (page->getTypesAndOrButton().getButtonText(), "OR");
    EXPECT_EQ (page->getSortMenu().currentItemId, 2);
    // The page belongs to the fixture and would otherwise outlive this local processor.
    page.reset();
}

TEST_F(BrowsePageState, DeletingAPatchStoresTheLibraryAndBringsTheSelectionsBack)
{
    build();
    clickTag (collections(), "Leads");
    clickTag (categories(), "Lead");
    ASSERT_EQ (patchSet(), "Duo Lead, Gap");

    clickTag (patches(), "Gap");
    rightClick (patches(), patches().findRow ("Gap"));
    chooseMenuItem (0);
    Pump::forMilliseconds (20);

    EXPECT_EQ (selectedTexts (collections().listTree), "Leads");
    EXPECT_EQ (selectedTexts (categories().listTree), "Lead");
    EXPECT_EQ (patchSet(), "Duo Lead");
    // What the library file now holds is what was read back.
    KVJuce_UPB_MDL_Manager reread (nullptr, libraryFile);
    ASSERT_TRUE (reread.populateVTFromFile());
    EXPECT_EQ (reread.libraryTree.getNumChildren(), 6); // "Loose" has no file, "Gap" went
    EXPECT_FALSE (reread.libraryTree.getChildWithProperty ("name", "Gap").isValid());
}

TEST_F(BrowsePageState, ClearAllAsksAndClearsEverySlotOnlyOnClear)
{
    build();
    page->setProgramChangeView (true);
    auto& slots = manager->progChangeSlots;
    // The first, a middle and the last slot, so that a clearing loop that stops short at either
    // end is noticed.
    for (int i : { 0, 64, 127 })
    {
        slots.getChild (i).setProperty (states::AssignedPatch, "Gap", nullptr);
        slots.getChild (i).setProperty (states::SlotPath, "/x/Gap.xml", nullptr);
    }
    clickButton (page->getClearProgramChangesButton());
    ASSERT_NE (lastAlert(), nullptr);
    EXPECT_EQ (lastAlert()->title, "WARNING");
    EXPECT_EQ (lastAlert()->message, "Clear all Program Change assignments?\nThis action cannot be undone.");
    // Button 1 declines and the assignment must survive; button 0, pressed on the second alert,
    // confirms.
    answer (1);
    EXPECT_EQ (slots.getChild (64)[states::AssignedPatch].toString(), "Gap");

    clickButton (page->getClearProgramChangesButton());
    answer (0);
    ASSERT_EQ (slots.getNumChildren(), 128);
    for (int i = 0; i < 128; ++i)
    {
        // Clearing resets the values but must keep all 128 slots, each with its own type and in
        // order.
        EXPECT_EQ (slots.getChild (i).getType(), states::slotType (i));
        EXPECT_EQ (slots.getChild (i)[states::AssignedPatch].toString(), "Empty");
        EXPECT_EQ (slots.getChild (i)[states::SlotPath].toString(), "");
    }
}

TEST_F(BrowsePageState, HeartsAndAlphaRanksOfPatchRowsReachTheBrowsersCallbacks)
{
    build();
    // Both callbacks write to one list, so the final comparison checks their order as well as
    // their arguments.
    juce::StringArray heard;
    page->favouriteCallback = [&] (bool isFavourite, juce::ValueTree& row) {
        heard.add (row.getType().toString() + (isFavourite ? " loved" : " unloved"));
    };
    page->alphaCallback = [&] (int alpha, juce::ValueTree& row) { heard.add (row.getType().toString() + " alpha " + juce::String (alpha)); };

    auto* row = dynamic_cast<PatchListboxRowComponent*> (patches().getComponentForRowNumber (patches().findRow ("Gap")));
    // A list has components only for rows near its visible part, so the lookup can give null.
    ASSERT_NE (row, nullptr);
    clickButton (row->heartButton);
    clickButton (row->heartButton);
    auto gap = patches().listTree.getChildWithName ("Gap");
    gap.setProperty ("alpha", 3, nullptr);
    // A removed rank is reported as -1, while the multidrag change that follows must reach neither
    // callback, which is why four entries are expected.
    gap.removeProperty ("alpha", nullptr);
    gap.setProperty ("multidrag", true, nullptr);
    EXPECT_EQ (heard, (juce::StringArray { "Gap loved", "Gap unloved", "Gap alpha 3", "Gap alpha -1" }));
    EXPECT_EQ (selectedTexts (collections().listTree), "ALL");
}
