#pragma once

#include "browser/library/KVJuce_UPB_PatchLibrary.h"
#include "tests/browser/support/ListStage.h"

#include <gtest/gtest.h>

#include <memory>

// The real browse page in the test window over the fixture's library and patch
// manager, with helpers that click its rows and buttons, type into its search
// field and answer its alerts.
namespace BrowserTesting
{
class BrowsePageStage : public ListStage
{
public:
    BrowsePageStage() { writePatchFiles(); }

    ~BrowsePageStage() { page.reset(); }

    // Builds (or rebuilds) the page over the same GUI state and lets its first updates run.
    KVJuce_UPB_PatchLibrary& build (juce::Rectangle<int> bounds = { 0, 0, 1180, 600 })
    {
        page.reset();
        page = std::make_unique<KVJuce_UPB_PatchLibrary> (directories, *manager, guiProperties, alertHost.manager);
        window.place (*page, bounds);
        alertHost.toFront (false);
        Pump::forMilliseconds (30);
        return *page;
    }

    KVJuce_UPB_List& collections() { return page->getCollectionList(); }
    KVJuce_UPB_List& categories() { return page->getCategoryList(); }
    KVJuce_UPB_List& types() { return page->getTypesList(); }
    KVJuce_UPB_List& timbres() { return page->getTimbresList(); }
    KVJuce_UPB_PatchList& patches() { return page->getPatchList(); }

    // Clicks the row showing text; with command held it adds to the selection or takes a row out.
    void clickTag (KVJuce_UPB_List& list, const juce::String& text, bool command = false)
    {
        const int row = list.findRow (text);
        ASSERT_GE (row, 0) << text.toStdString() << " in " << rowTexts (list.listTree).toStdString();
        list.scrollToEnsureRowIsOnscreen (row);
        Pump::forMilliseconds (5);
        const auto area = list.getRowPosition (row, true);
        keys.change (command ? juce::ModifierKeys::commandModifier : juce::ModifierKeys());
        mouse.click (list, area.getCentre().toFloat());
        keys.change ({});
        Pump::forMilliseconds (5);
    }

    void clickButton (juce::Button& button)
    {
        mouse.click (button, button.getLocalBounds().getCentre().toFloat());
        Pump::forMilliseconds (10);
    }

    // Types text into the search field as keys, replacing what it held.
    void typeSearch (const juce::String& text)
    {
        auto& field = page->getPatchHeader().searchField;
        field.grabKeyboardFocus();
        field.selectAll();
        press (field, juce::KeyPress (juce::KeyPress::deleteKey));
        for (auto character : text)
            press (field, juce::KeyPress (0, {}, character));
        Pump::forMilliseconds (20);
    }

    // Waits for the newest alert to show and presses its button 0, 1 or 2.
    void answer (int button)
    {
        auto* alert = lastAlert();
        ASSERT_NE (alert, nullptr);
        ASSERT_TRUE (Pump::until ([alert] { return alert->isShowing(); }));
        auto& pressed = button == 0 ? alert->button1 : (button == 1 ? alert->button2 : alert->button3);
        mouse.click (pressed, pressed.getLocalBounds().getCentre().toFloat());
        Pump::forMilliseconds (20);
    }

    // The patch list's rows as a sorted set of names.
    juce::String patchSet()
    {
        juce::StringArray names;
        for (const auto& row : patches().listTree)
            names.add (row.getType().toString());
        names.sort (false);
        return names.joinIntoString (", ");
    }

    juce::Array<juce::File> directories;
    std::unique_ptr<KVJuce_UPB_PatchLibrary> page;
};
} // namespace BrowserTesting
