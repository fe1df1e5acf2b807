#include "resources/ExtractionCache.h"

#include "patches/ChildFile.h"

#include <array>
#include <filesystem>

namespace
{
// Each block read is one write.
constexpr std::uint32_t writeRun = 16384;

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
    // A read falls short only at the entry's end.
    for (auto got = writeRun; got == writeRun;)
    {
        got = input.Read(block.data(), writeRun);
        if (got > 0 && ! stream.write(block.data(), got))
            return false;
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
    return ChildFile::in(cacheFolder, stem + ".kelvane");
}

void kvx::ExtractionCache::Extract(Input& input, const juce::File& target)
{
    target.getParentDirectory().createDirectory();
    const auto part = ChildFile::in(target.getParentDirectory(), target.getFileName() + "."
                                        + juce::String::toHexString(juce::Random::getSystemRandom().nextInt64()) + ".part");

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
