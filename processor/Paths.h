#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// The instrument's well-known folders and files, built anew on every call from the
// user's and the machine-wide application-data folders that the framework reports
// for the platform (on macOS the two Library folders).
namespace Paths
{
// The two folders every path is built from.
struct Roots
{
    juce::File userData;
    juce::File machineData;
};

// The framework's folders, or those of a ScopedRoots alive at the moment.
Roots getRoots();

// The folder of the program's own files in the user's application-data folder.
juce::File getUserSupportFolder();
// The compressed properties file: user settings, browser state and learned controllers.
juce::File getPluginPropertiesFile();
// The factory patch folder.
juce::String getPathToPresetsFolder();
// The folder where the user's own patches go.
juce::File getUserPresetsFolder();
// The metadata library file of the patch browser.
juce::File getMetadataLibraryFile();
// The patch folders of a first run: factory, then user.
juce::Array<juce::File> getDefaultPatchFolders();

// While alive, every path is built from the given roots instead of the framework's
// folders, so tests never reach a real user's files. An inner one gives the roots back
// to the outer one when it ends.
class ScopedRoots
{
public:
    explicit ScopedRoots(Roots replacement);
    ~ScopedRoots();

    ScopedRoots(const ScopedRoots&) = delete;
    ScopedRoots& operator=(const ScopedRoots&) = delete;

private:
    std::optional<Roots> previous;
};
} // namespace Paths
