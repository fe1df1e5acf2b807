#pragma once

#include "gui/editor/ProductIdentity.h"
#include "standalone/PluginStandaloneWindow.h"
#include "standalone/SettingsFiles.h"

namespace juce
{
/** The desktop application: its settings file, the main window with the device host that owns the one
    processor, and the quit and shut-down order. */
class PluginStandalone : public JUCEApplication
{
public:
    PluginStandalone();

    const String getApplicationName() override { return ProductIdentity::name; }
    const String getApplicationVersion() override { return ProductIdentity::version; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void anotherInstanceStarted (const String&) override {}

    void initialise (const String& commandLine) override;
    void shutdown() override;
    void systemRequestedQuit() override;

private:
    std::unique_ptr<PluginStandaloneWindow> createWindow();

    SettingsFiles settingsFiles;
    std::unique_ptr<PluginStandaloneWindow> mainWindow;
};
} // namespace juce
