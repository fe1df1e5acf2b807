#pragma once

#include "gui/editor/Morvex3AudioProcessorEditor.h"
#include "processor/Paths.h"
#include "processor/PluginProcessor.h"
#include "standalone/PluginStandaloneWindow.h"
#include "tools/snapshot/ScratchDataFolders.h"

#include <memory>

// The application's own main window in this process, with its device host, processor and editor,
// away from the user's files: scratch data folders and settings file, the given resource archive,
// and the given device type made the current one. For the snapshot tool, the benchmarks and the
// tests that reach the device host as the program does.
class StandaloneStage
{
public:
    StandaloneStage(const juce::File& archive, std::unique_ptr<juce::AudioIODeviceType> deviceType);
    ~StandaloneStage();

    StandaloneStage(const StandaloneStage&) = delete;
    StandaloneStage& operator=(const StandaloneStage&) = delete;

    juce::PluginStandaloneWindow& getWindow() { return *window; }
    juce::StandalonePluginHolder& getHost() { return *window->getPluginHolder(); }
    Morvex3AudioProcessor& getProcessor() { return dynamic_cast<Morvex3AudioProcessor&>(*getHost().processor); }
    Morvex3AudioProcessorEditor& getEditor();
    juce::ValueTree& settings() { return *getProcessor().getUserSettings(); }

private:
    const ScratchDataFolders scratch;
    std::unique_ptr<juce::PropertiesFile> settingsFile;
    std::unique_ptr<juce::PluginStandaloneWindow> window;
};
