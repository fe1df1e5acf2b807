/*
 * Checks the band above the browser's pages: the macro labels and knobs, and the patch information
 * with its name, author, tag chips and notes. Each test builds its own ShellRig, opens the browser
 * on it and reads the child components directly. Where a test needs particular properties, it
 * appends a node with addNode, fills it in and then announces it with selectWithoutLoad, which
 * goes through the library's listeners. The properties have to be set before the announcement,
 * since that is the call the header is expected to answer.
 */
#include "tests/browser/shell/ShellRig.h"

namespace
{
namespace ids = BrowserTesting::ids;

juce::StringArray macroLabels(KVJuce_UniversalPatchBrowser& browser)
{
    juce::StringArray texts;
    for (auto& macro : browser.macroSection.macros)
        texts.add(macro.label.getText());
    return texts;
}

// The chips in sight, left to right, as "text@x+width"; hidden ones lie beyond the panel.
juce::StringArray chipsInSight(KVJuce_UPB_PatchInfo& info)
{
    juce::StringArray chips;
    for (auto& chip : info.chips)
        if (chip.getX() < info.getWidth())
            chips.add(chip.getText() + "@" + juce::String(chip.getX()) + "+" + juce::String(chip.getWidth()));
    return chips;
}

// A library node that the header shows once it is selected.
juce::ValueTree addNode(ShellRig& rig, const juce::String& name)
{
    // The path is that of Init, whatever the name. The returned handle shares its data with the
    // node in the tree, so properties set on it later reach the library as well.
    juce::ValueTree node(ids::LibraryNode);
    node.setProperty(ids::Name, name, nullptr);
    node.setProperty(ids::Path, ShellRig::fileOf("Init").getFullPathName(), nullptr);
    node.setProperty(ids::Selected, false, nullptr);
    rig.library().libraryTree.appendChild(node, nullptr);
    return node;
}

// Marks the node and calls the listeners directly; the library's own selectedNode is not set here.
// A ValueTree is a handle, so although it is passed by value the property lands on the caller's
// node.
void selectWithoutLoad(ShellRig& rig, juce::ValueTree node)
{
    node.setProperty(ids::Selected, true, nullptr);
    rig.library().listeners.call([&node](auto& l) { l.nodeSelected(node); });
}
} // namespace

TEST(BrowserHeader, WithTheCurrentPatchOutsideTheLibraryNothingIsShown)
{
    ShellRig rig;
    ASSERT_FALSE(rig.node(rig.currentPatchName()).isValid());
    auto& browser = rig.openBrowser();
    const auto entries = browser.getSavePage().getEditedMetadata().createCopy();

    EXPECT_EQ(macroLabels(browser).joinIntoString("|"), "|||");
    EXPECT_EQ(browser.patchInfo.nameValue.getText(), "");
    EXPECT_TRUE(browser.getSavePage().getEditedMetadata().isEquivalentTo(entries));
    EXPECT_FALSE(browser.mdlManager->selectedNode[ids::Selected]);
}

TEST(BrowserHeader, TheCurrentPatchIsShownWithoutALoad)
{
    ShellRig rig;
    rig.makeCurrent("Warm Pad");
    // The counter is made before the browser opens, so that a load started while the browser is
    // being built would be counted.
    BrowserTesting::LoadCounter loads(rig.manager());
    auto& browser = rig.openBrowser();
    EXPECT_EQ(loads.loads, 0);
    EXPECT_EQ(browser.mdlManager->selectedNode, rig.node("Warm Pad"));
    EXPECT_EQ(macroLabels(browser).joinIntoString("|"), "Macro 1|Swell|Macro 3|Macro 4");
    EXPECT_EQ(browser.patchInfo.nameValue.getText(), "Warm Pad");
    EXPECT_EQ(browser.patchInfo.authorValue.getText(), "Ann");
}

TEST(BrowserHeader, MacroNamesFollowTheSelectionAndEmptyNamesReadMacroN)
{
    ShellRig rig;
    auto& browser = rig.openBrowser();
    auto node = addNode(rig, "Labelled");
    // Labels count from 1 but the macros array from 0, so macro_label1 names macros[0]. Labels 2
    // and 4 are absent and label 3 is empty; both kinds fall back to "Macro" and the number.
    node.setProperty("macro_label1", "Cutoff", nullptr);
    node.setProperty("macro_label3", "", nullptr);
    selectWithoutLoad(rig, node);
    EXPECT_EQ(macroLabels(browser).joinIntoString("|"), "Cutoff|Macro 2|Macro 3|Macro 4");

    rig.library().libraryTree.removeChild(node, nullptr);
    rig.library().listeners.call([&node](auto& l) { l.nodeRemoved(node); });
    EXPECT_EQ(macroLabels(browser)[0], "Cutoff") << "macro names stay when the patch goes";
    EXPECT_EQ(browser.patchInfo.nameValue.getText(), "") << "the information empties";
}

TEST(BrowserHeader, TurningAKnobMovesItsMacro)
{
    ShellRig rig;
    auto& browser = rig.openBrowser();
    auto& knob = browser.macroSection.macros[1].knob;
    auto* macro2 = rig.processor().getValueTreeState().getParameter("macro2");
    ASSERT_NE(macro2, nullptr);
    const auto before = macro2->getValue();
    rig.mouse.drag(knob, knob.getLocalBounds().toFloat().getCentre(), knob.getLocalBounds().toFloat().getCentre().translated(0, -40));
    EXPECT_GT(macro2->getValue(), before + 0.05f);
    EXPECT_FLOAT_EQ(static_cast<float>(knob.getValue()), macro2->getValue());

    macro2->setValueNotifyingHost(0.25f);
    Pump::forMilliseconds(20);
    EXPECT_NEAR(browser.macroSection.macros[1].knob.getValue(), 0.25, 1e-6) << "the knob follows the host";
    EXPECT_EQ(browser.macroSection.macros[0].knob.getName(), "Macro1");
}

TEST(BrowserHeader, TagChipsShowCategoryAGapThenTypesAndTimbres)
{
    ShellRig rig;
    auto& info = rig.openBrowser().patchInfo;
    info.setSize(1000, 123);
    auto node = addNode(rig, "Tagged");
    node.setProperty(ids::Category, "Lead", nullptr);
    node.setProperty("types0", " Bass,", nullptr);
    node.setProperty("types1", "Mono", nullptr);
    node.setProperty("timbres0", "Bright ", nullptr);
    selectWithoutLoad(rig, node);

    juce::StringArray texts;
    // Entry 1 is the empty gap after the category, hence the two bars in "Lead||Bass". " Bass,"
    // has lost its blank and its comma, and "Bright " its trailing blank.
    for (int k = 0; k < 5; ++k)
        texts.add(info.chips[(size_t) k].getText());
    EXPECT_EQ(texts.joinIntoString("|"), "Lead||Bass|Mono|Bright");
    EXPECT_EQ(info.chips[0].getX(), 300);
    // The category chip is as wide as its painted box, while a type chip gets 10 px on top; both
    // widths are cut to whole pixels.
    EXPECT_EQ(info.chips[0].getWidth(), (int) info.chips[0].returnBackgroundWidth());
    EXPECT_EQ(info.chips[1].getWidth(), 10) << "the empty second entry is a 10-px gap";
    EXPECT_EQ(info.chips[2].getX(), info.chips[1].getRight());
    EXPECT_EQ(info.chips[2].getWidth(), (int) (info.chips[2].returnBackgroundWidth() + 10.0f));
    EXPECT_FLOAT_EQ(info.chips[5].returnBackgroundWidth(), 0.0f) << "an empty chip paints no box";
}

TEST(BrowserHeader, TwentyChipsAtMostAndThoseCrossingTheEdgeGoOutOfSight)
{
    ShellRig rig;
    auto& info = rig.openBrowser().patchInfo;
    info.setSize(1000, 123);
    auto node = addNode(rig, "Many");
    node.setProperty(ids::Category, "Cat", nullptr);
    for (int i = 0; i < 10; ++i)
    {
        node.setProperty("types" + juce::String(i), "T" + juce::String(i), nullptr);
        node.setProperty("timbres" + juce::String(i), "M" + juce::String(i), nullptr);
    }
    selectWithoutLoad(rig, node);

    // Entry 0 is the category, 1 the gap, 2 to 11 are T0 to T9 and 12 to 19 are M0 to M7, so M8
    // and M9 get no chip.
    EXPECT_EQ(info.chips[19].getText(), "M7") << "category, gap, ten types, then timbres up to the 20th entry";
    const auto inSight = chipsInSight(info);
    ASSERT_GT(inSight.size(), 2);
    ASSERT_LT(inSight.size(), 20);
    // The number of chips in sight doubles as the index of the first hidden one: a chip shown
    // after a hidden one would be met here with an x other than 2000. The asserts above make sure
    // that neither part is empty.
    for (size_t k = (size_t) inSight.size(); k < info.chips.size(); ++k)
        EXPECT_EQ(info.chips[k].getX(), 2000) << "chip " << k << " and all after it are out of sight";
    const auto& lastShown = info.chips[(size_t) inSight.size() - 1];
    EXPECT_LE(lastShown.getRight(), 1000);
}

TEST(BrowserHeader, LongNotesShowWholeOnHoverInPlaceOfTheTags)
{
    ShellRig rig;
    auto& browser = rig.openBrowser();
    auto& info = browser.patchInfo;
    auto node = addNode(rig, "Noted");
    node.setProperty(ids::Category, "Pad", nullptr);

    const struct
    {
        juce::String notes;
        bool overlay;
    } cases[] = { { "Short", false }, { juce::String::repeatedString("A long evening of slow filter sweeps and ", 6), true } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.notes.length());
        node.setProperty(ids::Notes, c.notes, nullptr);
        selectWithoutLoad(rig, node);
        auto& notes = info.notesValue;
        rig.mouse.moveTo(notes, notes.getLocalBounds().toFloat().getCentre());
        Pump::forMilliseconds(5);
        EXPECT_EQ(info.notesOverlay.isVisible(), c.overlay);
        EXPECT_EQ(info.chips[0].isVisible(), ! c.overlay);
        EXPECT_EQ(info.tagsCaption.isVisible(), ! c.overlay);
        if (c.overlay)
        {
            EXPECT_EQ(info.notesOverlay.getText(), c.notes);
        }

        // Leaving the notes has to bring the tags back. It also puts the mouse outside again, so
        // the next case starts with a fresh entry into the notes.
        rig.mouse.moveTo(browser.bottomBar, { 5.0f, 5.0f });
        Pump::forMilliseconds(5);
        EXPECT_FALSE(info.notesOverlay.isVisible());
        EXPECT_TRUE(info.chips[0].isVisible());
        EXPECT_TRUE(info.tagsCaption.isVisible());
    }
}
