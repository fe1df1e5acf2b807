/*
 * Runs the application from settings file to quit. The constructor checks the file and sets where
 * it lives, initialise then builds the window through createWindow, and systemRequestedQuit leads
 * to shutdown once no modal component is left. appProperties owns the settings that the window
 * only points to, which fixes the order at both ends.
 */
#include "standalone/PluginStandalone.h"

#include "gui/toolkit/DefaultLookAndFeel.h"
#include "standalone/SettingsFileGate.h"

namespace juce
{
PluginStandalone::PluginStandalone()
{
    PluginHostType::jucePlugInClientCurrentWrapperType = AudioProcessor::wrapperType_Standalone;
    // The gate has to run before getUserSettings opens and parses the file.
    SettingsFileGate::admitFile (settingsOptions().getDefaultFile());
    appProperties.setStorageParameters (settingsOptions());
}

PropertiesFile::Options PluginStandalone::settingsOptions()
{
    PropertiesFile::Options options;
    options.applicationName = "Morvex3";
    options.filenameSuffix = ".settings";
    options.osxLibrarySubFolder = "Application Support";
    options.folderName = "Kelvane/Morvex3";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = PropertiesFile::storeAsXML;
    return options;
}

void PluginStandalone::initialise (const String&)
{
    installDefaultLookAndFeel();
    mainWindow = createWindow();
    mainWindow->setVisible (true);
}

std::unique_ptr<PluginStandaloneWindow> PluginStandalone::createWindow()
{
    auto* settings = appProperties.getUserSettings();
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

    if (ModalComponentManager::getInstance()->cancelAllModalComponents())
    {
        // Dismissed dialogues need the message loop to finish closing, so the quit is retried
        // after 100 ms.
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
    // The window uses the settings until it is gone; saving afterwards catches its last changes.
    mainWindow = nullptr;
    appProperties.saveIfNeeded();
}
} // namespace juce
