/*
 * Opens the resource archive and picks which handle Paths::Images stands for: the one a live
 * ScopedImages has put in replacedHandle, otherwise the installed one, built on first use. A
 * kvx::Exception while opening becomes the archiveMissing flag.
 */
#include "resources/ImageHandler.h"

#include "processor/Paths.h"

#include <utility>

namespace
{
// Used on the message thread only, as every fetch is.
ImageHandler* replacedHandle = nullptr;

ImageHandler& installedHandle()
{
    static ImageHandler handle;
    return handle;
}
} // namespace

ImageHandler::ImageHandler()
    : ImageHandler(juce::File(getPathToCPT()), juce::File::getSpecialLocation(juce::File::tempDirectory))
{
}

ImageHandler::ImageHandler(const juce::File& archiveFile, const juce::File& cacheFolder)
{
    if (! archiveFile.existsAsFile())
    {
        archiveMissing = true;
        return;
    }
    try
    {
        archive = std::make_unique<kvx::CPTFile>(archiveFile.getFullPathName(), cacheFolder);
    }
    catch (const kvx::Exception&)
    {
        archiveMissing = true;
    }
}

juce::String ImageHandler::getPathToCPT()
{
    return Paths::getRoots()
        .machineData.getChildFile("Application Support/Kelvane/Morvex3/data.cpt4")
        .getFullPathName();
}

ImageHandler& Paths::SharedImageHandler::operator*() const
{
    return replacedHandle != nullptr ? *replacedHandle : installedHandle();
}

// The handle is opened before the exchange runs, because members initialise in declaration order.
Paths::ScopedImages::ScopedImages(const juce::File& archiveFile, const juce::File& cacheFolder)
    : handle(archiveFile, cacheFolder), previous(std::exchange(replacedHandle, &handle))
{
}

Paths::ScopedImages::~ScopedImages()
{
    // Scopes must end in reverse order of creation for this to restore the right handle.
    replacedHandle = previous;
}
