/*
 * Fetches the switch faces by file name; the on/off constructor runs after the base one, so its
 * images are the ones kept.
 */
#include "gui/toolkit/KV_SwitchWrapper.h"

#include "resources/ImageFetch.h"

KV_SwitchWrapper::KV_SwitchWrapper()
    : button(Paths::fetchImage("Grey switch BLACK-DWN.png"), Paths::fetchImage("Grey switch BLACK-UP.png"))
{
}

KV_OnOffSwitchWrapper::KV_OnOffSwitchWrapper()
{
    button.onImage = Paths::fetchImage("Grey switch-on-41x61.png");
    button.offImage = Paths::fetchImage("Grey switch-off-41x61.png");
}
