#pragma once

#include "resources/CPTFormat.h"
#include "tests/patches/ScratchFolder.h"
#include "tools/cpt/CPTWriter.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <utility>
#include <vector>

// Bytes of a given length that differ from block to block, so a block served in the wrong place
// shows up.
inline juce::MemoryBlock patternBytes(size_t size, int salt = 0)
{
    juce::MemoryBlock data(size);
    auto* bytes = static_cast<std::uint8_t*>(data.getData());
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>((i * 131 + i / 4096 * 7 + static_cast<size_t>(salt) * 29) % 251);
    return data;
}

// The bytes as a comparable value; the framework's own comparison trips over empty blocks.
inline std::vector<std::uint8_t> bytesOf(const juce::MemoryBlock& block)
{
    const auto* data = static_cast<const std::uint8_t*>(block.getData());
    return block.isEmpty() ? std::vector<std::uint8_t>() : std::vector<std::uint8_t>(data, data + block.getSize());
}

// The image as the artwork tool packs it.
inline juce::MemoryBlock pngBytes(const juce::Image& image)
{
    juce::MemoryOutputStream stream;
    juce::PNGImageFormat().writeImageToStream(image, stream);
    return stream.getMemoryBlock();
}

inline juce::MemoryBlock textBytes(const char* text)
{
    return juce::MemoryBlock(text, std::strlen(text));
}

using Entry = std::pair<juce::String, juce::MemoryBlock>;
using EntryList = std::initializer_list<Entry>;

// Packs the entries with the project's writer; fails the test when the writer refuses.
template <typename Entries>
juce::File writeArchive(const juce::File& target, const Entries& entries,
                        kvx::CPTWriter::Form form = kvx::CPTWriter::Form::enciphered)
{
    kvx::CPTWriter writer;
    for (const auto& [path, data] : entries)
    {
        const auto added = writer.Add(path, data);
        EXPECT_TRUE(added.wasOk()) << added.getErrorMessage();
    }
    const auto written = writer.Write(target, form);
    EXPECT_TRUE(written.wasOk()) << written.getErrorMessage();
    return target;
}

inline juce::File writeArchive(const juce::File& target, EntryList entries,
                               kvx::CPTWriter::Form form = kvx::CPTWriter::Form::enciphered)
{
    return writeArchive<EntryList>(target, entries, form);
}

// A written archive opened as plain bytes, so a test can damage the header or the index where the
// reader sees them (after deciphering) and store the result again.
class ArchiveBytes
{
public:
    explicit ArchiveBytes(const juce::File& file_) : file(file_)
    {
        file.loadFileAsData(bytes);
        enciphered = size() > 0 && *at(kvx::Format::flagOffset) == kvx::Format::encipheredFlag;
        key = kvx::Format::DeriveKey(kvx::Format::ReadLittle32(at(kvx::Format::seedOffset)));
        transform(false);
    }

    std::uint8_t* at(size_t offset) { return static_cast<std::uint8_t*>(bytes.getData()) + offset; }
    size_t size() const { return bytes.getSize(); }
    void put16(size_t offset, std::uint16_t value) { kvx::Format::WriteLittle16(at(offset), value); }
    void put32(size_t offset, std::uint32_t value) { kvx::Format::WriteLittle32(at(offset), value); }
    std::uint32_t get32(size_t offset) { return kvx::Format::ReadLittle32(at(offset)); }
    void putText(size_t offset, const char* text) { std::memcpy(at(offset), text, std::strlen(text)); }
    // The stored file ends here, cut after enciphering as a short copy of the file would be.
    void truncate(size_t newSize) { storedSize = newSize; }

    // Writes the bytes back, enciphered again in the archive's own form. A new file each time:
    // rewriting one in place makes the file system flush it, which thousands of cases cannot afford.
    void store() { store(file); }
    void store(const juce::File& target)
    {
        juce::MemoryBlock out(bytes);
        transform(true, static_cast<std::uint8_t*>(out.getData()), out.getSize());
        target.deleteFile();
        std::ofstream stream(target.getFullPathName().toStdString(), std::ios::binary | std::ios::trunc);
        stream.write(static_cast<const char*>(out.getData()), static_cast<std::streamsize>(std::min(storedSize, out.getSize())));
    }

    // Offsets of the chunks the writer lays out behind the header.
    static constexpr size_t infoChunk = kvx::Format::firstChunkOffset;
    size_t indexChunk() { return infoChunk + kvx::Format::chunkHeaderSize + get32(infoChunk + 4); }
    size_t firstRecord() { return indexChunk() + kvx::Format::chunkHeaderSize + 4; }

private:
    void transform(bool encipher) { transform(encipher, at(0), size()); }
    void transform(bool encipher, std::uint8_t* data, size_t length)
    {
        if (! enciphered)
            return;
        for (size_t block = kvx::Format::blockSize; block + kvx::Format::blockSize <= length; block += kvx::Format::blockSize)
            encipher ? kvx::Format::EncipherBlock(data + block, key) : kvx::Format::DecipherBlock(data + block, key);
    }

    juce::File file;
    juce::MemoryBlock bytes;
    bool enciphered = false;
    size_t storedSize = SIZE_MAX;
    kvx::Format::Key key {};
};
