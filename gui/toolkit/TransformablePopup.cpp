/*
 * Shows a reusable menu asynchronously: each showing updates the ticks, takes on the component's
 * look and then opens with the owner's row height.
 */
#include "gui/toolkit/TransformablePopup.h"

TransformablePopup::~TransformablePopup()
{
    // An open menu would call back into an owner that is going away.
    dismissAllActiveMenus();
    setLookAndFeel (nullptr);
}

void TransformablePopup::showPopupMenu (std::function<void (int)> callback, juce::Component* component)
{
    if (currentItemId >= 1 && hasAnyNonSeparatorItem())
        tickCurrentItem();

    // Taken at each showing, so the menu follows the component's present look. The component must
    // not be null.
    setLookAndFeel (&component->getLookAndFeel());
    showMenuAsync (juce::PopupMenu::Options().withStandardItemHeight ((int) standardItemHeight), std::move (callback));
}

bool TransformablePopup::hasAnyNonSeparatorItem() const
{
    for (MenuItemIterator items (*this); items.next();)
        if (! items.getItem().isSeparator)
            return true;

    return false;
}

void TransformablePopup::tickCurrentItem()
{
    // The second argument makes the iterator enter submenus, so a current choice nested there is
    // ticked too.
    for (MenuItemIterator items (*this, true); items.next();)
    {
        auto& item = items.getItem();

        // Items with id 0, such as separators, keep their tick state; with currentItemId 3, item 3
        // is ticked and other ids are cleared.
        if (item.itemID != 0)
            item.isTicked = item.itemID == currentItemId;
    }
}
