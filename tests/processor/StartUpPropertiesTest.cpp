/*
 * Plays through start-up and shut-down against a properties file in a scratch folder.
 * StartedServices reads the store once, hands the settings, mappings and folders to their owners,
 * and writes them back in shutDown(). The tests start from no file, a damaged file and a file with
 * few settings, and check that the services come up complete each time.
 */
#include "patches/KV_GzipHandler.h"
#include "processor/MidiCCManager.h"
#include "processor/Paths.h"
#include "processor/PluginProcessor.h"
#include "processor/PropertiesFileStore.h"
#include "processor/UserSettings.h"
#include "tests/processor/ProcessorScratch.h"

#include <gtest/gtest.h>

namespace
{
// The settings, mappings and folders as the processor takes them from the properties
// file at start-up, and the write it makes at shut-down.
struct StartedServices
{
    explicit StartedServices(juce::AudioProcessorValueTreeState& tree)
        : store(Paths::getPluginPropertiesFile()),
          settings(store.getStoredUserSettings()),
          midi(tree, store.getStoredMidiMappings()),
          folders(store.getPatchFolders(Paths::getDefaultPatchFolders()))
    {
    }

    // Passes the current settings and mappings with no browser trees, so the file must get its
    // browser node from the store itself.
    bool shutDown() { return store.write({ *settings.getTree(), folders, {}, midi.mappingTree }); }

    // Must stay the first member: members are built in the order of declaration, and the three
    // below are initialised from the store.
    PropertiesFileStore store;
    UserSettings settings;
    MidiCCManager midi;
    juce::Array<juce::File> folders;
};

class StartUp : public ::testing::Test
{
protected:
    // Declared before the processor, so the scratch folder is set up first and outlasts it.
    ProcessorScratch scratch;
    Morvex3AudioProcessor processor;
};

TEST_F(StartUp, FirstRunHasDefaultsAndWritesNothingUntilShutDown)
{
    {
        StartedServices services(processor.getValueTreeState());
        EXPECT_TRUE(services.settings.getTree()->isEquivalentTo(*UserSettings::generateDefaultUserSettings()));
        EXPECT_FALSE((bool) services.midi.mappingTree["learn"]);
        EXPECT_EQ(services.midi.mappingTree["param"].toString(), "VCO1FreqCoarse");
        // The order counts here: the factory presets folder comes before the user's.
        EXPECT_EQ(services.folders, (juce::Array<juce::File> { juce::File(Paths::getPathToPresetsFolder()),
                                                               Paths::getUserPresetsFolder() }));
        // The patch library may be built at start-up; the properties file is not.
        EXPECT_FALSE(scratch.propertiesFile().exists());
        ASSERT_TRUE(services.shutDown());
    }

    const auto props = KV_GzipHandler::getValueTreeFromFile(scratch.propertiesFile());
    ASSERT_EQ(props.getType().toString(), "props");
    EXPECT_TRUE(props.getChildWithName("user").isValid());
    EXPECT_TRUE(props.getChildWithName("UPB_Props").isValid());
    EXPECT_TRUE(props.getChildWithName("MIDICC").isValid()) << "even without learned controllers";
}

TEST_F(StartUp, DamagedFileNeverLosesTheFoldersAcrossRestarts)
{
    ASSERT_TRUE(scratch.propertiesFile().getParentDirectory().createDirectory());
    ASSERT_TRUE(scratch.propertiesFile().replaceWithText("not a properties file"));

    // The first run meets the damaged file, the second meets what the first wrote at shut-down.
    // Defaults lost in that write would show only in the second run.
    for (int run = 0; run < 2; ++run)
    {
        StartedServices services(processor.getValueTreeState());
        EXPECT_EQ(services.folders, Paths::getDefaultPatchFolders()) << run;
        EXPECT_EQ(services.settings.getTree()->getNumProperties(), 14) << run;
        ASSERT_TRUE(services.shutDown()) << run;
    }
    // After two shut-downs the backup must still hold the original text.
    EXPECT_EQ(scratch.propertiesFile().getSiblingFile("props.kelvane.unreadable").loadFileAsString(),
              "not a properties file");
}

TEST_F(StartUp, OlderFileWithFewerSettingsStartsComplete)
{
    // The file holds two settings and has neither a browser node nor mappings, so everything else
    // must be filled in.
    juce::ValueTree props("props");
    juce::ValueTree user("user");
    user.setProperty("EditorSkin", 1, nullptr);
    user.setProperty("subBlockProcessingSize", 9, nullptr);
    props.appendChild(user, nullptr);
    ASSERT_TRUE(KV_GzipHandler::writeValueTreeToFile(props, scratch.propertiesFile()));

    StartedServices services(processor.getValueTreeState());
    const auto& settings = *services.settings.getTree();
    EXPECT_EQ(settings.getNumProperties(), 14);
    EXPECT_EQ((int) settings["EditorSkin"], 1);
    // The stored 9 is not taken over: the setting is expected to come back as 3, while the valid
    // EditorSkin value is kept.
    EXPECT_EQ((int) settings["subBlockProcessingSize"], 3);
    EXPECT_EQ((int) settings["width"], 1185);
    EXPECT_EQ((int) settings["height"], 751);
    EXPECT_EQ(services.folders, Paths::getDefaultPatchFolders());
    EXPECT_EQ(services.midi.mappingTree["param"].toString(), "VCO1FreqCoarse");
}
} // namespace
