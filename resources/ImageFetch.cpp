#include "resources/ImageFetch.h"

#include "resources/ImageHandler.h"
#include "resources/PngDecoder.h"
#include "resources/SvgCheck.h"

namespace
{
// The entry's cached file when its bytes pass `usable`. A cached file that fails is extracted
// again, since the disk may have damaged that copy alone; when the archive's own bytes fail too,
// the entry is listed as damaged and never read again. An empty File when there is no such entry,
// the archive or the cache folder cannot be used, or the entry is damaged.
template <typename Usable>
juce::File checkedFile(const juce::String& archivePath, Usable&& usable)
{
    if (Paths::onFetch)
        Paths::onFetch(archivePath);
    auto& handle = *Paths::Images;
    if (handle.archiveMissing || handle.damagedEntries.contains(archivePath))
        return {};
    try
    {
        auto file = handle.archive->GetJuceFileForPath(archivePath);
        if (file == juce::File() || usable(file))
            return file;
        file = handle.archive->ExtractAgain(archivePath);
        if (usable(file))
            return file;
        // Nothing could be written: the cache folder is at fault, not the archive.
        if (! file.existsAsFile())
            return {};
    }
    catch (const kvx::Exception&)
    {
        // The archive went away or became unreadable after start-up: draw without the image.
        return {};
    }
    handle.damagedEntries.add(archivePath);
    return {};
}

juce::MemoryBlock contentOf(const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData(bytes);
    return bytes;
}
} // namespace

juce::Image Paths::fetchImage(const juce::String& archivePath)
{
    juce::Image image;
    const auto decoded = [&image](const juce::File& file)
    {
        // One decoded image per file, shared as the framework's own cache shares it.
        image = juce::ImageCache::getFromHashCode(file.hashCode64());
        if (image.isNull())
        {
            const auto bytes = contentOf(file);
            image = kvx::PngDecoder::Decode(bytes.getData(), bytes.getSize());
            juce::ImageCache::addImageToCache(image, file.hashCode64());
        }
        return image.isValid();
    };
    checkedFile(archivePath, decoded);
    return image;
}

juce::File Paths::fetchSvgFile(const juce::String& archivePath)
{
    return checkedFile(archivePath, [](const juce::File& file)
                       {
                           return static_cast<size_t>(file.getSize()) <= kvx::SvgCheck::maxBytes
                               && kvx::SvgCheck::IsReadable(contentOf(file));
                       });
}
