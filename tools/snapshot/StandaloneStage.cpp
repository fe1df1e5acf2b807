/*
 * Starts the standalone window over scratch data, then switches its device manager to the given
 * type before showing it. The order matters: the settings file and wrapper type must exist before
 * the window is constructed.
 */
#include "tools/snapshot/StandaloneStage.h"

#include "tools/snapshot/DisplayErrors.h"

StandaloneStage::StandaloneStage(const juce::File& archive, std::unique_ptr<juce::AudioIODeviceType> deviceType)
    : scratch("morvex-standalone-", archive)
{
    tolerateDisplayErrors();
    settingsFile = std::make_unique<juce::PropertiesFile>(scratch.folder.getChildFile("Morvex3.settings"), juce::PropertiesFile::Options());

    // As the application object does before its window exists: the host and the dialogue look for it.
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Standalone;
    window = std::make_unique<juce::PluginStandaloneWindow>("Morvex3", juce::Colours::black, settingsFile.get());

    auto& devices = getHost().deviceManager;
    // Read before the move below, which leaves deviceType null.
    const auto typeName = deviceType->getTypeName();
    devices.addAudioDeviceType(std::move(deviceType));
    devices.setCurrentAudioDeviceType(typeName, true);

    window->setTopLeftPosition(0, 0);
    window->setVisible(true);
}

StandaloneStage::~StandaloneStage()
{
    // The window was given a raw pointer to the settings file, so it is destroyed first.
    window = nullptr;
    settingsFile = nullptr;
}

Morvex3AudioProcessorEditor& StandaloneStage::getEditor()
{
    return dynamic_cast<Morvex3AudioProcessorEditor&>(*getProcessor().getActiveEditor());
}
