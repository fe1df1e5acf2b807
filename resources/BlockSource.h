#pragma once

#include "resources/CPTFormat.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <cstdio>
#include <optional>

namespace kvx
{
// One open handle on an archive with one deciphered block buffer, counting blocks from a base
// offset: 0 for the archive's own grid, an entry's data offset for that entry's blocks. The archive
// and each entry reader own one each, so readers stay independent of one another.
class BlockSource
{
public:
    // Throws "Couldn't open file" when the archive cannot be opened for reading.
    BlockSource(const juce::String& path, std::uint64_t baseOffset);
    ~BlockSource();

    BlockSource(const BlockSource&) = delete;
    BlockSource& operator=(const BlockSource&) = delete;

    // From now on every loaded block is deciphered with this key.
    void SetKey(const Format::Key& key);
    bool IsEnciphered() const { return key.has_value(); }

    bool IsOpen() const { return file != nullptr; }
    void Close();
    // The archive file's length when it was opened.
    std::uint64_t GetFileSize() const { return fileSize; }

    // Loads block k (the 4096 bytes at base + k * 4096). The part a short read leaves out is zeros,
    // never the previous block's bytes, so a truncated archive cannot pass old data off as new.
    void LoadBlock(std::int64_t block);
    // Copies count bytes from the position (counted from the base), loading blocks as needed.
    void Copy(std::uint64_t position, std::uint8_t* destination, std::uint32_t count);

private:
    std::FILE* file = nullptr;
    std::uint64_t baseOffset;
    std::uint64_t fileSize = 0;
    std::optional<Format::Key> key;
    std::uint8_t buffer[Format::blockSize] {};
    std::int64_t bufferedBlock = -1;
};
} // namespace kvx
