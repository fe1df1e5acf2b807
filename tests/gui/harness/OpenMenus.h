#pragma once

#include "tests/gui/harness/Mouse.h"
#include "tests/gui/harness/Pump.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace OpenMenus
{
// Whether a popup menu is open right now (the framework opens one at once when asked); closes
// every open menu. Asked without pumping first: a menu under the harness's synthetic mouse may
// close itself at its first timer tick when the real pointer lies elsewhere.
inline bool closeIfOneIsOpen()
{
    const bool open = juce::PopupMenu::dismissAllActiveMenus();
    Pump::forMilliseconds(20);
    return open;
}

// The visible desktop windows other than the test's own: the open menus.
inline std::vector<juce::Component*> windowsBesides(const juce::Component& main)
{
    std::vector<juce::Component*> found;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent(i); c != &main && c->isVisible())
            found.push_back(c);
    return found;
}

// Clicks item `index` of an open menu. The menu polls the mouse and ignores a release just
// after it opened, so the pointer rests on the item first.
inline void clickItem(Mouse& mouse, juce::Component& menu, int index)
{
    auto* item = menu.getChildComponent(index);
    const auto centre = item->getLocalBounds().getCentre().toFloat();
    mouse.moveTo(*item, centre);
    Pump::forMilliseconds(300);
    mouse.press(*item, centre);
    Pump::forMilliseconds(100);
    mouse.release(*item, centre);
}
} // namespace OpenMenus
