#include "resources/ExtractionCache.h"

#include <array>
#include <filesystem>

namespace
{
constexpr int copyRun = 256;
// Runs are gathered into blocks of this size, each one write.
constexpr size_t writeRun = 16384;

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
    // Unbuffered, and never flushed: the framework's flush syncs the file, which costs more than
    // the copy, and a torn cached file fails its check and is extracted again anyway.
    juce::FileOutputStream stream(file, 0);
    if (! stream.openedOk())
        return false;
    std::array<char, writeRun> block;
    size_t filled = 0;
    bool ended = false;
    while (! ended)
    {
        ended = input.Eof();
        if (! ended)
        {
            const auto got = input.Read(block.data() + filled, copyRun);
            filled += got;
            ended = got < copyRun;
        }
        if (filled > 0 && (ended || filled + copyRun > block.size()))
        {
            if (! stream.write(block.data(), filled))
                return false;
            filled = 0;
        }
    }
    return stream.getStatus().wasOk();
}
} // namespace

std::optional<juce::File> kvx::ExtractionCache::CachedFileFor(const juce::File& cacheFolder,
                                                              const juce::String& entryPath)
{
    if (entryPath.isEmpty() || leavesFolder(entryPath))
        return std::nullopt;
    const auto lastDot = entryPath.lastIndexOfChar('.');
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
        part.deleteFile();
        throw;
    }

    std::error_code error;
    if (complete)
        std::filesystem::rename(part.getFullPathName().toStdString(), target.getFullPathName().toStdString(), error);
    if (! complete || error)
        part.deleteFile();
}
