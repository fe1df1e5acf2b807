#pragma once

#include "tests/gui/harness/Pump.h"

#include <juce_gui_basics/juce_gui_basics.h>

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
} // namespace OpenMenus
