#include "resources/ImageFetch.h"

#include "resources/ImageHandler.h"

namespace
{
juce::File extractedFile(const juce::String& archivePath)
{
    if (Paths::onFetch)
        Paths::onFetch(archivePath);
    auto& handle = *Paths::Images;
    if (handle.archiveMissing)
        return {};
    try
    {
        return handle.archive->GetJuceFileForPath(archivePath);
    }
    catch (const kvx::Exception&)
    {
        // The archive went away or became unreadable after start-up: draw without the image.
        return {};
    }
}
} // namespace

juce::Image Paths::fetchImage(const juce::String& archivePath)
{
    return juce::ImageCache::getFromFile(extractedFile(archivePath));
}

juce::File Paths::fetchSvgFile(const juce::String& archivePath)
{
    return extractedFile(archivePath);
}
