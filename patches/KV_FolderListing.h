#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// Lists the files of a folder and its sub-folders by their names' bytes on disk. Linux
// allows any bytes in a name, and the framework's listing writes past its buffer on some
// that are not UTF-8, so names are tested here before they become strings.
// Hidden files and folders are skipped, symbolic links followed, no folder is listed
// twice, and only regular files are found (a FIFO or device would block a read).
class KV_FolderListing
{
public:
    struct Found
    {
        // Files whose names match, in the order the folders yield them, a sub-folder's
        // files where the sub-folder is met.
        juce::Array<juce::File> files;
        // Matching files whose paths are not UTF-8, shown with U+FFFD in place of the
        // bytes that are not: for reporting only, they name no file.
        std::vector<juce::File> unusableNames;
    };

    // patterns: wildcards such as "*.xml", matched without regard to letter case.
    static Found find (const juce::File& folder, const juce::StringArray& patterns);
};
