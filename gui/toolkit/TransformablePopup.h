#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A popup menu that ticks its owner's current choice, draws in the look of the
// component it belongs to and uses a row height its owner chooses. Built once,
// shown many times; destroying it closes every open menu of the program.
class TransformablePopup : public juce::PopupMenu
{
public:
    TransformablePopup() = default;
    ~TransformablePopup();

    // Shows the menu asynchronously; `callback` receives the chosen item id, or 0
    // when the menu is dismissed without a choice.
    void showPopupMenu (std::function<void (int)> callback, juce::Component* component);

    float standardItemHeight = 30.0f;
    // The id of the item to tick; 0 or below leaves every tick as it is.
    int currentItemId = 0;

private:
    bool hasAnyNonSeparatorItem() const;
    void tickCurrentItem();
};
