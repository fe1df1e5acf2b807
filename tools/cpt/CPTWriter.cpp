/*
 * Gathers files and folders in memory, then writes them as a single archive and reads it back. Add
 * makes all its checks before it changes the entries, so a refused path leaves nothing behind. Ids
 * are given in order of adding, starting at 1, which puts a folder before whatever lies in it.
 * Write plans every offset, fills an ArchiveImage, enciphers it if asked, swaps the file into
 * place and lets Verify compare the result with the entries.
 */
#include "tools/cpt/CPTWriter.h"

#include "resources/CPTException.h"
#include "resources/CPTFile.h"
#include "resources/CPTFormat.h"
#include "resources/ExtractionCache.h"

#include <cstring>

namespace
{
namespace Format = kvx::Format;

// Fixed, so the same files always make the same archive.
constexpr std::uint32_t keySeed = 0x4D763301u;

std::uint64_t roundUpToBlock(std::uint64_t bytes)
{
    // One byte takes a whole block, an exact multiple stays as it is, and 0 stays 0, so an empty
    // file uses no data block.
    return (bytes + Format::blockSize - 1) / Format::blockSize * Format::blockSize;
}

juce::Result checkName(const juce::String& path)
{
    // A juce::String holds no zero byte, so only the code points above Latin-1 need a check.
    for (auto p = path.getCharPointer(); ! p.isEmpty(); ++p)
        if (*p > 0xFF)
            return juce::Result::fail("not a Latin-1 name: " + path);
    if (path.startsWithChar('/'))
        return juce::Result::fail("leading \"/\": " + path);
    // CachedFileFor gives no value for a path it cannot place, and that is what refuses empty, "."
    // and ".." segments.
    if (! kvx::ExtractionCache::CachedFileFor(juce::File("/"), path).has_value())
        return juce::Result::fail("empty, \".\" or \"..\" segment: " + path);
    return juce::Result::ok();
}

// Only for names that checkName has passed, since the result is used without asking whether it has
// a value.
juce::String cacheName(const juce::String& path)
{
    return kvx::ExtractionCache::CachedFileFor(juce::File("/"), path)->getFullPathName();
}

// One byte per character, so é is the single byte 0xE9. The cast loses nothing because checkName
// has refused code points above 0xFF. The record's name length must be counted from these bytes.
std::vector<std::uint8_t> latin1(const juce::String& path)
{
    std::vector<std::uint8_t> bytes;
    for (auto p = path.getCharPointer(); ! p.isEmpty(); ++p)
        bytes.push_back(static_cast<std::uint8_t>(*p));
    return bytes;
}

// Lays the archive out in memory: block 0, the header with its chunks, then the data.
class ArchiveImage
{
public:
    // Starts out all zero, so the padding after each file needs no writing.
    explicit ArchiveImage(std::uint64_t size) : bytes(static_cast<size_t>(size), 0) {}

    void put8(std::uint64_t at, std::uint8_t value) { bytes[static_cast<size_t>(at)] = value; }
    void put16(std::uint64_t at, std::uint16_t value) { Format::WriteLittle16(&bytes[static_cast<size_t>(at)], value); }
    void put32(std::uint64_t at, std::uint32_t value) { Format::WriteLittle32(&bytes[static_cast<size_t>(at)], value); }
    void putBytes(std::uint64_t at, const void* data, size_t count)
    {
        // An empty file at the end of the archive has an offset equal to the image's size, where
        // there is no byte to take the address of.
        if (count > 0)
            std::memcpy(&bytes[static_cast<size_t>(at)], data, count);
    }

    // Has to run after all other writing, as anything put in later would stand unenciphered among
    // enciphered blocks. The loop begins at the second block, so block 0 stays plain. The size
    // must be a multiple of blockSize for the last block to be whole.
    void encipher(std::uint32_t seed)
    {
        put8(Format::flagOffset, Format::encipheredFlag);
        put32(Format::seedOffset, seed);
        const auto key = Format::DeriveKey(seed);
        for (size_t block = Format::blockSize; block < bytes.size(); block += Format::blockSize)
            Format::EncipherBlock(&bytes[block], key);
    }

    const std::vector<std::uint8_t>& data() const { return bytes; }

private:
    std::vector<std::uint8_t> bytes;
};

bool sameBytes(kvx::Input& input, const juce::MemoryBlock& expected)
{
    // Asks for one byte more than expected, so a stream that is too long shows up: for 100 bytes
    // it requests 101, and getting 101 is a mismatch.
    juce::MemoryBlock got(expected.getSize() + 1);
    const auto count = input.Read(got.getData(), static_cast<std::uint32_t>(got.getSize()));
    return count == expected.getSize() && (count == 0 || std::memcmp(got.getData(), expected.getData(), count) == 0);
}
} // namespace

// Compares exact paths, case included, for files and folders alike. The pointer leads into the
// entries, so use it before adding another.
const kvx::CPTWriter::Entry* kvx::CPTWriter::Find(const juce::String& path) const
{
    for (const auto& entry : entries)
        if (entry.path == path)
            return &entry;
    return nullptr;
}

// Looks at each parent of the path: "a/b/c.wav" checks "a" and "a/b". It runs before
// AddFolderEntries so that a clash cannot leave half of the folders added.
juce::Result kvx::CPTWriter::CheckFolders(const juce::String& path) const
{
    for (int slash = path.indexOfChar('/'); slash >= 0; slash = path.indexOfChar(slash + 1, '/'))
        if (const auto* existing = Find(path.substring(0, slash)); existing != nullptr && ! existing->isFolder)
            return juce::Result::fail("folder path already taken by a file: " + existing->path);
    return juce::Result::ok();
}

// Adds the parents still missing, outermost first, and returns the id of the innermost, or 0 for a
// path without folders. In an empty archive "a/b/c.wav" makes "a" with id 1 and parent 0, then
// "a/b" with id 2 and parent 1; the file itself gets id 3 and parent 2.
std::uint32_t kvx::CPTWriter::AddFolderEntries(const juce::String& path)
{
    std::uint32_t parentId = 0;
    for (int slash = path.indexOfChar('/'); slash >= 0; slash = path.indexOfChar(slash + 1, '/'))
    {
        const auto folderPath = path.substring(0, slash);
        if (const auto* existing = Find(folderPath))
        {
            parentId = existing->id;
            continue;
        }
        const auto id = static_cast<std::uint32_t>(entries.size() + 1);
        entries.push_back({ folderPath, true, id, parentId, {} });
        parentId = id;
    }
    return parentId;
}

juce::Result kvx::CPTWriter::Add(const juce::String& path, juce::MemoryBlock data)
{
    // Comes first because cacheName below depends on a name that has passed.
    if (auto named = checkName(path); named.failed())
        return named;
    if (Find(path) != nullptr)
        return juce::Result::fail("duplicate path: " + path);
    // Two different paths can lead to the same cached file, and one would then stand in for the
    // other. Folders are left out, as they have no cached data.
    const auto cached = cacheName(path);
    for (const auto& entry : entries)
        if (! entry.isFolder && cacheName(entry.path) == cached)
            return juce::Result::fail("same cached file as " + entry.path + ": " + path);

    if (auto folders = CheckFolders(path); folders.failed())
        return folders;

    const auto parentId = AddFolderEntries(path);
    // Taken only now, since AddFolderEntries may have made the list longer.
    const auto id = static_cast<std::uint32_t>(entries.size() + 1);
    entries.push_back({ path, false, id, parentId, std::move(data) });
    return juce::Result::ok();
}

juce::Result kvx::CPTWriter::AddFolder(const juce::File& folder)
{
    if (! folder.isDirectory())
        return juce::Result::fail("not a folder: " + folder.getFullPathName());
    auto files = folder.findChildFiles(juce::File::findFiles, true, "*", juce::File::FollowSymlinks::no);
    juce::StringArray paths;
    // Archive paths use "/" on every platform, so Windows separators are changed.
    for (const auto& file : files)
        paths.add(file.getRelativePathFrom(folder).replaceCharacter('\\', '/'));
    // The file system may list files in any order; sorting, with case counted, makes ids and
    // offsets the same on each run.
    paths.sort(false);
    for (const auto& path : paths)
    {
        juce::MemoryBlock data;
        if (! folder.getChildFile(path).loadFileAsData(data))
            return juce::Result::fail("cannot read " + path);
        // Stops at the first refusal; the files added before it remain in the writer.
        if (auto added = Add(path, std::move(data)); added.failed())
            return added;
    }
    return juce::Result::ok();
}

juce::Result kvx::CPTWriter::Write(const juce::File& target, Form form) const
{
    const auto infoLength = static_cast<std::uint32_t>(std::strlen(versionNote));
    // The first 4 bytes are the entry count that opens the index.
    std::uint64_t indexLength = 4;
    for (const auto& entry : entries)
        indexLength += Format::recordSizeWithoutName + latin1(entry.path).size();

    const auto infoChunk = std::uint64_t { Format::firstChunkOffset };
    const auto indexChunk = infoChunk + Format::chunkHeaderSize + infoLength;
    auto end = roundUpToBlock(indexChunk + Format::chunkHeaderSize + indexLength);
    std::vector<std::uint64_t> offsets;
    for (const auto& entry : entries)
    {
        // A folder has offset 0 and takes no space. An empty file gets the current end and does
        // not move it.
        offsets.push_back(entry.isFolder ? 0 : end);
        end += entry.isFolder ? 0 : roundUpToBlock(entry.data.getSize());
    }
    // Offsets and sizes are stored in 32 bits. Testing here also comes before the whole image is
    // allocated.
    if (end > UINT32_MAX)
        return juce::Result::fail("the archive would pass 4 GiB");

    ArchiveImage image(end);
    image.put32(Format::headerOffset, Format::formatTag);
    image.put16(Format::versionMajorOffset, Format::versionMajor);
    image.put16(Format::versionMinorOffset, Format::versionMinor);
    image.putBytes(infoChunk, "INFO", 4);
    image.put32(infoChunk + 4, infoLength);
    image.putBytes(infoChunk + Format::chunkHeaderSize, versionNote, infoLength);
    image.putBytes(indexChunk, "IDX!", 4);
    image.put32(indexChunk + 4, static_cast<std::uint32_t>(indexLength));

    auto at = indexChunk + Format::chunkHeaderSize;
    image.put32(at, static_cast<std::uint32_t>(entries.size()));
    at += 4;
    // Each record is a head with kind and name length, the name, then a tail with offset, size, id
    // and parent. Head and tail together must match recordSizeWithoutName, or the index length
    // written above would be wrong.
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const auto& entry = entries[i];
        const auto name = latin1(entry.path);
        image.put16(at, entry.isFolder ? Format::folderKind : Format::fileKind);
        image.put32(at + 2, static_cast<std::uint32_t>(name.size()));
        image.putBytes(at + Format::recordHeadSize, name.data(), name.size());
        at += Format::recordHeadSize + name.size();
        image.put32(at, static_cast<std::uint32_t>(offsets[i]));
        image.put32(at + 4, static_cast<std::uint32_t>(entry.data.getSize()));
        image.put32(at + 8, entry.id);
        image.put32(at + 12, entry.parentId);
        at += Format::recordTailSize;
        // For a folder this copies nothing, so its offset 0 does not overwrite the start of the
        // archive.
        image.putBytes(offsets[i], entry.data.getData(), entry.data.getSize());
    }
    if (form == Form::enciphered)
        image.encipher(keySeed);

    target.getParentDirectory().createDirectory();
    // The bytes go to a temporary file that then replaces the target, so a failed write leaves an
    // earlier archive as it was.
    juce::TemporaryFile temporary(target);
    if (! temporary.getFile().replaceWithData(image.data().data(), image.data().size())
        || ! temporary.overwriteTargetFileWithTemporary())
        return juce::Result::fail("cannot write " + target.getFullPathName());

    auto verified = Verify(target);
    // By now the target has been replaced, so an archive that does not read back correctly is
    // removed instead of being left for use.
    if (verified.failed())
        target.deleteFile();
    return verified;
}

// Records are compared by position, so the reader must return them in the order written. Folders
// are opened too and must give no bytes. A kvx::Exception from the reader becomes a failed result,
// which lets Write delete the file.
juce::Result kvx::CPTWriter::Verify(const juce::File& written) const
{
    try
    {
        CPTFile archive(written.getFullPathName());
        const auto& read = archive.GetEntries();
        if (read.size() != entries.size())
            return juce::Result::fail("read back " + juce::String(read.size()) + " entries");
        for (size_t i = 0; i < entries.size(); ++i)
        {
            const auto& expected = entries[i];
            const auto& got = read[i];
            const bool sameRecord = got.path == expected.path && got.isFolder == expected.isFolder
                                 && got.id == expected.id && got.parentId == expected.parentId
                                 && got.size == expected.data.getSize();
            if (! sameRecord)
                return juce::Result::fail("read back a different record for " + expected.path);
            if (auto input = archive.CreateInputStreamForPath(expected.path); ! sameBytes(*input, expected.data))
                return juce::Result::fail("read back different data for " + expected.path);
        }
    }
    catch (const kvx::Exception& e)
    {
        return juce::Result::fail("read back failed: " + e.GetMessage());
    }
    return juce::Result::ok();
}
