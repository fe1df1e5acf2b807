/*
 * Names the cache file for an archive entry and fills it from a stream. CachedFileFor and Extract
 * share no state: a caller takes the path from the first and hands it to the second, which creates
 * missing folders, copies through copyInto and publishes the result by renaming.
 */
#include "resources/ExtractionCache.h"

#include <filesystem>

namespace
{
constexpr int copyRun = 256;
constexpr size_t streamBufferSize = 16384;

bool leavesFolder(const juce::String& entryPath)
{
    if (entryPath.startsWithChar('/'))
        return true;
    juce::StringArray segments;
    segments.addTokens(entryPath, "/", {});
    for (const auto& segment : segments)
        if (segment.isEmpty() || segment == "." || segment == "..")
            return true;
    return false;
}

bool copyInto(kvx::Input& input, const juce::File& file)
{
    // The stream would append to a leftover of the same name.
    file.deleteFile();
    juce::FileOutputStream stream(file, streamBufferSize);
    if (! stream.openedOk())
        return false;
    char buffer[copyRun];
    while (! input.Eof())
    {
        // A full read keeps the loop going; fewer than 256 bytes means the input is used up.
        const auto got = input.Read(buffer, copyRun);
        stream.write(buffer, got);
        if (got < copyRun)
            break;
    }
    // The framework's flush also syncs the file, so the rename never publishes unstored bytes.
    stream.flush();
    return stream.getStatus().wasOk();
}
} // namespace

std::optional<juce::File> kvx::ExtractionCache::CachedFileFor(const juce::File& cacheFolder,
                                                              const juce::String& entryPath)
{
    if (entryPath.isEmpty() || leavesFolder(entryPath))
        return std::nullopt;
    const auto lastDot = entryPath.lastIndexOfChar('.');
    // The dot stays in the stem, so "gui/knob.png" becomes "gui/knob..kelvane" and "gui/knob"
    // becomes "gui/knob.kelvane".
    const auto stem = lastDot < 0 ? entryPath : entryPath.substring(0, lastDot + 1);
    return cacheFolder.getChildFile(stem + ".kelvane");
}

void kvx::ExtractionCache::Extract(Input& input, const juce::File& target)
{
    target.getParentDirectory().createDirectory();
    const auto part = target.getSiblingFile(
        target.getFileName() + "." + juce::String::toHexString(juce::Random::getSystemRandom().nextInt64()) + ".part");

    bool complete = false;
    try
    {
        complete = copyInto(input, part);
    }
    catch (...)
    {
        // A throwing input has already unwound copyInto and closed its stream, so the partial file
        // can go before the caller sees the exception.
        part.deleteFile();
        throw;
    }

    std::error_code error;
    if (complete)
        std::filesystem::rename(part.getFullPathName().toStdString(), target.getFullPathName().toStdString(), error);
    if (! complete || error)
        part.deleteFile();
}
