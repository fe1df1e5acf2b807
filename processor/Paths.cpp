/*
 * Builds the folders and files the program uses by appending fixed names to a user root and a
 * machine-wide root. Each path asks getRoots afresh, so a ScopedRoots takes effect on the next
 * call but does not alter paths already handed out.
 */
#include "processor/Paths.h"

#include <mutex>
#include <optional>
#include <utility>

namespace
{
const juce::String productName { "Morvex3" };
// Uses productName, which must stay defined above it, since globals in one source file are
// initialised from top to bottom.
const juce::String supportFolder { "Application Support/Kelvane/" + productName };

// Browser worker threads may build paths too, hence the lock.
std::mutex rootsLock;
// Empty means that the framework's folders apply.
std::optional<Paths::Roots> replacedRoots;
} // namespace

Paths::Roots Paths::getRoots()
{
    {
        const std::scoped_lock lock(rootsLock);
        // The copy is made while the lock is held, so a scope ending on another thread cannot
        // change it midway.
        if (replacedRoots.has_value())
            return *replacedRoots;
    }
    return { juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory),
             juce::File::getSpecialLocation(juce::File::commonApplicationDataDirectory) };
}

juce::File Paths::getUserSupportFolder()
{
    return getRoots().userData.getChildFile(supportFolder);
}

juce::File Paths::getPluginPropertiesFile()
{
    return getUserSupportFolder().getChildFile("props.kelvane");
}

juce::String Paths::getPathToPresetsFolder()
{
    return getRoots().machineData.getChildFile(supportFolder + "/Patches").getFullPathName();
}

juce::File Paths::getUserPresetsFolder()
{
    return getRoots().userData.getChildFile("Audio/Presets/Kelvane/" + productName);
}

juce::File Paths::getMetadataLibraryFile()
{
    return getRoots().userData.getChildFile(supportFolder + "/UPB_md_lib.xml");
}

juce::Array<juce::File> Paths::getDefaultPatchFolders()
{
    return { juce::File(getPathToPresetsFolder()), getUserPresetsFolder() };
}

Paths::ScopedRoots::ScopedRoots(Roots replacement)
{
    const std::scoped_lock lock(rootsLock);
    // Keeps whatever was in force, possibly nothing, for the destructor to put back. Scopes must
    // therefore end in reverse order of creation.
    previous = std::exchange(replacedRoots, std::move(replacement));
}

Paths::ScopedRoots::~ScopedRoots()
{
    const std::scoped_lock lock(rootsLock);
    replacedRoots = std::move(previous);
}
