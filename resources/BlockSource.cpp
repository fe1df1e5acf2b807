/*
 * Reads an archive through a one-block buffer and serves byte ranges from it. Copy splits a
 * request at block borders and calls LoadBlock when the wanted block is not the buffered one, so
 * reads within one block cost a single disk access.
 */
#include "resources/BlockSource.h"

#include "resources/CPTException.h"

#include <algorithm>
#include <cstring>

kvx::BlockSource::BlockSource(const juce::String& path, std::uint64_t baseOffset_)
    : file(std::fopen(path.toRawUTF8(), "rb")), baseOffset(baseOffset_)
{
    if (file == nullptr)
        Throw("Couldn't open file", ErrorCodes::couldNotOpen);
    // If the length cannot be found it stays 0, and CPTFile then refuses the archive.
    if (::fseeko(file, 0, SEEK_END) == 0)
        fileSize = static_cast<std::uint64_t>(std::max<off_t>(0, ::ftello(file)));
}

kvx::BlockSource::~BlockSource()
{
    Close();
}

void kvx::BlockSource::SetKey(const Format::Key& newKey)
{
    // The block already buffered keeps the bytes it was loaded with; CPTFile sets the key while
    // block 0 is held that way.
    key = newKey;
}

void kvx::BlockSource::Close()
{
    if (file != nullptr)
        std::fclose(file);
    file = nullptr;
    bufferedBlock = -1;
}

void kvx::BlockSource::LoadBlock(std::int64_t block)
{
    const auto offset = baseOffset + static_cast<std::uint64_t>(block) * Format::blockSize;
    const int result = file == nullptr ? -1 : ::fseeko(file, static_cast<off_t>(offset), SEEK_SET);
    // This throws before the buffer is touched, so the buffered block stays valid.
    if (result != 0)
        Throw("Couldn't seek to offset in CPT2 archive", result);

    const auto got = std::fread(buffer, 1, Format::blockSize, file);
    std::memset(buffer + got, 0, Format::blockSize - got);
    if (key.has_value())
    {
        Format::DecipherBlock(buffer, *key);
        // Deciphering turns the zero padding into other bytes, so the tail is cleared again.
        std::memset(buffer + got, 0, Format::blockSize - got);
    }
    bufferedBlock = block;
}

void kvx::BlockSource::Copy(std::uint64_t position, std::uint8_t* destination, std::uint32_t count)
{
    while (count > 0)
    {
        const auto block = static_cast<std::int64_t>(position / Format::blockSize);
        if (block != bufferedBlock)
            LoadBlock(block);
        // Position 5000 lies in block 1 at byte 904, so this pass copies at most 3192 bytes.
        const auto inBlock = static_cast<std::uint32_t>(position % Format::blockSize);
        const auto run = std::min(count, Format::blockSize - inBlock);
        std::memcpy(destination, buffer + inBlock, run);
        destination += run;
        position += run;
        count -= run;
    }
}
