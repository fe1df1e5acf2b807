#include "standalone/PluginStandaloneWindow.h"

#include "gui/editor/ScreenFit.h"

namespace juce
{
PluginStandaloneWindow::PluginStandaloneWindow (const String& title, Colour background, PropertySet* settings)
    : StandaloneFilterWindow ({}, background, settings, false)
{
    // The framework builds a first native window and replaces it before its constructor ends; only
    // the one that stays is titled, so whoever looks for the window by its title (a window manager,
    // a test sending the close request) never finds one that vanishes.
    setName (title);
    setTitle (title);
    removeOptionsButton();
    // A stored position or size partly off every display comes back onto the nearest one.
    if (auto* processor = getAudioProcessor())
        if (auto* editor = processor->getActiveEditor())
            ScreenFit::keepWindowOnScreen (*editor);
    setMainMenu (&menuBar);
}

PluginStandaloneWindow::~PluginStandaloneWindow()
{
    // The menu goes before the base class deletes the device host and with it the processor.
    setMainMenu (nullptr);
}

void PluginStandaloneWindow::removeOptionsButton()
{
    for (auto* child : getChildren())
    {
        if (auto* button = dynamic_cast<TextButton*> (child); button != nullptr && button->getButtonText() == "Options")
        {
            removeChildComponent (button);
            return;
        }
    }
}

void PluginStandaloneWindow::setMainMenu (MenuBarModel* model)
{
   #if JUCE_MAC
    MenuBarModel::setMacMainMenu (model);
   #else
    ignoreUnused (model); // only macOS has an application-wide main menu
   #endif
}
} // namespace juce
