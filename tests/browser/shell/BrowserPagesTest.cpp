/*
 * Checks which page the browser shows, what its state tree remembers, and how its children are
 * sized and drawn. Pages are read from component visibility, and the bottom bar's group from its
 * buttons, so flags and display are checked separately. The state tree belongs to the manager and
 * outlives the editor: several tests change it, rebuild the editor and compare. After a rebuild
 * the browser and its parts must be fetched from the rig again, because the old components are
 * gone.
 */
#include "tests/browser/shell/ShellRig.h"

namespace
{
namespace Nodes = Constants::StateNodes;

// Which of the three pages the browser shows on top.
juce::String pageShown(KVJuce_UniversalPatchBrowser& browser)
{
    // The order of the tests matters. The browse page stays visible beneath the others, so it is
    // asked last, and "save" wins when the save and directories pages are both visible.
    if (browser.savePage.isVisible())
        return "save";
    if (browser.collectionMenu.isVisible())
        return "directories";
    return browser.patchLibrary.isVisible() ? "browse" : "none";
}

// The bottom bar group on show, read from the buttons that only one group shows.
int groupShown(KVJuce_UPB_BottomBar& bar)
{
    // 0 is the group with Save, 1 the one with Random, and 2 has none of Save, Random and
    // Previous. A mixture with Previous visible gives -1, which no test expects.
    if (bar.saveButton.isVisible() && ! bar.randomButton.isVisible())
        return 0;
    if (bar.randomButton.isVisible() && ! bar.saveButton.isVisible())
        return 1;
    return bar.prevButton.isVisible() ? -1 : 2;
}
} // namespace

TEST(BrowserPages, ARebuiltBrowserShowsThePageTheStateRecords)
{
    // With both flags set, a rebuilt browser shows the save page with group 0. That differs from
    // opening the directories page over the save page by a call, which sets the same two flags but
    // leaves the bar at group 2.
    const struct
    {
        bool saveMenuVisible, addCollectionVisible;
        juce::String page;
        int group;
    } cases[] = {
        { true, false, "save", 0 },
        { true, true, "save", 0 },
        { false, true, "directories", 2 },
        { false, false, "browse", 1 },
    };
    ShellRig rig;
    rig.openBrowser();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.page + (c.addCollectionVisible ? " (folders flag set)" : ""));
        // Fetched anew in each round, since reopening the editor replaces the browser. The flags
        // are written straight into the tree, so the page shown afterwards comes from the state
        // and not from a page switch.
        auto& state = rig.browser().getGUIProperties();
        state.setProperty("saveMenuVisible", c.saveMenuVisible, nullptr);
        state.setProperty("addCollectionVisible", c.addCollectionVisible, nullptr);
        rig.reopenEditor();
        EXPECT_EQ(pageShown(rig.browser()), c.page);
        EXPECT_EQ(groupShown(rig.browser().bottomBar), c.group);
        EXPECT_TRUE(rig.browser().patchLibrary.isVisible()) << "the browse page stays underneath";
    }
}

TEST(BrowserPages, TheStateTreeIsMadeOnceAndOutlivesTheEditor)
{
    ShellRig rig;
    // Without a tree the browser has to make one. The copy of the pointer taken below also keeps
    // that tree alive, so a new tree could not turn up at the same address and pass for the old
    // one.
    rig.manager().guiProperties = nullptr;
    rig.openBrowser();
    const auto first = rig.manager().guiProperties;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(&rig.browser().getGUIProperties(), first.get());

    // A collection picked with the mouse, a search typed, the program-change view on.
    auto& page = rig.browser().patchLibrary;
    auto& collections = page.getCollectionList();
    const auto leads = collections.findRow("Leads");
    ASSERT_GT(leads, 0);
    rig.clickRow(collections, leads);
    auto& search = page.getPatchHeader().searchField;
    rig.click(search);
    rig.type("lea");
    page.setProgramChangeView(true);
    rig.browser().showSaveMenu();
    auto& nameBox = *rig.browser().getSavePage().getTextBoxes()[0];
    rig.click(nameBox);
    rig.type(" Half Typed");
    // Text and row count are copied out now, because the text box and the list do not outlive the
    // editor.
    const auto typed = nameBox.getText();
    ASSERT_TRUE(typed.endsWith(" Half Typed"));
    const auto patchRows = page.getPatchList().getNumRows();
    rig.reopenEditor();

    EXPECT_EQ(rig.manager().guiProperties, first) << "no second default tree";
    EXPECT_EQ(&rig.browser().getGUIProperties(), first.get());
    auto& rebuilt = rig.browser().patchLibrary;
    EXPECT_EQ(rebuilt.getCollectionList().firstSelectedText(), "Leads");
    EXPECT_EQ(rebuilt.getPatchHeader().searchField.getText(), "lea");
    EXPECT_TRUE(rebuilt.isProgramChangeViewShown());
    EXPECT_EQ(rebuilt.getPatchList().getNumRows(), patchRows);
    EXPECT_EQ(pageShown(rig.browser()), "save");
    EXPECT_EQ(rig.browser().getSavePage().getEditedMetadata()["name"].toString(), typed);
    EXPECT_EQ(rig.browser().getSavePage().getTextBoxes()[0]->getText(), typed);
}

TEST(BrowserPages, PageSwitchesMoveTheFlagsAndTheBarTogether)
{
    ShellRig rig;
    auto& browser = rig.openBrowser();
    auto& state = browser.getGUIProperties();

    browser.showSaveMenu();
    EXPECT_EQ(pageShown(browser), "save");
    EXPECT_EQ(groupShown(browser.bottomBar), 0);

    browser.showDirectoriesPage();
    EXPECT_EQ(pageShown(browser), "save") << "the save page stays under the directories page";
    EXPECT_TRUE(browser.collectionMenu.isVisible());
    EXPECT_EQ(groupShown(browser.bottomBar), 2);
    EXPECT_TRUE((bool) state["saveMenuVisible"]);
    EXPECT_TRUE((bool) state["addCollectionVisible"]);

    browser.showLoadMenu();
    EXPECT_EQ(pageShown(browser), "browse");
    EXPECT_EQ(groupShown(browser.bottomBar), 1);
    EXPECT_FALSE((bool) state["saveMenuVisible"]);
    EXPECT_FALSE((bool) state["addCollectionVisible"]);
}

TEST(BrowserPages, TheFontSizeScalesFontsAndMenus)
{
    ShellRig rig;
    auto& browser = rig.openBrowser();
    // The identity transform sets the scale to 1, so the heights depend on the font size alone: 39
    // x 1.5 = 58.5, 29 x 1.5 = 43.5 and 50 x 1.5 = 75. Later a scale of 0.5 halves 75 to 37.5, and
    // font size 1 then gives 50 x 0.5 = 25.
    browser.setEditorTransform({});
    browser.setFontSize(1.5f);
    EXPECT_FLOAT_EQ(UPB_StyleSheet::getOswaldFont().getHeight(), 58.5f);
    EXPECT_FLOAT_EQ(UPB_StyleSheet::getRegularFont().getHeight(), 43.5f);
    EXPECT_FLOAT_EQ(browser.getMenuItemHeight(), 75.0f);
    auto& page = browser.patchLibrary;
    for (auto* menu : { &page.getCollectionList().listPopup, &page.getPatchList().listPopup, &page.getSortMenu() })
        EXPECT_FLOAT_EQ(menu->standardItemHeight, 75.0f);
    Pump::forMilliseconds(10);
    for (auto* list : browser.getTagLists())
        EXPECT_EQ(list->getRowHeight(), 52) << list->listStateKey.toString();
    EXPECT_EQ(page.getPatchList().getRowHeight(), 52);

    browser.setEditorTransform(juce::AffineTransform::scale(0.5f));
    EXPECT_FLOAT_EQ(browser.getMenuItemHeight(), 37.5f);
    browser.setFontSize(1.0f);
    EXPECT_FLOAT_EQ(browser.getMenuItemHeight(), 25.0f);
}

TEST(BrowserPages, ChildrenTakeTheirShareOfTheBrowserAndTheBorderDrawsTwoLines)
{
    ShellRig rig;
    auto& browser = rig.openBrowser();
    browser.setSize(1000, 618);
    // The heights fit shares of 618 cut to whole pixels: 0.2 gives 123.6 and so 123, 0.7 gives
    // 432, 0.1 gives 61, and the bar starts at 0.9, which is 556. The cutting leaves one row free
    // between the pages and the bar.
    const struct
    {
        const char* name;
        juce::Component* child;
        juce::Rectangle<int> bounds;
    } cases[] = {
        { "macro section", &browser.macroSection, { 150, 0, 350, 123 } },
        { "information", &browser.patchInfo, { 500, 0, 500, 123 } },
        { "browse page", &browser.patchLibrary, { 0, 123, 1000, 432 } },
        { "save page", &browser.savePage, { 0, 123, 1000, 432 } },
        { "directories page", &browser.collectionMenu, { 0, 123, 1000, 432 } },
        { "bottom bar", &browser.bottomBar, { 0, 556, 1000, 61 } },
        { "logo", &browser.logo, { 25, 30, 100, 61 } },
        { "border", &browser.border, { 0, 0, 1000, 618 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.child->getBounds(), c.bounds) << c.name;
    EXPECT_EQ(browser.logo.getName(), "kvLogo");
    EXPECT_TRUE(browser.logo.getImage().isValid());
    // Both start as true, so the check passes only if the border itself reports false for them.
    bool selfClicks = true, childClicks = true;
    browser.border.getInterceptsMouseClicks(selfClicks, childClicks);
    EXPECT_FALSE(selfClicks || childClicks) << "the border lets every click through";

    // At scale 1 a pixel of the image is a pixel of the browser, so the coordinates below are
    // those of the layout above.
    const auto image = browser.createComponentSnapshot(browser.getLocalBounds(), true, 1.0f);
    const auto outline = browser.findColour(juce::ListBox::outlineColourId);
    for (const int y : { 123, 556 }) // the rows each line covers whole
        for (const int x : { 5, 500, 995 })
            EXPECT_EQ(image.getPixelAt(x, y).getARGB(), outline.getARGB()) << x << ", " << y;
    EXPECT_NE(image.getPixelAt(500, 300).getARGB(), outline.getARGB()) << "no line across the pages";
}

TEST(BrowserPages, CloseAndTheEditorButtonsOpenAndCloseThePages)
{
    ShellRig rig;
    rig.editor();
    auto& bar = rig.main().getPresetBar();
    rig.click(bar.getLoadButton());
    ASSERT_TRUE(rig.browser().isVisible());
    EXPECT_EQ(pageShown(rig.browser()), "browse");
    rig.click(rig.browser().bottomBar.closeButton);
    EXPECT_FALSE(rig.browser().isVisible());
    EXPECT_FALSE((bool) rig.settings()[Nodes::PatchBrowserIsOpen]);

    rig.click(bar.getSaveButton());
    ASSERT_TRUE(rig.browser().isVisible());
    EXPECT_EQ(pageShown(rig.browser()), "save");
    rig.browser().showDirectoriesPage();
    // isShowing also takes the parents into account, so this proves that the button can really be
    // clicked.
    ASSERT_TRUE(rig.browser().bottomBar.closeButton.isShowing()) << "Close shows on every page";
    rig.click(rig.browser().bottomBar.closeButton);
    EXPECT_FALSE(rig.browser().isVisible());
}
