#include "patches/PatchIdentifiers.h"
#include "tests/gui/editor/EditorRig.h"

#include <map>

namespace
{
namespace Nodes = Constants::StateNodes;

// The folders page counts as two, because the outcome of a click there depends on the page it was
// opened from.
enum class Page
{
    closed,
    browse,
    save,
    directoriesFromBrowse,
    directoriesFromSave
};

// The order matters: the open flag first, then the load or save menu, then the folders page on
// top, which takes its origin from the menu shown before it. For closed the load menu is still
// chosen, so no save state is left from an earlier case.
void goTo(EditorRig& rig, Page page)
{
    auto& browser = rig.browser();
    rig.settings().setProperty(Nodes::PatchBrowserIsOpen, page != Page::closed, nullptr);
    if (page == Page::save || page == Page::directoriesFromSave)
        browser.showSaveMenu();
    else
        browser.showLoadMenu();
    if (page == Page::directoriesFromBrowse || page == Page::directoriesFromSave)
        browser.showDirectoriesPage();
}

// Visibility is asked first, so a hidden browser counts as closed whatever its properties still
// say.
Page pageOf(EditorRig& rig)
{
    auto& state = rig.browser().getGUIProperties();
    if (! rig.browser().isVisible())
        return Page::closed;
    // The folders flag outlives a switch to the save page; the page's visibility tells.
    if (rig.browser().collectionMenu.isVisible())
        return (bool) state["saveMenuVisible"] ? Page::directoriesFromSave : Page::directoriesFromBrowse;
    return (bool) state["saveMenuVisible"] ? Page::save : Page::browse;
}
} // namespace

TEST(PresetBar, BrowseAndSaveOpenSwitchAndCloseTheBrowserFromEveryPage)
{
    struct Case
    {
        Page from;
        Page afterBrowse, afterSave;
    };
    // A button closes the browser from its own page or from the folders opened there, and
    // otherwise switches to its page. From directoriesFromSave, for example, BROWSE leads to
    // browse and SAVE to closed.
    const Case cases[] {
        { Page::closed, Page::browse, Page::save },
        { Page::browse, Page::closed, Page::save },
        { Page::save, Page::browse, Page::closed },
        { Page::directoriesFromBrowse, Page::closed, Page::save },
        { Page::directoriesFromSave, Page::browse, Page::closed },
    };
    EditorRig rig;
    rig.editor();
    auto& bar = rig.main().getPresetBar();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.from));
        goTo(rig, c.from);
        rig.click(bar.getLoadButton());
        EXPECT_EQ(pageOf(rig), c.afterBrowse) << "BROWSE";
        // The first click has left the starting page, so it is set up again for the second button.
        goTo(rig, c.from);
        rig.click(bar.getSaveButton());
        EXPECT_EQ(pageOf(rig), c.afterSave) << "SAVE";
        EXPECT_EQ((bool) rig.settings()[Nodes::PatchBrowserIsOpen], c.afterSave != Page::closed);
    }
}

TEST(PresetBar, SaveWithTheCommandKeyQuickSavesWithoutAChangeOfPage)
{
    EditorRig rig;
    rig.editor();
    auto& manager = *rig.processor().getPatchManager();
    // A patch of the user's own folder, the current one.
    ASSERT_TRUE(manager.savePatch(juce::ValueTree("metadata", { { "name", "Mine" } }),
                                  Paths::getUserPresetsFolder().getFullPathName()));
    // Read after the save, when the manager's current path has to be that of the new file; the
    // next line stops the test if it isn't.
    const juce::File file(manager.currentPatchPath);
    ASSERT_TRUE(file.existsAsFile());
    rig.processor().getValueTreeState().getParameter("VCO1Amp")->setValueNotifyingHost(0.25f);
    // Without the confirmation, whose alert would show the browser.
    manager.qsConfimationState.setProperty("state", false, nullptr);

    // A plain click on SAVE would open the browser from closed and close it from save, so an
    // unchanged page in both cases shows that the key took the click another way.
    for (const auto page : { Page::closed, Page::save })
    {
        goTo(rig, page);
        rig.keys.change(juce::ModifierKeys::commandModifier);
        rig.click(rig.main().getPresetBar().getSaveButton());
        rig.keys.change({});
        EXPECT_EQ(pageOf(rig), page);
        EXPECT_TRUE(file.loadFileAsString().contains("VCO1Amp")) << "the present sound is in the file";
        EXPECT_EQ(rig.readOut().getNameLabel().getText(), "Patch Quick Saved");
    }
}

TEST(PresetBar, TheFontSizeSettingScalesTheBrowserAndItsPopupRows)
{
    EditorRig rig;
    auto& editor = rig.editor();
    // Index 0 stands between the two enlarged sizes, so the multiplier has to go down as well as
    // up.
    for (const auto& [index, multiplier] : std::vector<std::pair<int, float>> { { 5, 1.5f }, { 0, 1.0f }, { 3, 1.3f } })
    {
        rig.settings().setProperty(Nodes::UPBFontSize, index, nullptr);
        EXPECT_FLOAT_EQ(UPB_StyleSheet::fontSizeMultiplier, multiplier);
        // Row height follows both the editor's width and the font setting: at 1500 px and 1.5 it
        // is 50 * 1500 / 2607 * 1.5, about 43.2.
        const auto s = static_cast<float>(editor.getWidth()) / 2607.0f;
        EXPECT_FLOAT_EQ(rig.browser().getMenuItemHeight(), 50.0f * s * multiplier);
        editor.setSize(1500, 951);
        EXPECT_FLOAT_EQ(rig.browser().getMenuItemHeight(), 50.0f * (1500.0f / 2607.0f) * multiplier);
        // Leaves 1500 px again, so that the next round's resize is a real change of width.
        editor.setSize(1185, 751);
    }
}

TEST(PresetBar, InitPatchLoadsInitAndResetsTheSavePage)
{
    EditorRig rig;
    rig.editor();
    auto& savePage = rig.browser().getSavePage();
    goTo(rig, Page::save);
    // From here to the tag lists, everything gets a value other than the one expected after the
    // reset, otherwise the checks below could pass with nothing done.
    for (auto* box : savePage.getTextBoxes())
        box->setText("typed");
    for (auto* picker : savePage.getTagPickers())
        picker->setToValue(picker->getNumRows() - 1, true, false);
    savePage.getEditedMetadata().setProperty("alpha", "A", nullptr);
    savePage.getEditedMetadata().setProperty("favourite", "1", nullptr);
    for (auto* list : rig.browser().getTagLists())
        list->setToValue(2, false, false);
    // Were Init loaded already, the name check after the click would prove nothing.
    ASSERT_NE(rig.currentPatchName(), "Init");

    rig.click(rig.browser().getInitPatchButton());

    EXPECT_FALSE(rig.browser().isVisible());
    EXPECT_FALSE((bool) rig.settings()[Nodes::PatchBrowserIsOpen]);
    EXPECT_EQ(rig.currentPatchName(), "Init");
    EXPECT_EQ(rig.processor().getPatchManager()->currentPatch.getChildWithName("metadata")["collection"].toString(), "Init");
    for (auto* box : savePage.getTextBoxes())
        EXPECT_TRUE(box->getText().isEmpty()) << box->getText();
    for (auto* picker : savePage.getTagPickers())
        EXPECT_EQ(picker->getSelectedRowsAsInts(), juce::Array<juce::var>{ 0 });
    // The two properties reset differently: favourite stays with the value "0", while alpha is
    // removed altogether.
    EXPECT_EQ(savePage.getEditedMetadata()["favourite"].toString(), "0");
    EXPECT_FALSE(savePage.getEditedMetadata().hasProperty("alpha"));
    for (auto* list : rig.browser().getTagLists())
        EXPECT_EQ(list->getSelectedRowsAsInts(), juce::Array<juce::var> { 0 }) << "ALL";

    // Init has closed the browser, so it is opened again to give the close button something to
    // close.
    goTo(rig, Page::browse);
    rig.click(rig.browser().getCloseButton());
    EXPECT_FALSE(rig.browser().isVisible());
}

TEST(PresetBar, InitIsANeutralPatchWithoutMacroMappings)
{
    EditorRig rig;
    rig.editor();
    rig.processor().getPatchManager()->mdlManager.selectPatch("Init", true);
    ASSERT_EQ(rig.currentPatchName(), "Init");
    auto& macros = rig.processor().getMacroManager();
    for (const auto& id : macros.getMacroIDs())
    {
        // The cast gives null for a missing parameter or one of another class, and the assertion
        // ends the test before the pointer is used.
        auto* macro = dynamic_cast<KV_MacroProcessorParameter*>(rig.processor().getValueTreeState().getParameter(id));
        ASSERT_NE(macro, nullptr);
        EXPECT_EQ(macro->getMappingTree().getNumChildren(), 0) << id;
    }
    for (const auto* effect : { "DistState", "DelayState", "ReverbState" })
        EXPECT_EQ(rig.processor().getValueTreeState().getParameter(effect)->getValue(), 0.0f) << effect;
}

namespace
{
// What sounds and what the bar names: every parameter's normalised value and the shown name.
struct Heard
{
    std::map<juce::String, float> values;
    juce::String shownName, currentName;
};

Heard hear(EditorRig& rig)
{
    Pump::forMilliseconds(30);
    Heard heard;
    for (auto* parameter : rig.processor().getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(parameter))
            heard.values[ranged->getParameterID()] = ranged->getValue();
    heard.shownName = rig.readOut().getNameLabel().getText();
    heard.currentName = rig.currentPatchName();
    return heard;
}

void expectSame(const Heard& actual, const Heard& expected)
{
    EXPECT_EQ(actual.shownName, expected.shownName);
    EXPECT_EQ(actual.currentName, expected.currentName);
    int differing = 0;
    for (const auto& [id, value] : expected.values)
        if (! juce::approximatelyEqual(actual.values.at(id), value) && ++differing <= 5)
            ADD_FAILURE() << id << ": " << actual.values.at(id) << " instead of " << value;
    EXPECT_EQ(differing, 0);
}
} // namespace

TEST(PresetBar, NothingIsUndoableRightAfterTheEditorOpens)
{
    EditorRig rig;
    rig.editor();
    const auto atStart = hear(rig);
    ASSERT_EQ(atStart.currentName, "Morvex 3 Persuader");
    // Long enough for the parameter tree's timer to copy every value into its state.
    Pump::forMilliseconds(800);
    EXPECT_FALSE(rig.processor().getUndoManager().canUndo());

    rig.processor().getUndoManager().undo();
    expectSame(hear(rig), atStart);
}

TEST(PresetBar, UndoAfterABrowserPatchChangeBringsBackThePreviousNameWithItsSound)
{
    EditorRig rig;
    rig.editor();
    auto& undo = rig.processor().getUndoManager();
    const auto first = hear(rig);

    // At once, as a musician presses UNDO after hearing the next patch: before the parameter
    // tree's timer has copied the new values into its state.
    rig.click(rig.main().getPresetBar().getNextButton());
    const auto second = hear(rig);
    ASSERT_NE(second.currentName, first.currentName);
    ASSERT_EQ(second.shownName, second.currentName);

    undo.undo();
    expectSame(hear(rig), first);

    undo.redo();
    expectSame(hear(rig), second);
}
