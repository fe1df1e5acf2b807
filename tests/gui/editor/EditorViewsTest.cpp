/*
 * Runs the whole editor through its collapsed and extended views, its keyboard commands and its
 * layout. Clicks, key presses and settings changes go in through the rig, and the tests read back
 * component bounds, visibility, settings and the current patch. Inner bounds are in canvas units,
 * 2607 wide and 1652 or 2052 high, whatever the size of the window; only the editor's own size is
 * in window pixels.
 */
#include "gui/toolkit/ComponentTree.h"
#include "tests/gui/editor/EditorRig.h"

namespace
{
namespace Nodes = Constants::StateNodes;
using R = juce::Rectangle<int>;

// The flags come in the order the tree is visited, one for each slider, wherever it is nested.
std::vector<bool> panelShownFlags(juce::Component& root)
{
    std::vector<bool> flags;
    callOnAllChildren<KVJuce_Slider>(root, [&flags](KVJuce_Slider* s) { flags.push_back(s->isXModPanelShown); });
    return flags;
}

// Nothing closes the alert again, so each call adds one to those already open.
void openAlert(EditorRig& rig)
{
    rig.root().getAlertManager().createAndShowAlert([](int) {}, "Title", "Message", "OK", {}, {}, false, false);
    Pump::forMilliseconds(5);
}
} // namespace

TEST(EditorViews, CollapsedAndExtendedSetRatioLimitsButtonAndFlags)
{
    struct View
    {
        bool extended;
        double ratio;
        int minWidth, minHeight;
        R extendButton;
        bool extendShown;
        R alertArea;
    };
    // The third row repeats the first, to show that collapsing brings back what extending changed.
    // The alert areas are centred on the canvas of their view: 165 + 2277 + 165 = 2607 across and
    // 261 + 1130 + 261 = 1652 down, or 103 + 2401 + 103 = 2607 and 521 + 1010 + 521 = 2052 when
    // extended.
    const View views[] {
        { false, 2607.0 / 1652.0, 423, 268, { 2552, 0, 35, 35 }, true, { 165, 261, 2277, 1130 } },
        { true, 2607.0 / 2052.0, 422, 322, { 2562, 400, 25, 25 }, false, { 103, 521, 2401, 1010 } },
        { false, 2607.0 / 1652.0, 423, 268, { 2552, 0, 35, 35 }, true, { 165, 261, 2277, 1130 } },
    };
    EditorRig rig;
    auto& editor = rig.editor();
    // Without a slider the loop over the flags further down would pass without checking anything.
    ASSERT_FALSE(panelShownFlags(rig.root()).empty());
    for (const auto& v : views)
    {
        SCOPED_TRACE(v.extended ? "extended" : "collapsed");
        const auto widthBefore = editor.getWidth();
        rig.settings().setProperty(Nodes::ExtendMode, v.extended, nullptr);
        auto* constrainer = editor.getConstrainer();
        EXPECT_DOUBLE_EQ(constrainer->getFixedAspectRatio(), v.ratio);
        EXPECT_EQ(constrainer->getMinimumWidth(), v.minWidth);
        EXPECT_EQ(constrainer->getMinimumHeight(), v.minHeight);
        // A toggle keeps the width and fits the height to the new ratio: 1185 wide goes from 751
        // to 933 high and back.
        EXPECT_NEAR(editor.getWidth(), widthBefore, 1);
        EXPECT_NEAR(editor.getWidth() / v.ratio, editor.getHeight(), 1.0);
        EXPECT_EQ(rig.root().getExtendButton().getBounds(), v.extendButton);
        EXPECT_EQ(rig.root().getExtendButton().isVisible(), v.extendShown);
        EXPECT_EQ(rig.root().getFXSection().isVisible(), v.extended);
        EXPECT_EQ(rig.root().showsExtendLabel(), ! v.extended);
        for (bool shown : panelShownFlags(rig.root()))
            EXPECT_EQ(shown, v.extended);

        openAlert(rig);
        EXPECT_EQ(rig.root().getAlertManager().alertArea, v.alertArea);
        // By the third round three alerts are open, and the two older ones must have followed the
        // newest to its area.
        for (auto& alert : rig.root().getAlertManager().alerts)
            EXPECT_EQ(alert->getBounds(), v.alertArea) << "a new alert moves every open one";
    }
}

TEST(EditorViews, OpenAlertsKeepTheirAreaWhenTheViewTogglesUntilTheNextAlert)
{
    EditorRig rig;
    rig.editor();
    openAlert(rig);
    const R collapsedArea { 165, 261, 2277, 1130 };
    rig.settings().setProperty(Nodes::ExtendMode, true, nullptr);
    // The toggle alone moves no alert; an area is handed out only when an alert is created, which
    // the next step shows.
    EXPECT_EQ(rig.root().getAlertManager().alerts.front()->getBounds(), collapsedArea);
    openAlert(rig);
    for (auto& alert : rig.root().getAlertManager().alerts)
        EXPECT_EQ(alert->getBounds(), R(103, 521, 2401, 1010));
}

TEST(EditorViews, ExtendingTooTallAnEditorShrinksItToTheDisplayKeepingTheRatio)
{
    EditorRig rig;
    auto& editor = rig.editor();
    // 1500 x 951 fits the collapsed view, but extended the same width would need 1500 * 2052 /
    // 2607 = 1181 pixels of height, more than the display allows. So here the width has to give
    // way as well.
    editor.setSize(1500, 951);
    rig.click(rig.root().getExtendButton());
    EXPECT_TRUE((bool) rig.settings()[Nodes::ExtendMode]);
    const auto largest = rig.root().getMaximumEditorSize();
    EXPECT_LE(editor.getHeight(), largest.y);
    EXPECT_LT(editor.getWidth(), 1500);
    EXPECT_NEAR(editor.getWidth() * 2052.0 / 2607.0, editor.getHeight(), 1.0);

    rig.click(rig.root().getFXSection().getCollapseButton());
    EXPECT_FALSE((bool) rig.settings()[Nodes::ExtendMode]);
}

TEST(EditorViews, AnOpenBrowserHidesTheExtendButtonAndLabelInTheCollapsedView)
{
    EditorRig rig;
    rig.editor();
    auto& extend = rig.root().getExtendButton();
    // The button toggles: this click opens the browser and the same click further down closes it.
    rig.click(rig.main().getPresetBar().getLoadButton());
    EXPECT_TRUE(rig.browser().isVisible());
    EXPECT_FALSE(extend.isVisible());
    EXPECT_FALSE(rig.root().showsExtendLabel());
    rig.click(rig.main().getPresetBar().getLoadButton());
    EXPECT_FALSE(rig.browser().isVisible());
    EXPECT_TRUE(extend.isVisible());
    EXPECT_TRUE(rig.root().showsExtendLabel());
}

TEST(EditorCommands, EveryCommandByItsKeyPress)
{
    EditorRig rig;
    rig.editor();
    // Key presses enter through the window's peer and go to the focused component, so the commands
    // are reached only with the focus inside the root.
    rig.focusRoot();
    ASSERT_TRUE(rig.root().hasKeyboardFocus(true));
    auto& coronas = rig.main().getMacroPanel().getMacroGUIState();

    for (int i = 0; i < 2; ++i)
    {
        // The rig holds the command key for each press unless told otherwise, so this and the keys
        // below are command shortcuts. This one sets a fixed value, while 'x' and 'c' toggle.
        rig.press('m');
        EXPECT_EQ((int) coronas["coronasAreVisible"], 5) << "pressed twice it stays on";
    }

    rig.press('x');
    EXPECT_TRUE((bool) rig.settings()[Nodes::ExtendMode]);
    rig.press('x');
    EXPECT_FALSE((bool) rig.settings()[Nodes::ExtendMode]);

    // The learn flag lives in the MIDI mapping tree, not in the settings tree that holds the view
    // and the skin.
    auto& learn = rig.processor().getMidiCCManager().mappingTree;
    rig.press('c');
    EXPECT_TRUE((bool) learn[Nodes::MidiLearn]);
    rig.press('c');
    EXPECT_FALSE((bool) learn[Nodes::MidiLearn]);

    for (const auto& [key, skin] : std::vector<std::pair<int, int>> { { '1', 0 }, { '2', 1 }, { '3', 2 } })
    {
        rig.press(key);
        EXPECT_EQ((int) rig.settings()[Nodes::EditorSkin], skin);
    }

    rig.press(',');
    ASSERT_NE(rig.main().getSettingsWindow(), nullptr) << "the settings command opened no window";
    EXPECT_TRUE(rig.main().getSettingsWindow()->isVisible());
    rig.main().getSettingsWindow()->setVisible(false);

    // No command has the number 42 here, yet perform() still reports it as handled.
    juce::ApplicationCommandTarget::InvocationInfo unknown(42);
    EXPECT_TRUE(rig.root().perform(unknown));
}

TEST(EditorCommands, PreviousAndNextStepThroughThePatchListWithoutWrapping)
{
    EditorRig rig;
    rig.editor();
    rig.focusRoot();
    // Stepping follows the browse page's patch list, in its sorted order.
    auto& list = rig.browser().getPatchList();
    // Three rows give the second and the last but one a neighbour on both sides, so a single step
    // from either has somewhere to go.
    ASSERT_GE(list.getNumRows(), 3);
    const auto nameAt = [&list](int i) { return list.rowText(i); };
    const auto last = list.getNumRows() - 1;

    // Starting one row from the end, the first key press must move and the second must stay, which
    // tells a stop at the end from a key that does nothing.
    rig.processor().getPatchManager()->mdlManager.selectPatch(nameAt(1), true);
    ASSERT_EQ(rig.currentPatchName(), nameAt(1));
    rig.press(juce::KeyPress::upKey);
    EXPECT_EQ(rig.currentPatchName(), nameAt(0));
    rig.press(juce::KeyPress::upKey);
    EXPECT_EQ(rig.currentPatchName(), nameAt(0)) << "no wrap at the first";

    rig.processor().getPatchManager()->mdlManager.selectPatch(nameAt(last - 1), true);
    rig.press(juce::KeyPress::downKey);
    EXPECT_EQ(rig.currentPatchName(), nameAt(last));
    rig.press(juce::KeyPress::downKey);
    EXPECT_EQ(rig.currentPatchName(), nameAt(last)) << "no wrap at the last";

    // The bar's buttons walk the same list as the keys: from the last row back by one, then
    // forward again.
    rig.click(rig.main().getPresetBar().getPreviousButton());
    EXPECT_EQ(rig.currentPatchName(), nameAt(last - 1));
    rig.click(rig.main().getPresetBar().getNextButton());
    EXPECT_EQ(rig.currentPatchName(), nameAt(last));
}

TEST(EditorLayout, EveryChildOfTheSectionsAndTheBarLandsAtItsRectangle)
{
    EditorRig rig;
    rig.editor();
    auto& main = rig.main();
    auto& bar = main.getPresetBar();
    auto& fx = rig.root().getFXSection();
    struct Case
    {
        const char* name;
        juce::Component* child;
        R bounds;
    };
    // Sections reached by index depend on the order in which the main section adds its children; a
    // new child added in between shifts the rows below.
    const auto childAt = [](juce::Component& parent, int index) { return parent.getChildComponent(index); };
    // Each rectangle is relative to the child's direct parent, so BROWSE at 7, 0 is measured from
    // the preset bar. Neighbours share their edges: the strip ends at 24 + 332 = 356, where the
    // keyboard starts, and the keyboard ends at 356 + 1827 = 2183, where the macros start. The
    // four effect panels fill the full width: 1377 + 212 + 322 + 696 = 2607.
    const Case cases[] {
        { "browser", &main.getPatchBrowser(), { 20, 0, 2567, 1124 } },
        { "sample and hold", childAt(main, 0), { 1110, 33, 355, 1065 } },
        { "sub-oscillator", childAt(main, 1), { 0, 0, 422, 1125 } },
        { "VCO 1", childAt(main, 2), { 372, 0, 372, 1125 } },
        { "VCO 2", childAt(main, 3), { 744, 0, 372, 1125 } },
        { "envelopes", childAt(main, 4), { 2215, 31, 365, 1065 } },
        { "mixer and filter", childAt(main, 5), { 1472, 31, 741, 1065 } },
        { "global strip", childAt(main, 6), { 24, 1198, 332, 454 } },
        { "keyboard", childAt(main, 7), { 356, 1198, 1827, 454 } },
        { "macros", &main.getMacroPanel(), { 2183, 1198, 400, 454 } },
        { "preset bar", &bar, { 760, 1126, 1088, 68 } },
        { "settings", &main.getSettingsButton(), { 2510, 1140, 40, 40 } },
        { "BROWSE", &bar.getLoadButton(), { 7, 0, 92, 67 } },
        { "read-out", &bar.parameterDisplay, { 116, 0, 800, 67 } },
        { "previous", &bar.getPreviousButton(), { 961, 11, 58, 17 } },
        { "next", &bar.getNextButton(), { 961, 40, 58, 17 } },
        { "SAVE", &bar.getSaveButton(), { 1018, 0, 67, 67 } },
        { "XMod", &fx.getXModPanel(), { 0, 0, 1377, 400 } },
        { "distortion", &fx.getDistortionPanel(), { 1377, 0, 212, 400 } },
        { "delay", &fx.getDelayPanel(), { 1589, 0, 322, 400 } },
        { "reverb", &fx.getReverbPanel(), { 1911, 0, 696, 400 } },
        { "collapse", &fx.getCollapseButton(), { 2562, 375, 25, 25 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.child->getBounds(), c.bounds) << c.name;
    EXPECT_EQ(childAt(main, 9), &main.getPresetBar()) << "added in order, the browser above the bar";
    EXPECT_EQ(childAt(main, 10), &main.getPatchBrowser());
}

TEST(EditorLayout, NarrowFXSectionsGiveTheXModPanelItsShareFirst)
{
    EditorRig rig;
    rig.editor();
    auto& fx = rig.root().getFXSection();
    const auto collapse = fx.getCollapseButton().getBounds();
    struct Case
    {
        int width;
        int distortion, delay, reverb;
    };
    // Width is dealt out from left to right and each panel takes at most its full share. At 1300
    // the XMod panel uses it all; at 1689 the delay gets the 100 left over; at 2000 the reverb
    // gets 2000 - 1377 - 212 - 322 = 89.
    for (const auto& c : { Case { 1300, 0, 0, 0 }, Case { 1377 + 212 + 100, 212, 100, 0 }, Case { 2000, 212, 322, 89 } })
    {
        fx.setSize(c.width, 400);
        EXPECT_EQ(fx.getXModPanel().getWidth(), juce::jmin(c.width, 1377));
        EXPECT_EQ(fx.getDistortionPanel().getWidth(), c.distortion);
        EXPECT_EQ(fx.getDelayPanel().getWidth(), c.delay);
        EXPECT_EQ(fx.getReverbPanel().getWidth(), c.reverb);
        // The button keeps its x of 2562 from the full width, even though that lies beyond the
        // right edge of these narrower sections.
        EXPECT_EQ(fx.getCollapseButton().getBounds(), collapse) << "placed at the first layout only";
    }
}

TEST(EditorLayout, AViewToggleMovesTheSectionsButRunsNoLayout)
{
    EditorRig rig;
    rig.editor();
    auto& main = rig.main();
    std::vector<R> before;
    for (auto* child : main.getChildren())
        before.push_back(child->getBounds());
    rig.settings().setProperty(Nodes::ExtendMode, true, nullptr);
    // The main section moves down by the 400 units that the effects section takes up above it.
    EXPECT_EQ(main.getPosition(), juce::Point<int>(0, 400));
    rig.settings().setProperty(Nodes::ExtendMode, false, nullptr);
    EXPECT_EQ(main.getPosition(), juce::Point<int>(0, 0));
    // Child bounds are relative to the main section, so moving the section leaves them as they
    // were. They were stored in child order, which is why the index fits both lists.
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(main.getChildComponent(static_cast<int>(i))->getBounds(), before[i]);
}
