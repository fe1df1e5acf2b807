/*
 * Starts and ends the desktop application. Start-up installs the look, opens the settings and
 * shows the window; quitting saves the plug-in state first, and shutdown destroys the window
 * before the settings are written.
 */
#include "standalone/PluginStandalone.h"

#include "gui/toolkit/DefaultLookAndFeel.h"
#include "standalone/SettingsFileGate.h"

namespace juce
{
PluginStandalone::PluginStandalone()
{
    PluginHostType::jucePlugInClientCurrentWrapperType = AudioProcessor::wrapperType_Standalone;
}

void PluginStandalone::initialise (const String&)
{
    installDefaultLookAndFeel();
    mainWindow = createWindow();
    mainWindow->setVisible (true);
}

std::unique_ptr<PluginStandaloneWindow> PluginStandalone::createWindow()
{
    settingsFiles.open();
    auto* settings = &settingsFiles.getUserSettings();
    // Runs between opening and building the window, because the device host reads these values as
    // it starts.
    SettingsFileGate::admitValues (*settings);
    return std::make_unique<PluginStandaloneWindow> (
        getApplicationName(),
        LookAndFeel::getDefaultLookAndFeel().findColour (ResizableWindow::backgroundColourId),
        settings);
}

void PluginStandalone::systemRequestedQuit()
{
    if (mainWindow != nullptr)
        mainWindow->pluginHolder->savePluginState();

    // Cancelled dialogues need the message loop to unwind, so the quit is tried again 100 ms
    // later.
    if (ModalComponentManager::getInstance()->cancelAllModalComponents())
    {
        Timer::callAfterDelay (100, []
        {
            if (auto* app = JUCEApplicationBase::getInstance())
                app->systemRequestedQuit();
        });
        return;
    }

    quit();
}

void PluginStandalone::shutdown()
{
    mainWindow = nullptr;
    settingsFiles.saveIfNeeded();
}
} // namespace juce
