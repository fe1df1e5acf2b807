/*
 * Tests the page that edits the browser's list of patch folders, by clicking its rows and buttons
 * and answering the folder chooser. The page and the tests work on the manager's own array, so a
 * click shows in the array and a change made by a test shows on the page. Position matters
 * throughout: index 0 is the factory folder, index 1 the user folder, and extra folders follow.
 * The two fixed rows can be emptied, replaced or reset but keep their place, while extra rows come
 * and go.
 */
#include "browser/shell/KVJuce_UPB_AddCollectionMenu.h"
#include "browser/shell/KVJuce_UPB_Saving.h"
#include "gui/toolkit/UPB_StyleSheet.h"
#include "tests/browser/shell/PageStage.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace BrowserTesting;

namespace
{
const juce::String folderWarning { "WARNING / This directory already exists in the list or as a subfolder in a existing "
                                   "directory\nCannot add it to the Directory list again." };

class DirectoriesPage : public PageStage, public ::testing::Test
{
protected:
    // The extra folder joins the list before setOpened(), so the page takes three folders as its
    // starting state when asked later whether anything changed.
    DirectoriesPage()
    {
        for (const auto& folder : { factoryFolder, extraFolder })
            folder.createDirectory();
        folders().add (extraFolder);
        page.setOpened();
        window.place (page, { 0, 0, 1200, 700 });
        alertHost.toFront (false);
        Pump::forMilliseconds (10);
    }

    // A reference to the live array, so tests can both check and alter what the page shows.
    juce::Array<juce::File>& folders() { return manager->patchDirectories; }
    AddCollectionListBox& list() { return page.getList(); }

    juce::StringArray paths()
    {
        juce::StringArray texts;
        for (const auto& folder : folders())
            texts.add (folder.getFullPathName());
        return texts;
    }

    // The add button with the chooser answered.
    void add (const juce::File& chosen)
    {
        clickCentre (page.addButton);
        ASSERT_FALSE (platform.requests.empty());
        EXPECT_EQ (platform.requests.back().title, "Select a directory to add to the browser");
        EXPECT_TRUE (platform.requests.back().start.isDirectory()) << "a fresh account has no desktop folder";
        platform.finishChooser (chosen);
        Pump::forMilliseconds (10);
    }

    // A negative row clears the selection. The selection matters because it decides whether a
    // chosen folder replaces a row or is appended.
    void selectRow (int row)
    {
        if (row < 0)
            list().deselectAllRows();
        else
            click (list(), row);
    }

    juce::File extraFolder = scratch.file ("Extra");
    KVJuce_UPB_AddCollectionMenu page { manager->patchDirectories, manager->defaultPatchDirectories, guiProperties,
                                        *manager, alertHost.manager };
};
} // namespace

// The cases build on each other, since the list is not restored between them; each compares with a
// copy taken just before it. A letter-case variant of the extra folder is ignored quietly while
// that same row is selected, but counts as a repeat when no row is. A new folder replaces the user
// row if that is selected, and with an extra row selected it is added at the end.
TEST_F(DirectoriesPage, AddingAFolderRespectsTheListedOnes)
{
    const struct
    {
        const char* what;
        int selectedRow;
        juce::File chosen;
        bool warns;
        int changedRow; // -1: the list stays as it was
    } cases[] {
        { "inside the factory folder, extra row selected", 2, factoryFolder.getChildFile ("Sub"), true, -1 },
        { "a letter-case variant, extra row selected", 2, juce::File (extraFolder.getFullPathName().toUpperCase()), false, -1 },
        { "a letter-case variant, no row selected", -1, juce::File (extraFolder.getFullPathName().toUpperCase()), true, -1 },
        { "a new folder, user row selected", 1, scratch.file ("Mine"), false, 1 },
        { "a new folder, extra row selected", 2, scratch.file ("More"), false, 3 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto before = paths();
        selectRow (c.selectedRow);
        add (c.chosen);

        EXPECT_EQ (alertText(), c.warns ? folderWarning : juce::String ("none"));
        closeAlerts();
        auto expected = before;
        // In the last case the index is 3 in a list of three, and set() appends when the index is
        // past the end, so one line covers both replacing and adding.
        if (c.changedRow >= 0)
            expected.set (c.changedRow, c.chosen.getFullPathName());
        EXPECT_EQ (paths(), expected);
    }

    EXPECT_EQ (list().rowText (1, list().isRowSelected (1)), "User Directory       |  " + scratch.file ("Mine").getFullPathName());
    click (list(), 1);
    EXPECT_EQ (list().rowText (1, list().isRowSelected (1)),
               "User Directory       |  " + scratch.file ("Mine").getFullPathName() + "   [EDIT]");
    EXPECT_EQ (list().rowText (2, false), "Extra Directory 1   |  " + extraFolder.getFullPathName());

    platform.requests.clear();
    clickCentre (page.addButton);
    // An empty file is how a cancelled chooser answers. The four folders are factory, user, extra
    // and the added "More".
    platform.finishChooser ({});
    EXPECT_EQ (folders().size(), 4) << "a cancelled chooser changes nothing";
}

// Removing a fixed row leaves an empty entry behind, so the user folder stays at index 1 and the
// extra folder at index 2. Removing that extra row really shortens the list, from three to two.
TEST_F(DirectoriesPage, RemoveEmptiesTheFixedRowsAndDropsExtraOnes)
{
    const auto userPath = userFolder.getFullPathName();

    clickCentre (page.removeButton);
    EXPECT_EQ (folders().size(), 3) << "nothing selected, nothing removed";

    click (list(), 0);
    clickCentre (page.removeButton);
    ASSERT_EQ (folders().size(), 3);
    EXPECT_EQ (folders()[0], juce::File());
    EXPECT_EQ (list().rowText (0, false), "Factory Directory   |  ");
    EXPECT_EQ (folders()[1].getFullPathName(), userPath);

    click (list(), 2);
    clickCentre (page.removeButton);
    EXPECT_EQ (folders().size(), 2);
}

TEST_F(DirectoriesPage, ResetRestoresTheFixedRowsAndKeepsTheExtras)
{
    // Both fixed rows are moved off their defaults, one blank and one elsewhere, so the reset has
    // something to restore in each.
    folders().set (0, juce::File());
    folders().set (1, scratch.file ("Elsewhere"));

    clickCentre (page.resetButton);
    EXPECT_EQ (alertText(), "WARNING / This will reset the Factory and User Directory back to their default "
                            "locations.\nDo you want to continue?");
    answerAlert (1);
    EXPECT_EQ (folders()[0], juce::File()) << "No changes nothing";

    clickCentre (page.resetButton);
    answerAlert (0);
    EXPECT_EQ (paths(), (juce::StringArray { factoryFolder.getFullPathName(), userFolder.getFullPathName(),
                                             extraFolder.getFullPathName() }));
}

TEST_F(DirectoriesPage, RowsAreTwiceTheListRowHeight)
{
    EXPECT_EQ (list().getRowHeight(), 70);
    const auto saved = UPB_StyleSheet::fontSizeMultiplier;
    // A tiny multiplier shows the rounding: 70 scaled by 0.02 is 1.4, and the row comes out 1
    // high. The value is static, so it is put back at the end to keep later tests unaffected.
    UPB_StyleSheet::fontSizeMultiplier = 0.02f;
    list().triggerAsyncUpdate();
    Pump::forMilliseconds (10);
    EXPECT_EQ (list().getRowHeight(), 1);
    UPB_StyleSheet::fontSizeMultiplier = saved;
}

TEST_F(DirectoriesPage, TheRowMenuCountsPatchFilesAndShowsFolders)
{
    for (const auto* name : { "a.xml", "b.xml", "sub/c.xml", "notes.txt" })
        extraFolder.getChildFile (name).create();
    // A name that is not UTF-8 (the framework's own listing writes past its buffer on this one).
    const auto odd = extraFolder.getFullPathName().toStdString() + "/\xc1\xbf\xc1\xbf\xc1\xbf\xc1\xbf\xc1\xbf\xc1\xbf.xml";
    // Opened through the C library so the raw bytes reach the file system as they are; closing it
    // at once leaves an empty file.
    std::fclose (std::fopen (odd.c_str(), "w"));

    rightClick (list(), 2);
    ASSERT_TRUE (menuOpens());
    ASSERT_EQ (menuWindows().front()->getNumChildComponents(), 3) << "Remove, Show Folder, No. of Files";
    // Index 2 is the file count. Four files match: a.xml, b.xml, c.xml in the subfolder and the
    // oddly named one; notes.txt does not count.
    chooseMenuItem (2);
    EXPECT_EQ (alertText(), "Compatible Files Found / 4");
    closeAlerts();

    rightClick (list(), 0);
    ASSERT_TRUE (menuOpens());
    EXPECT_EQ (menuWindows().front()->getNumChildComponents(), 2) << "the factory row cannot be removed";
    // Without "Remove" the items move up, so index 0 is "Show Folder" on this row.
    chooseMenuItem (0);
    ASSERT_EQ (platform.revealed.size(), 1u);
    EXPECT_EQ (platform.revealed[0], factoryFolder);

    folders().set (0, scratch.file ("Gone"));
    rightClick (list(), 0);
    chooseMenuItem (0);
    EXPECT_EQ (platform.revealed.size(), 1u) << "a missing folder is not shown";
}

// The question is answered by comparing the list with the one at opening, not by noting that an
// edit took place. The added folder lands on row 3, and removing it brings back the three folders
// the page opened with.
TEST_F(DirectoriesPage, ClosingAfterAnAddAndARemoveNeedsNoRescan)
{
    add (scratch.file ("Temporary"));
    EXPECT_TRUE (page.directoriesChangedSinceOpened());
    click (list(), 3);
    clickCentre (page.removeButton);
    EXPECT_FALSE (page.directoriesChangedSinceOpened());
}

// The button hands over to the save page through savingPanel. Both pages share guiProperties,
// where the chosen folder ends up as "lastDirectorySaved".
TEST_F(DirectoriesPage, TheSaveLocationButtonOpensTheSavePagesChooser)
{
    KVJuce_UPB_Saving savePage (folders(), guiProperties, *manager, alertHost.manager);
    page.savingPanel = &savePage;
    EXPECT_EQ (page.saveLocationLabel.getText(), "Save Location: " + userFolder.getFullPathName());

    clickCentre (page.saveLocationButton);
    ASSERT_EQ (platform.requests.size(), 1u);
    EXPECT_EQ (platform.requests[0].title, "Select a directory to save your patch...");
    platform.finishChooser (extraFolder);
    EXPECT_EQ ((*guiProperties)["lastDirectorySaved"].toString(), extraFolder.getFullPathName());
}
