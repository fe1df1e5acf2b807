#pragma once

#include "gui/toolkit/KVJuce_UPB_AlertManager.h"
#include "gui/toolkit/KVJuce_UPB_LookAndFeel.h"
#include "tests/browser/support/BrowserFixture.h"
#include "tests/gui/harness/DesktopWindow.h"
#include "tests/gui/harness/HeldKeys.h"
#include "tests/gui/harness/Mouse.h"
#include "tests/gui/harness/OpenMenus.h"
#include "tests/gui/harness/Pump.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

// A desktop window under the browser look, as the browser gives its lists, with
// an alert host over the whole window, the fixture's library and manager, and
// the mouse and keys of the GUI harness. Lists are placed side by side.
namespace BrowserTesting
{
class AlertHost : public juce::Component
{
public:
    AlertHost() : manager (this) { setInterceptsMouseClicks (false, true); }

    void resized() override
    {
        for (auto& alert : manager.alerts)
            alert->setBounds (getLocalBounds());
    }

    KVJuce_UPB_AlertManager manager;
};

// The window is also the drag container the editor is in the program.
class ListWindow : public DesktopWindow, public juce::DragAndDropContainer
{
public:
    using DesktopWindow::DesktopWindow;
};

class ListStage : public Fixture
{
public:
    ListStage()
    {
        window.setLookAndFeel (&look);
        window.place (alertHost, { 0, 0, 1200, 700 });
        alertHost.setAlwaysOnTop (true);
    }

    ~ListStage()
    {
        juce::PopupMenu::dismissAllActiveMenus();
        alertHost.manager.alerts.clear();
        window.removeAllChildren();
        window.setLookAndFeel (nullptr);
        Pump::forMilliseconds (10);
    }

    // Places a list in column `column` (200 wide, 500 high).
    void place (juce::Component& list, int column)
    {
        window.place (list, { column * 210, 10, 200, 500 });
        alertHost.toFront (false);
    }

    // A point in the middle of a row of a list box, in the list's coordinates.
    static juce::Point<float> rowPoint (const juce::ListBox& list, int row, float x = 40.0f)
    {
        return { x, (float) (row * list.getRowHeight()) + list.getRowHeight() * 0.5f };
    }

    void click (juce::ListBox& list, int row, juce::ModifierKeys held = {})
    {
        keys.change (held);
        mouse.click (list, rowPoint (list, row));
        keys.change ({});
        Pump::forMilliseconds (5);
    }

    void rightClick (juce::ListBox& list, int row)
    {
        mouse.click (list, rowPoint (list, row), juce::ModifierKeys::rightButtonModifier);
        Pump::forMilliseconds (5);
    }

    void press (juce::Component& target, const juce::KeyPress& key)
    {
        target.getTopLevelComponent()->getPeer()->handleKeyPress (key);
        Pump::forMilliseconds (5);
    }

    // The open menu windows, other than the test's own window.
    std::vector<juce::Component*> menuWindows() const { return OpenMenus::windowsBesides (window); }

    bool menuOpens() { return Pump::until ([this] { return ! menuWindows().empty(); }, 500); }

    // Clicks item `index` of the open menu.
    void chooseMenuItem (int index)
    {
        ASSERT_TRUE (menuOpens());
        auto* menu = menuWindows().front();
        ASSERT_LT (index, menu->getNumChildComponents());
        OpenMenus::clickItem (mouse, *menu, index);
        ASSERT_TRUE (Pump::until ([this] { return menuWindows().empty(); }));
        Pump::forMilliseconds (20);
    }

    KVJuce_UPB_Alert* lastAlert() { return alertHost.manager.alerts.empty() ? nullptr : alertHost.manager.alerts.back().get(); }

    KVJuce_UPB_LookAndFeel look;
    ListWindow window { juce::Rectangle<int> { 20, 20, 1200, 700 } };
    AlertHost alertHost;
    HeldKeys keys;
    Mouse mouse { keys };
};

// The texts of a list tree's rows, joined.
inline juce::String rowTexts (const juce::ValueTree& tree)
{
    juce::StringArray texts;
    for (const auto& child : tree)
        texts.add (child.getType().toString());
    return texts.joinIntoString (", ");
}

// The texts of the rows whose "selected" is true.
inline juce::String selectedTexts (const juce::ValueTree& tree)
{
    juce::StringArray texts;
    for (const auto& child : tree)
        if (static_cast<bool> (child["selected"]))
            texts.add (child.getType().toString());
    return texts.joinIntoString (", ");
}

// The "selected" changes a tree's listeners hear, in order: "Bass=1", "ALL=0".
class SelectionLog : public juce::ValueTree::Listener
{
public:
    explicit SelectionLog (juce::ValueTree t) : tree (std::move (t)) { tree.addListener (this); }
    ~SelectionLog() override { tree.removeListener (this); }

    void valueTreePropertyChanged (juce::ValueTree& row, const juce::Identifier& property) override
    {
        if (property == juce::Identifier ("selected"))
            changes.add (row.getType().toString() + "=" + (static_cast<bool> (row[property]) ? "1" : "0"));
    }

    juce::StringArray changes;

private:
    juce::ValueTree tree;
};
} // namespace BrowserTesting
