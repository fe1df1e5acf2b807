/*
 * Drives the save page with library selections, typed text and clicks, then compares its views of
 * one patch: the text fields, the rows picked in the tag columns and the edited metadata tree. The
 * page is built over the fixture's library after the patches are written as files. The library and
 * the GUI state tree outlive the page, so a test can destroy and rebuild it to see what was kept.
 * Helpers and tests pump the message loop so that the page's reactions have arrived before results
 * are read.
 */
#include "browser/shell/KVJuce_UPB_Saving.h"
#include "tests/browser/shell/PageStage.h"

#include <gtest/gtest.h>

using namespace BrowserTesting;

namespace
{
class SavePage : public PageStage, public ::testing::Test
{
protected:
    SavePage()
    {
        // Writing the files also gives the library nodes their paths, so this has to come before a
        // test selects a patch and reads its path.
        writePatchFiles();
        build();
    }

    // Also called by tests that rebuild the page; they reset the old one first. Otherwise
    // make_unique would construct the new page before the assignment destroys the old one, too
    // early to see what that one stores on closing.
    void build()
    {
        page = std::make_unique<KVJuce_UPB_Saving> (manager->patchDirectories, guiProperties, *manager, alertHost.manager);
        window.place (*page, { 0, 0, 1200, 700 });
        alertHost.toFront (false);
        Pump::forMilliseconds (20);
    }

    void select (const juce::String& name)
    {
        library().selectPatch (name, true);
        Pump::forMilliseconds (20);
    }

    KVJuce_UPB_EditList& picker (int column) { return *page->getTagPickers()[(size_t) column]; }
    TextBar& field (int index) { return *page->getTextBoxes()[(size_t) index]; }
    AddNewComp& addRow (int column) { return *page->getAddTagRows()[(size_t) column]; }
    // A missing property and an empty one both read as "" here, so a test that must tell them
    // apart asks hasProperty instead.
    juce::String ivt (const char* key) { return page->getEditedMetadata()[key].toString(); }

    // A row number serves directly as a child index of the picker's tree, and the child's type
    // name is the tag itself.
    juce::String pickedTags (int column)
    {
        juce::StringArray texts;
        for (const auto& row : picker (column).getSelectedRowsAsInts())
            texts.add (picker (column).pickerTree.getChild (row).getType().toString());
        return texts.joinIntoString (", ");
    }

    // The separator keeps empty fields visible: seven empty fields give six bars.
    juce::String fieldTexts()
    {
        juce::StringArray texts;
        for (auto* box : page->getTextBoxes())
            texts.add (box->getText());
        return texts.joinIntoString ("|");
    }

    // Gives -1 for a tag the column lacks, since the lookup then yields an invalid tree. Row 0 is
    // "NO TAG", so a real tag is found at 1 or above.
    int rowOf (int column, const juce::String& tag)
    {
        auto& tree = picker (column).pickerTree;
        return tree.indexOf (tree.getChildWithName (tag));
    }

    // Belongs to the derived class, so it is destroyed before the manager, window and alert host
    // that it works with in the base.
    std::unique_ptr<KVJuce_UPB_Saving> page;
};

// The first line numbers the tag columns, the second the text fields. Macro labels start at field
// 3, so macro n is field n + 2.
constexpr int collection = 0, category = 1, types = 2, timbres = 3;
constexpr int name = 0, author = 1, macro2 = 4, macro4 = 6;
} // namespace

TEST_F(SavePage, ASelectedPatchFillsTheFieldsThePickersAndTheTree)
{
    select ("Warm Pad");

    EXPECT_EQ (fieldTexts(), "Warm Pad|Ann||Macro 1|Swell|Macro 3|Macro 4");
    EXPECT_EQ (pickedTags (collection), "Pads");
    EXPECT_EQ (pickedTags (category), "Pad");
    EXPECT_EQ (pickedTags (types), "Bass");
    EXPECT_EQ (pickedTags (timbres), "Warm");

    EXPECT_EQ (ivt ("name"), "Warm Pad");
    EXPECT_EQ (ivt ("path"), userFolder.getChildFile ("Warm Pad.xml").getFullPathName());
    EXPECT_EQ (ivt ("author"), "Ann");
    EXPECT_EQ (ivt ("collection"), "Pads");
    EXPECT_EQ (ivt ("category"), "Pad");
    EXPECT_EQ (ivt ("favourite"), "0");
    EXPECT_EQ (ivt ("types0"), "Bass");
    EXPECT_EQ (ivt ("types1"), "");
    EXPECT_EQ (ivt ("timbres0"), "Warm");
    EXPECT_EQ (ivt ("macro_label2"), "Swell");
    // The fixture gives this patch no alpha, and ivt would return "" whether or not the property
    // existed.
    EXPECT_FALSE (page->getEditedMetadata().hasProperty ("alpha"));
}

TEST_F(SavePage, InitEmptiesThePageAndKeepsTheEarlierPathAndMarks)
{
    // Gap comes first because it has an alpha of 2 and a path of its own; Init's node has no alpha
    // and a different path, so values left from Gap can be recognised afterwards.
    select ("Gap");
    ASSERT_EQ (ivt ("alpha"), "2");
    select ("Init");

    EXPECT_EQ (fieldTexts(), "||||||");
    for (int column = 0; column < 4; ++column)
        EXPECT_EQ (pickedTags (column), "NO TAG") << column;
    EXPECT_EQ (ivt ("collection"), "Init");
    EXPECT_EQ (ivt ("category"), "");
    EXPECT_EQ (ivt ("name"), "");
    EXPECT_EQ (ivt ("macro_label1"), "");
    EXPECT_EQ (ivt ("types0"), "");
    EXPECT_EQ (ivt ("path"), userFolder.getChildFile ("Gap.xml").getFullPathName());
    EXPECT_EQ (ivt ("favourite"), "0");
    EXPECT_EQ (ivt ("alpha"), "2");

    // This patch also has the collection "Init", yet its name appears in the field: that
    // collection alone does not empty the page. The picker shows "NO TAG" while the metadata keeps
    // "Init".
    select ("Odd Init");
    EXPECT_EQ (pickedTags (collection), "NO TAG");
    EXPECT_EQ (ivt ("collection"), "Init");
    EXPECT_EQ (field (name).getText(), "Odd Init");
}

TEST_F(SavePage, AMarkOnTheSelectedPatchKeepsWhatWasTyped)
{
    select ("Warm Pad");
    field (name).setText ("Edited", true);
    Pump::forMilliseconds (10);

    // Changes the selected node itself. A page that refilled its fields on this change would put
    // "Warm Pad" back over the typed name.
    node ("Warm Pad").setProperty ("favourite", 1, nullptr);
    Pump::forMilliseconds (10);

    EXPECT_EQ (field (name).getText(), "Edited");
    EXPECT_EQ (ivt ("name"), "Edited");
}

TEST_F(SavePage, ClickedTagsFillTheSlotsInRowOrderAndNoTagStoresTheDefaults)
{
    select ("Warm Pad");
    ASSERT_EQ (picker (types).getNumRows(), 4);
    click (picker (types), 1); // unselects Bass, the patch's tag
    // The click order differs from the row order on purpose. Slots filled in click order would
    // hold rows 3, 1, 2; the check below expects rows 1, 2, 3.
    for (const int row : { 3, 1, 2 })
        click (picker (types), row);

    juce::StringArray rowOrder;
    for (int row = 1; row <= 3; ++row)
        rowOrder.add (picker (types).pickerTree.getChild (row).getType().toString());
    EXPECT_EQ (ivt ("types0") + "," + ivt ("types1") + "," + ivt ("types2"), rowOrder.joinIntoString (","));
    // Three tags take slots 0 to 2, so the remaining slots up to 9 must read as empty.
    for (int n = 3; n < 10; ++n)
        EXPECT_EQ (ivt (("types" + juce::String (n)).toRawUTF8()), "") << n;

    // Row 0 is "NO TAG" in both columns but stores different defaults: "Init" for the collection,
    // an empty text for the category.
    click (picker (collection), 0);
    click (picker (category), 0);
    EXPECT_EQ (ivt ("collection"), "Init");
    EXPECT_EQ (ivt ("category"), "");

    click (picker (collection), rowOf (collection, "Leads"));
    EXPECT_EQ (ivt ("collection"), "Leads");
}

TEST_F(SavePage, AddedTagsAreCheckedAddedSelectedAndTheFieldEmptied)
{
    // Blank text, a comma and the word "ALL" raise the warning. "Lead" already exists, so it is
    // neither refused nor added and stays in the field. " Bass " is added with its blanks, as a
    // tag distinct from "Bass".
    const struct
    {
        juce::String text;
        bool refused, added;
    } cases[] { { "  ", true, false }, { "a,b", true, false }, { "ALL", true, false },
                { "Lead", false, false }, { " Bass ", false, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        auto& row = addRow (category);
        row.textBar.setText (c.text, true);
        const auto rowsBefore = picker (category).getNumRows();
        clickCentre (row.addButton);

        EXPECT_EQ (alertText(), c.refused ? "WARNING / Invalid text, please use valid characters." : "none");
        // The cases share one page, and an alert left open would still be the newest one in the
        // next round.
        closeAlerts();
        EXPECT_EQ (picker (category).getNumRows(), rowsBefore + (c.added ? 1 : 0));
        EXPECT_EQ (row.textBar.getText(), c.added ? "" : c.text);
        if (c.added)
        {
            EXPECT_EQ (pickedTags (category), c.text);
            EXPECT_EQ (ivt ("category"), c.text);
            EXPECT_TRUE (row.textBar.hasKeyboardFocus (true)) << "focus goes back to the field";
        }
    }
}

TEST_F(SavePage, ReturnInAnAddFieldAddsTheTypedTagOnceTheLoopHasRun)
{
    // Keys go to the window's peer, which hands them to the focused component, so focus must be
    // set before typing.
    addRow (timbres).textBar.grabKeyboardFocus();
    type ("Glassy");
    pressKey (juce::KeyPress (juce::KeyPress::returnKey));
    Pump::forMilliseconds (20);

    EXPECT_GE (rowOf (timbres, "Glassy"), 1);
    EXPECT_EQ (pickedTags (timbres), "Glassy");
    EXPECT_EQ (ivt ("timbres0"), "Glassy");
    EXPECT_EQ (addRow (timbres).textBar.getText(), "");
}

TEST_F(SavePage, AutoFillMenusOfferLibraryValuesAndFillOnlyTheirField)
{
    select ("Warm Pad");
    // Reads the items from the menu object itself, without opening it on screen.
    const auto items = [] (AutoFillComponent& fill) {
        juce::StringArray texts;
        for (juce::PopupMenu::MenuItemIterator it (fill.popup); it.next();)
            texts.add (it.getItem().text);
        return texts.joinIntoString (", ");
    };
    const auto fills = page->getAutoFillComponents();
    EXPECT_EQ (items (*fills[0]), "Ann, Ben");
    EXPECT_EQ (items (*fills[2]), "Macro 2, Swell");

    // The patch already put "Swell" in this field. Overwriting it first makes sure that the text
    // found below came from the menu.
    field (macro2).setText ("Typed", true);
    Pump::forMilliseconds (10);
    clickCentre (fills[2]->button);
    // Counts from 0, so 1 picks "Swell" out of "Macro 2, Swell".
    chooseMenuItem (1);
    Pump::forMilliseconds (10);

    EXPECT_EQ (field (macro2).getText(), "Swell");
    EXPECT_EQ (ivt ("macro_label2"), "Swell");
    EXPECT_EQ (ivt ("author"), "Ann");
    EXPECT_EQ (field (author).getText(), "Ann");

    // Warm Pad is the one fixture patch with the label "Swell", so the menu must lose that entry
    // once the patch is gone.
    library().libraryTree.removeChild (node ("Warm Pad"), nullptr);
    juce::ValueTree gone;
    page->nodeRemoved (gone);
    Pump::forMilliseconds (10);
    EXPECT_EQ (items (*fills[2]), "Macro 2");
    EXPECT_EQ (fieldTexts(), "||||||");
}

TEST_F(SavePage, ARebuiltPageBringsBackItsEntriesAndTheTagsTheLibraryStillHas)
{
    library().selectPatch ("NoSuchPatch", false);
    field (name).setText ("My Patch", true);
    field (author).setText ("Cleo", true);
    click (picker (collection), rowOf (collection, "Leads"));
    click (picker (types), rowOf (types, "Lead"));
    addRow (types).textBar.setText ("Fresh", true);
    clickCentre (addRow (types).addButton);
    Pump::forMilliseconds (10);
    ASSERT_EQ (pickedTags (types), "Fresh, Lead") << "adding a tag keeps the tags chosen before";
    // The loop is not pumped between this edit and the page's destruction, so the text must
    // survive without a queued message being handled first.
    field (2).setText ("Typed just before closing", true);

    page = nullptr;
    build();

    EXPECT_EQ (field (name).getText(), "My Patch");
    EXPECT_EQ (field (author).getText(), "Cleo");
    EXPECT_EQ (ivt ("name"), "My Patch");
    EXPECT_EQ (field (2).getText(), "Typed just before closing");
    EXPECT_EQ (pickedTags (collection), "Leads");
    EXPECT_EQ (pickedTags (types), "Lead") << "the library never had \"Fresh\"";
    // Tags fill the slots in row order, so "Fresh" came before "Lead" in the old page. With
    // "Fresh" dropped, "Lead" moves up to slot 0.
    EXPECT_EQ (ivt ("types0"), "Lead");
    EXPECT_EQ (ivt ("types1"), "");
}

TEST_F(SavePage, TheFolderChooserSetsTheSaveFolderAndReportsIt)
{
    juce::StringArray reported;
    page->saveFolderChanged = [&reported] (juce::String path) { reported.add (path); };

    page->chooseDirectory();
    // An empty file stands for a cancelled chooser, which must report nothing. The request still
    // counts, hence the size of 2 after the second call.
    platform.finishChooser ({});
    EXPECT_TRUE (reported.isEmpty());

    page->chooseDirectory();
    ASSERT_EQ (platform.requests.size(), 2u);
    EXPECT_EQ (platform.requests.back().kind, BrowserPlatform::Chooser::folder);
    EXPECT_EQ (platform.requests.back().title, "Select a directory to save your patch...");
    const auto chosen = scratch.file ("Chosen");
    platform.finishChooser (chosen);

    EXPECT_EQ (reported, juce::StringArray { chosen.getFullPathName() });
    EXPECT_EQ ((*guiProperties)["lastDirectorySaved"].toString(), chosen.getFullPathName());
    EXPECT_EQ (page->saveFolder, chosen);

    page = nullptr;
    build();
    EXPECT_EQ (page->saveFolder, chosen) << "the next page starts from it";
}

TEST_F(SavePage, TabAndShiftTabFollowTheFixedOrder)
{
    const auto rows = page->getAddTagRows();
    // Forward, Tab goes from add field to add field and skips the buttons; backwards from the name
    // it stops at the timbre add button first. Both ends hold the focus instead of wrapping round.
    const struct
    {
        const char* what;
        juce::Component* from;
        bool backwards;
        juce::Component* to;
    } cases[] {
        { "add field to next add field", &rows[0]->textBar, false, &rows[1]->textBar },
        { "timbre add field to name", &rows[3]->textBar, false, &field (name) },
        { "name to author", &field (name), false, &field (author) },
        { "macro 4 stays", &field (macro4), false, &field (macro4) },
        { "name back to the timbre add button", &field (name), true, &rows[3]->addButton },
        { "add button back to its field", &rows[2]->addButton, true, &rows[2]->textBar },
        { "add field back to the previous add field", &rows[2]->textBar, true, &rows[1]->textBar },
        { "collection add field stays", &rows[0]->textBar, true, &rows[0]->textBar },
    };

    for (const auto& c : cases)
    {
        c.from->grabKeyboardFocus();
        // Without this check a Tab could start from the previous case's component and the result
        // would mean nothing.
        ASSERT_TRUE (c.from->hasKeyboardFocus (false)) << c.what;
        tab (c.backwards);
        EXPECT_TRUE (c.to->hasKeyboardFocus (false)) << c.what;
    }
}

TEST_F(SavePage, LayoutAndBackgroundAtTheDesignSize)
{
    page->setBounds (0, 0, 2567, 786);
    page->resized();

    // The third column starts at 948 = 2 × 474. At that width four columns end at 1896, just left
    // of the name field at 1899.
    EXPECT_EQ (picker (2).getBounds(), juce::Rectangle<int> (948, 78, 474, 628));
    EXPECT_EQ (addRow (collection).addButton.getBounds(), juce::Rectangle<int> (379, 727, 102, 39));
    EXPECT_EQ (addRow (collection).textBar.getBounds(), juce::Rectangle<int> (3, 710, 468, 72));
    EXPECT_EQ (field (name).getBounds(), juce::Rectangle<int> (1899, 160, 329, 72));
    // The two overlap from x = 379 to 471, so the child order decides which is drawn on top and
    // receives the click.
    EXPECT_TRUE (page->getIndexOfChildComponent (&addRow (collection).addButton)
                 > page->getIndexOfChildComponent (&addRow (collection).textBar))
        << "the add button lies over its field";

    // The page's own painting, without its children.
    juce::Image image (juce::Image::ARGB, page->getWidth(), page->getHeight(), true);
    {
        juce::Graphics g (image);
        page->paint (g);
    }
    const auto background = look.findColour (juce::ResizableWindow::backgroundColourId);
    // The cast cuts off the fraction: 51 × 0.8 = 40.8 becomes 40.
    const auto dim = [] (juce::uint8 c) { return (juce::uint8) (c * 0.8); };
    const auto dimmed = juce::Colour (dim (background.getRed()), dim (background.getGreen()), dim (background.getBlue()));
    // The first point lies below the pickers, which end at y = 706, and the second right of the
    // columns; both are dimmed. The third, inside the first column, keeps the plain background.
    EXPECT_EQ (image.getPixelAt (100, 750).toDisplayString (false), dimmed.toDisplayString (false));
    EXPECT_EQ (image.getPixelAt (2300, 400).toDisplayString (false), dimmed.toDisplayString (false));
    EXPECT_EQ (image.getPixelAt (100, 400).toDisplayString (false), background.toDisplayString (false));
}

TEST_F(SavePage, TheInvalidLocationWarning)
{
    page->showInvalidLocationWarning();
    EXPECT_EQ (alertText(), "WARNING / Invalid save location!");
    answerAlert (0);
    // "none" means the alert list is empty, so answering must remove the alert as well as press
    // its button.
    EXPECT_EQ (alertText(), "none");
}
