#include "processor/Paths.h"
#include "tests/processor/ProcessorScratch.h"

#include <gtest/gtest.h>

namespace
{
TEST(Paths, AllFilesLieUnderTheReplacedRoots)
{
    ProcessorScratch scratch;
    const auto user = scratch.scratch.file("user");
    const auto machine = scratch.scratch.file("machine");

    EXPECT_EQ(Paths::getPluginPropertiesFile(),
              user.getChildFile("Application Support/Kelvane/Morvex3/props.kelvane"));
    EXPECT_EQ(juce::File(Paths::getPathToPresetsFolder()),
              machine.getChildFile("Application Support/Kelvane/Morvex3/Patches"));
    EXPECT_EQ(Paths::getUserPresetsFolder(), user.getChildFile("Audio/Presets/Kelvane/Morvex3"));
    EXPECT_EQ(Paths::getMetadataLibraryFile(),
              user.getChildFile("Application Support/Kelvane/Morvex3/UPB_md_lib.xml"));
    EXPECT_EQ(Paths::getDefaultPatchFolders(),
              (juce::Array<juce::File> { juce::File(Paths::getPathToPresetsFolder()), Paths::getUserPresetsFolder() }));
    EXPECT_TRUE(scratch.scratch.allFiles().isEmpty()) << "building paths creates nothing";
}

TEST(Paths, WithoutReplacementTheFrameworkFoldersAreUsed)
{
    // Only compares paths; nothing under the real folders is read or written.
    const auto user = juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory);
    const auto machine = juce::File::getSpecialLocation(juce::File::commonApplicationDataDirectory);

    EXPECT_TRUE(Paths::getPluginPropertiesFile().isAChildOf(user));
    EXPECT_TRUE(Paths::getUserPresetsFolder().isAChildOf(user));
    EXPECT_TRUE(juce::File(Paths::getPathToPresetsFolder()).isAChildOf(machine));

    {
        ProcessorScratch scratch;
        EXPECT_FALSE(Paths::getPluginPropertiesFile().isAChildOf(user));
    }
    EXPECT_TRUE(Paths::getPluginPropertiesFile().isAChildOf(user)) << "the replacement ends with its scope";
}
} // namespace
