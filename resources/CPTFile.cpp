#include "resources/CPTFile.h"

#include "resources/CPTException.h"
#include "resources/CPTFileInput.h"
#include "resources/ExtractionCache.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
// Names are ISO-8859-1; each byte is the code point of the same value. A zero byte ends the name.
juce::String nameFromLatin1(const std::vector<std::uint8_t>& bytes)
{
    std::string utf8;
    for (const auto byte : bytes)
    {
        if (byte == 0)
            break;
        if (byte < 0x80)
        {
            utf8 += static_cast<char>(byte);
        }
        else
        {
            // From 0x80 up, a code point takes two UTF-8 bytes: 0xE9 becomes 0xC3 0xA9.
            utf8 += static_cast<char>(0xC0 | (byte >> 6));
            utf8 += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return juce::String::fromUTF8(utf8.data(), static_cast<int>(utf8.size()));
}

[[noreturn]] void damaged()
{
    kvx::Throw("Damaged CPT index", kvx::ErrorCodes::damagedIndex);
}
} // namespace

kvx::CPTFile::CPTFile(const juce::String& path_, juce::File cacheFolder_)
    : path(path_), blocks(path_, 0)
{
    ReadHeader();
    const auto indexStart = position;
    ReadIndex();
    cacheFolder = cacheFolder_.getChildFile(IdentityName(indexStart));
}

// "Morvex3-images-" and the archive's size, modification time and the FNV-1a checksum of its
// index, in hexadecimal: a replaced archive differs in one of them even when its index does not.
juce::String kvx::CPTFile::IdentityName(std::uint32_t indexStart)
{
    std::uint64_t checksum = 0xcbf29ce484222325ull;
    std::uint8_t chunk[Format::blockSize];
    for (auto at = indexStart; at < position;)
    {
        const auto count = std::min<std::uint32_t>(position - at, sizeof(chunk));
        blocks.Copy(at, chunk, count);
        for (std::uint32_t i = 0; i < count; ++i)
            checksum = (checksum ^ chunk[i]) * 0x100000001b3ull;
        at += count;
    }
    const auto modified = juce::File(path).getLastModificationTime().toMilliseconds();
    return "Morvex3-images-" + juce::String::toHexString(static_cast<juce::int64>(blocks.GetFileSize())) + "-"
           + juce::String::toHexString(modified) + "-" + juce::String::toHexString(static_cast<juce::int64>(checksum));
}

void kvx::CPTFile::ReadHeader()
{
    // Loaded before a key is set, because the flag and the seed that yield the key must be read as
    // they stand.
    LoadBlock(0);
    std::uint8_t start[Format::seedOffset + 4] {};
    TakeBytes(start, sizeof(start));
    if (start[Format::flagOffset] == Format::encipheredFlag)
    {
        key = Format::DeriveKey(Format::ReadLittle32(start + Format::seedOffset));
        blocks.SetKey(key);
    }

    // Steps back to the header. Block 0 is still buffered as loaded, so setting the key does not
    // change bytes read from it.
    position = Format::headerOffset;
    if (Take32() != Format::formatTag)
        Throw("Not a valid CPT2 file", ErrorCodes::badArchive);

    const auto major = Take16();
    const auto minor = Take16();
    reserved = Take32();
    version = static_cast<float>(major) + static_cast<float>(minor) * 0.01f;
    // The exact comparison works because 4 and 0 are exact in a float: major 4 with minor 0
    // passes, minor 1 gives about 4.01 and is refused.
    if (version != 4.0f)
        Throw("Wrong Version of CPT File", ErrorCodes::badArchive);

    position = Format::firstChunkOffset;
    if (! GetChunkInfo("INFO", infoLength))
        Throw("Invalid CPT File", ErrorCodes::badArchive);
    // Whatever an oversized length points at, no "IDX!" chunk stands right behind the payload.
    const auto indexChunk = std::uint64_t { Format::firstChunkOffset } + Format::chunkHeaderSize + infoLength;
    // The sum is 64 bits wide, so a length near the 32-bit limit cannot wrap round to a small
    // offset and pass.
    if (indexChunk + Format::chunkHeaderSize > blocks.GetFileSize())
        Throw("Invalid CPT File", ErrorCodes::badArchive);
    position = static_cast<std::uint32_t>(indexChunk);

    std::uint32_t indexLength = 0;
    if (! GetChunkInfo("IDX!", indexLength))
        Throw("Invalid CPT File", ErrorCodes::badArchive);
}

// The index is checked against the file before anything in it is trusted, so a damaged archive
// can neither make the reader run past the file's end nor make it allocate without bound.
void kvx::CPTFile::ReadIndex()
{
    if (BytesLeft() < 4)
        damaged();
    const auto count = Take32();
    // A record takes at least this many bytes even with an empty name, so a higher count cannot
    // fit. Dividing avoids the overflow that multiplying the count could cause.
    if (count > BytesLeft() / Format::recordSizeWithoutName)
        damaged();

    entries.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i)
        entries.push_back(ReadEntry());
}

kvx::CPTEntry kvx::CPTFile::ReadEntry()
{
    CPTEntry entry;
    // A kind other than the folder value makes a plain entry.
    entry.isFolder = Take16() == Format::folderKind;
    const auto nameLength = Take32();
    // The name and the fields behind it must both fit in the rest of the file, checked before the
    // name's buffer is allocated.
    if (nameLength > Format::maxNameLength
        || std::uint64_t { nameLength } + Format::recordTailSize > BytesLeft())
        damaged();

    // The extra zero byte keeps the vector non-empty for a zero-length name and ends a name that
    // has no zero of its own.
    std::vector<std::uint8_t> name(nameLength + 1, 0);
    TakeBytes(name.data(), nameLength);
    entry.path = nameFromLatin1(name);
    entry.dataOffset = Take32();
    entry.size = Take32();
    entry.id = Take32();
    entry.parentId = Take32();

    // The entry reader counts its blocks from this offset, so it must lie on a block border. Data
    // ending exactly at the file's end passes.
    if (entry.dataOffset % Format::blockSize != 0 || entry.dataOffset + entry.size > blocks.GetFileSize())
        damaged();
    return entry;
}

std::uint32_t kvx::CPTFile::BytesLeft() const
{
    const auto size = blocks.GetFileSize();
    // Testing for the end first keeps the subtraction from wrapping. The rest is capped because a
    // larger file would not fit the return type.
    return position >= size ? 0u : static_cast<std::uint32_t>(std::min<std::uint64_t>(size - position, UINT32_MAX));
}

void kvx::CPTFile::TakeBytes(void* destination, std::uint32_t count)
{
    // Bytes past the file's end arrive as zeros rather than as an error, so the index code checks
    // BytesLeft before it reads.
    blocks.Copy(position, static_cast<std::uint8_t*>(destination), count);
    position += count;
}

std::uint16_t kvx::CPTFile::Take16()
{
    std::uint8_t bytes[2];
    TakeBytes(bytes, sizeof(bytes));
    return Format::ReadLittle16(bytes);
}

std::uint32_t kvx::CPTFile::Take32()
{
    std::uint8_t bytes[4];
    TakeBytes(bytes, sizeof(bytes));
    return Format::ReadLittle32(bytes);
}

bool kvx::CPTFile::GetChunkInfo(const char* tag, std::uint32_t& length)
{
    char found[4];
    TakeBytes(found, sizeof(found));
    // After a mismatch the position has still moved past the four tag bytes; a caller that wants
    // to try another tag must set it back.
    if (std::memcmp(found, tag, sizeof(found)) != 0)
    {
        length = 0;
        return false;
    }
    length = Take32();
    return true;
}

const kvx::CPTEntry* kvx::CPTFile::Find(const juce::String& wanted) const
{
    // Paths are compared case-sensitively, and the first of several equal paths in file order
    // wins.
    for (const auto& entry : entries)
        if (entry.path == wanted)
            return &entry;
    return nullptr;
}

bool kvx::CPTFile::IsPathFolder(const juce::String& wanted)
{
    // Scans for itself instead of using Find, so a plain entry with the same path earlier in the
    // index does not hide the folder.
    for (const auto& entry : entries)
        if (entry.isFolder && entry.path == wanted)
            return true;
    return false;
}

bool kvx::CPTFile::PathExists(const juce::String& wanted)
{
    return Find(wanted) != nullptr;
}

void kvx::CPTFile::GetPathChildren(const juce::String& wanted, juce::StringArray& children)
{
    for (const auto& folder : entries)
    {
        if (! folder.isFolder || folder.path != wanted)
            continue;
        // Children are found by parent ID, not by path text, so just the direct ones are added, in
        // file order. A path that is no folder leaves the caller's array as it was.
        for (const auto& entry : entries)
            if (entry.parentId == folder.id)
                children.add(entry.path);
        return;
    }
}

std::unique_ptr<kvx::Input> kvx::CPTFile::CreateInputStreamForPath(const juce::String& wanted)
{
    const auto* entry = Find(wanted);
    if (entry == nullptr)
        return nullptr;
    // The stream opens its own handle, so it can outlive this object and move without disturbing
    // other readers.
    return std::make_unique<CPTFileInput>(path, entry->dataOffset, entry->size, key, IsEnciphered());
}

juce::File kvx::CPTFile::GetJuceFileForPath(const juce::String& wanted)
{
    return CachedFile(wanted, false);
}

juce::File kvx::CPTFile::ExtractAgain(const juce::String& wanted)
{
    return CachedFile(wanted, true);
}

juce::File kvx::CPTFile::CachedFile(const juce::String& wanted, bool extractAlways)
{
    const auto* entry = Find(wanted);
    if (entry == nullptr)
        return {};
    const auto cached = ExtractionCache::CachedFileFor(cacheFolder, wanted);
    if (! cached.has_value())
        return {};

    // The GUI fetches images on every paint: a cached entry must not open the archive again.
    if (extractAlways || ! cached->existsAsFile())
    {
        CPTFileInput input(path, entry->dataOffset, entry->size, key, IsEnciphered());
        ExtractionCache::Extract(input, *cached);
    }
    return *cached;
}
