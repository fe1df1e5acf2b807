#pragma once

#include "standalone/StandaloneHost.h"

namespace juce
{
/** A menu-bar model with no menus: the application shows an empty main menu. */
class PluginStandaloneMenuBar : public MenuBarModel
{
public:
    StringArray getMenuBarNames() override { return {}; }
    PopupMenu getMenuForIndex (int, const String&) override { return {}; }
    void menuItemSelected (int, int) override {}
};

/** The main window: the framework's standalone window and device host without the options button or
    options menu (device settings live in the editor's settings dialogue), with an empty main menu that
    is installed last and removed before the processor goes. Only its final native window carries the
    title. */
class PluginStandaloneWindow : public StandaloneFilterWindow
{
public:
    PluginStandaloneWindow (const String& title, Colour background, PropertySet* settings);
    ~PluginStandaloneWindow() override;

private:
    void removeOptionsButton();
    static void setMainMenu (MenuBarModel* model);

    PluginStandaloneMenuBar menuBar;
};
} // namespace juce
