#pragma once

#include "resources/CPTFile.h"

#include <memory>

// The program's access to the resource archive: opens it once and never throws. When the archive
// is absent, is not a file or is unusable, archiveMissing is set and no archive is held. Entries
// whose bytes cannot be decoded, even when extracted anew, are listed in damagedEntries.
class ImageHandler
{
public:
    // The installed archive, entries cached in the framework's temporary folder.
    ImageHandler();
    // The given archive file, entries cached in the given folder.
    ImageHandler(const juce::File& archiveFile, const juce::File& cacheFolder);

    ImageHandler(const ImageHandler&) = delete;
    ImageHandler& operator=(const ImageHandler&) = delete;

    // Where the installed archive lies: beside the factory patch folder.
    static juce::String getPathToCPT();

    bool archiveMissing = false;
    std::unique_ptr<kvx::CPTFile> archive;
    // In the order they were found; each is drawn blank and not read again.
    juce::StringArray damagedEntries;
};

namespace Paths
{
// Stands for the program's one ImageHandler: `Paths::Images->archiveMissing`. The handle on the
// installed archive is opened on first use, so nothing reads the archive before the program
// (or a test) asks for it; a ScopedImages alive at the moment stands in for it.
class SharedImageHandler
{
public:
    ImageHandler& operator*() const;
    ImageHandler* operator->() const { return &**this; }
};

inline constexpr SharedImageHandler Images;

// While alive, Paths::Images is a handle opened on the given archive file, with its extracted
// entries cached in the given folder. An inner one gives the outer handle back when it ends.
class ScopedImages
{
public:
    ScopedImages(const juce::File& archiveFile, const juce::File& cacheFolder);
    ~ScopedImages();

    ScopedImages(const ScopedImages&) = delete;
    ScopedImages& operator=(const ScopedImages&) = delete;

private:
    ImageHandler handle;
    ImageHandler* previous;
};
} // namespace Paths
