#pragma once

#include "patches/KV_TaskProgress.h"

#include <juce_data_structures/juce_data_structures.h>

#include <functional>
#include <vector>

// What one library rescan found: the new library, built aside from the live one,
// and the files it turned away, each list in the order of discovery.
struct KV_LibraryScanResult
{
    juce::ValueTree library;
    std::vector<juce::File> invalidPatchFiles;
    std::vector<juce::File> unreadablePatchFiles; // could not be opened or too large to be a patch
    std::vector<juce::File> legacyPatchFiles;
    std::vector<juce::File> duplicatePatchFiles;
    // Matching files whose paths are not UTF-8: the program can neither list nor store
    // them, so they are only reported (by a path that shows the bytes it cannot use).
    std::vector<juce::File> unusableNameFiles;
};

// Builds a metadata library from the patch files of a list of folders. Touches
// no shared state, so it may run on a worker thread while the message thread
// keeps using the live library.
class KV_LibraryScanner
{
public:
    // Files the scan looks at, matched without regard to letter case.
    static constexpr const char* filePatterns = "*.xml;*.aupreset;*.pbk;*.mmm";

    // Classes every matching file of the folders, in order: legacy (when the test
    // is set and accepts it), invalid, duplicate (a patch name already met) or a
    // library node. A stop request ends the scan before the next file; what was
    // found so far is returned. `files` receives each folder's listing in turn.
    static KV_LibraryScanResult scan (KV_TaskProgress* progress,
                                      const juce::Array<juce::File>& folders,
                                      juce::Array<juce::File>& files,
                                      const std::function<bool (juce::File)>& isLegacy);

    // True when the patch lacks one of its three parts or a required metadata
    // property, has an empty collection, or names a file (non-empty name) that
    // does not exist as a file.
    static bool testForInvalidPatch (const juce::ValueTree& patch, const juce::File& file);
};
