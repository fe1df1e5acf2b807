#pragma once

#include "resources/BlockSource.h"
#include "resources/Input.h"

namespace kvx
{
// Reads one archive entry through a handle of its own, block by block on the entry's own grid.
class CPTFileInput : public Input
{
public:
    // Opens the archive again; throws "Couldn't open file" when that fails.
    CPTFileInput(const juce::String& archivePath, std::uint64_t dataOffset, std::uint32_t size,
                 const Format::Key& key, bool enciphered);

    // Nothing is read at or past the entry's end, wherever Seek has put the position.
    std::uint32_t Read(void* buffer, std::uint32_t count) override;
    // Also stops at the entry's end.
    void ReadLine(char* buffer, std::uint32_t capacity) override;
    float ReadFloat(ENDIANNESS order = BIG) override;
    void Seek(std::int64_t offset, POS origin) override;
    std::uint32_t CurPos() override { return position; }
    bool Eof() override { return position >= size; }
    void Close() override;
    std::uint32_t GetSize() override { return size; }

    void LoadBlock(std::int64_t block) { blocks.LoadBlock(block); }

private:
    BlockSource blocks;
    std::uint32_t size;
    std::uint32_t position = 0;
};
} // namespace kvx
