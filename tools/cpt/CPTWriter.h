#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

namespace kvx
{
// Packs files into a resource archive the reader opens: the folder entries come from the paths,
// every entry's data starts on the block grid, and the written file is read back and compared
// before it counts as written.
class CPTWriter
{
public:
    enum class Form
    {
        enciphered,
        plain
    };

    // Takes the file under its "/"-separated archive path. Refused: a name that is not Latin-1 or
    // holds a zero byte, a leading "/", an empty, "." or ".." segment, a path already taken (as
    // file or folder), and a path whose cached file name another entry already has.
    [[nodiscard]] juce::Result Add(const juce::String& path, juce::MemoryBlock data);
    // Adds every file below the folder, in path order, under its path relative to the folder.
    [[nodiscard]] juce::Result AddFolder(const juce::File& folder);

    // Writes the archive; on any failure (including a read-back that differs) no file is left.
    [[nodiscard]] juce::Result Write(const juce::File& target, Form form) const;

    static constexpr const char* versionNote = "Morvex3 archive writer 1.0";

private:
    struct Entry
    {
        juce::String path;
        bool isFolder = false;
        std::uint32_t id = 0;
        std::uint32_t parentId = 0;
        juce::MemoryBlock data;
    };

    juce::Result CheckFolders(const juce::String& path) const;
    // Adds the folders above the path that are not there yet; gives the innermost folder's id.
    std::uint32_t AddFolderEntries(const juce::String& path);
    const Entry* Find(const juce::String& path) const;
    juce::Result Verify(const juce::File& written) const;

    std::vector<Entry> entries;
};
} // namespace kvx
