#include "resources/ImageFetch.h"

#include "resources/ImageHandler.h"
#include "resources/PngDecoder.h"
#include "resources/SvgCheck.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace
{
// The entry's cached file as the archive has it, after telling the fetch hook: an empty File
// when there is no such entry, the archive is missing or cannot be read, or the entry is damaged.
juce::File cachedFileOf(const juce::String& archivePath)
{
    if (Paths::onFetch)
        Paths::onFetch(archivePath);
    auto& handle = *Paths::Images;
    if (handle.archiveMissing || handle.damagedEntries.contains(archivePath))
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

// The entry's cached file when its bytes pass `usable`. A cached file that fails is extracted
// again, since the disk may have damaged that copy alone; when the archive's own bytes fail too,
// the entry is listed as damaged and never read again. An empty File when there is no such entry,
// the archive or the cache folder cannot be used, or the entry is damaged.
template <typename Usable>
juce::File checkedFile(const juce::String& archivePath, Usable&& usable)
{
    auto file = cachedFileOf(archivePath);
    if (file == juce::File() || usable(file))
        return file;
    auto& handle = *Paths::Images;
    try
    {
        file = handle.archive->ExtractAgain(archivePath);
        if (usable(file))
            return file;
        // Nothing could be written: the cache folder is at fault, not the archive.
        if (! file.existsAsFile())
            return {};
    }
    catch (const kvx::Exception&)
    {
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

// One image cached in the image cache under its file, as fetchImage looks it up.
std::int64_t cacheKeyOf(const juce::File& file)
{
    return file.hashCode64();
}

struct PendingImage
{
    std::int64_t key;
    juce::MemoryBlock bytes;
    juce::Image image;
};

// The bytes of each path's cached file not decoded yet, extracted first where needed; the
// archive is read here, on the calling thread only.
std::vector<PendingImage> undecodedImages(const juce::StringArray& archivePaths)
{
    std::vector<PendingImage> pending;
    auto& handle = *Paths::Images;
    if (handle.archiveMissing)
        return pending;
    for (const auto& path : archivePaths)
    {
        const auto file = cachedFileOf(path);
        if (file == juce::File())
            continue;
        const auto key = cacheKeyOf(file);
        const auto listed = std::any_of(pending.begin(), pending.end(), [key](const auto& p) { return p.key == key; });
        if (listed || juce::ImageCache::getFromHashCode(key).isValid())
            continue;
        pending.push_back({ key, contentOf(file), {} });
    }
    return pending;
}

// Each worker takes the next image until none is left, the largest first so that the longest
// decode starts at once; the calling thread works too.
void decodeSideBySide(std::vector<PendingImage>& pending)
{
    constexpr unsigned maxThreads = 4;
    std::sort(pending.begin(), pending.end(),
              [](const auto& a, const auto& b) { return a.bytes.getSize() > b.bytes.getSize(); });
    std::atomic<size_t> next { 0 };
    const auto work = [&pending, &next]
    {
        for (auto i = next++; i < pending.size(); i = next++)
        {
            try
            {
                pending[i].image = kvx::PngDecoder::Decode(pending[i].bytes.getData(), pending[i].bytes.getSize());
            }
            catch (const std::bad_alloc&)
            {
                // Left undecoded: fetchImage meets the same shortage as it did before any prefetch.
            }
        }
    };
    const auto cores = std::max(1u, std::thread::hardware_concurrency());
    const auto threads = std::min<size_t>({ maxThreads, cores, pending.size() });
    std::vector<std::thread> workers;
    try
    {
        while (workers.size() + 1 < threads)
            workers.emplace_back(work);
    }
    catch (const std::system_error&)
    {
        // No more threads to be had: the ones running and this one share the rest.
    }
    work();
    for (auto& worker : workers)
        worker.join();
}
} // namespace

void Paths::prefetchImages(const juce::StringArray& archivePaths)
{
    auto pending = undecodedImages(archivePaths);
    decodeSideBySide(pending);
    for (const auto& decoded : pending)
        if (decoded.image.isValid())
            juce::ImageCache::addImageToCache(decoded.image, decoded.key);
}

juce::Image Paths::fetchImage(const juce::String& archivePath)
{
    juce::Image image;
    const auto decoded = [&image](const juce::File& file)
    {
        // One decoded image per file, shared as the framework's own cache shares it.
        image = juce::ImageCache::getFromHashCode(cacheKeyOf(file));
        if (image.isNull())
        {
            const auto bytes = contentOf(file);
            image = kvx::PngDecoder::Decode(bytes.getData(), bytes.getSize());
            juce::ImageCache::addImageToCache(image, cacheKeyOf(file));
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
