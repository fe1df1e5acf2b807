#pragma once

#include "resources/BlockSource.h"
#include "resources/CPTException.h"
#include "resources/FileSystemProvider.h"

#include <vector>

namespace kvx
{
// One entry of the archive's index.
struct CPTEntry
{
    juce::String path;
    std::uint64_t dataOffset = 0;
    std::uint32_t size = 0;
    bool isFolder = false;
    std::uint32_t id = 0;
    std::uint32_t parentId = 0;
};

// The resource archive: opens the file, checks its header, reads the whole index once and serves
// entries by path. Entries are extracted on demand (GetJuceFileForPath) into a folder of their own
// below the given cache folder, named after this archive's size, modification time and index
// checksum: files extracted from any other archive, an older install among them, are never served.
class CPTFile : public FileSystemProvider
{
public:
    // Throws Exception when the file cannot be opened, is no archive of this version, or its index
    // does not fit the file. Extracted entries go below cacheFolder, in GetCacheFolder().
    explicit CPTFile(const juce::String& path,
                     juce::File cacheFolder = juce::File::getSpecialLocation(juce::File::tempDirectory));

    bool IsPathFolder(const juce::String& path) override;
    bool PathExists(const juce::String& path) override;
    void GetPathChildren(const juce::String& path, juce::StringArray& children) override;
    std::unique_ptr<Input> CreateInputStreamForPath(const juce::String& path) override;

    // The entry's cached file, extracted first when it is not there yet; an empty File when no
    // entry has the path or the path would leave the cache folder. Throws when extraction cannot
    // read the archive.
    juce::File GetJuceFileForPath(const juce::String& path);
    // The same file, extracted anew whether or not it is there: for a cached file found damaged.
    juce::File ExtractAgain(const juce::String& path);
    // Where this archive's entries are cached.
    const juce::File& GetCacheFolder() const { return cacheFolder; }

    // Reads the chunk tag at the read position; on a match the length follows and the position
    // stands at the payload.
    bool GetChunkInfo(const char* tag, std::uint32_t& length);
    void LoadBlock(std::int64_t block) { blocks.LoadBlock(block); }

    // The index in file order.
    const std::vector<CPTEntry>& GetEntries() const { return entries; }
    bool IsEnciphered() const { return blocks.IsEnciphered(); }

private:
    void ReadHeader();
    void ReadIndex();
    CPTEntry ReadEntry();
    std::uint32_t BytesLeft() const;
    void TakeBytes(void* destination, std::uint32_t count);
    std::uint16_t Take16();
    std::uint32_t Take32();
    const CPTEntry* Find(const juce::String& path) const;
    juce::File CachedFile(const juce::String& path, bool extractAlways);
    juce::String IdentityName(std::uint32_t indexStart);

    juce::String path;
    juce::File cacheFolder;
    BlockSource blocks;
    Format::Key key {};
    std::uint32_t reserved = 0;
    std::uint32_t infoLength = 0;
    float version = 0.0f;
    std::vector<CPTEntry> entries;
    std::uint32_t position = 0;
};
} // namespace kvx
