#pragma once

#include "processor/Paths.h"
#include "resources/ImageHandler.h"

#include <memory>

// A stage's data away from the user's files: a fresh folder under the temporary directory that
// holds the user and machine roots and the image cache of the given archive. Both are undone,
// and the folder removed, when it goes.
class ScratchDataFolders
{
public:
    // The folder's name starts with the prefix, so a left-over one shows what made it.
    ScratchDataFolders(const juce::String& prefix, const juce::File& archive);
    ~ScratchDataFolders();

    ScratchDataFolders(const ScratchDataFolders&) = delete;
    ScratchDataFolders& operator=(const ScratchDataFolders&) = delete;

    const juce::File folder;

private:
    std::unique_ptr<Paths::ScopedRoots> roots;
    std::unique_ptr<Paths::ScopedImages> images;
};
