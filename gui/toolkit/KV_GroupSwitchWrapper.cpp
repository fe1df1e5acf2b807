/*
 * Passes a click on with the index held at that moment; before a callback is set, a click does
 * nothing.
 */
#include "gui/toolkit/KV_GroupSwitchWrapper.h"

KV_GroupSwitchWrapper::KV_GroupSwitchWrapper() : button({}, {})
{
    button.setClickingTogglesState(false);
    button.onClick = [this]
    {
        if (onClick)
            onClick(index);
    };
}

void KV_GroupSwitchWrapper::setClickCallback(std::function<void(int)> callback)
{
    onClick = std::move(callback);
}
