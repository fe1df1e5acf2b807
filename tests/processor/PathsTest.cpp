/*
 * Checks how the instrument's file paths are derived from two roots, one for the user and one for
 * the machine. A ProcessorScratch puts both roots inside a scratch folder for as long as it lives,
 * so the expected paths can be spelled out relative to them. Roots nest: an inner replacement
 * hides the outer one and gives it back when its scope closes.
 */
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
    // Arrays compare element by element, so the order is fixed too: the machine's folder comes
    // first, the user's second.
    EXPECT_EQ(Paths::getDefaultPatchFolders(),
              (juce::Array<juce::File> { juce::File(Paths::getPathToPresetsFolder()), Paths::getUserPresetsFolder() }));
    EXPECT_TRUE(scratch.scratch.allFiles().isEmpty()) << "building paths creates nothing";
}

TEST(Paths, TestsNeverReachTheFrameworkFolders)
{
    // The test main replaces the roots for the whole run; only paths are compared.
    const auto user = juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory);
    // The presets path hangs off the machine root, so it is held against the common folder and the
    // others against the user's.
    const auto machine = juce::File::getSpecialLocation(juce::File::commonApplicationDataDirectory);

    EXPECT_FALSE(Paths::getPluginPropertiesFile().isAChildOf(user));
    EXPECT_FALSE(Paths::getUserPresetsFolder().isAChildOf(user));
    EXPECT_FALSE(juce::File(Paths::getPathToPresetsFolder()).isAChildOf(machine));
    EXPECT_FALSE(Paths::getMetadataLibraryFile().isAChildOf(user));
}

TEST(Paths, AnInnerReplacementGivesTheOuterRootsBack)
{
    // Taken before the inner scratch exists, so it records the roots that have to come back.
    const auto outer = Paths::getPluginPropertiesFile();
    {
        ProcessorScratch scratch;
        EXPECT_NE(Paths::getPluginPropertiesFile(), outer);
        EXPECT_TRUE(Paths::getPluginPropertiesFile().isAChildOf(scratch.scratch.file("user")));
    }
    EXPECT_EQ(Paths::getPluginPropertiesFile(), outer) << "the replacement ends with its scope";
}
} // namespace
