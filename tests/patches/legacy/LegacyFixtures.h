/*
 * Assembles big-endian test input from the inside out: chunks are joined into a chunk area,
 * makeRecord sets it behind the fixed fields, the name and the parameter values, and makeBank or
 * makeAuPreset wrap finished records. RecordContent carries the fields, and its optional members
 * let a test declare a count or length that disagrees with the data. TempFolderTest gives tests
 * that need real paths a folder to write such bytes into.
 */
#pragma once

#include "tests/support/UniqueTempFolder.h"

// Builders of legacy program records, banks and presets from their byte layouts, written
// independently of the readers under test.

#include <juce_core/juce_core.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace legacy_fixtures
{
using Bytes = std::vector<std::uint8_t>;

// A record has 12 bytes of fixed fields, 64 of name, four per parameter value and then the chunks.
// With 697 values and the usual offset the chunks start at 76 + 2788 = 2864, which leaves 8500
// bytes for them.
constexpr size_t recordSize = 11364;
constexpr size_t bankHeaderSize = 16;

// Writes into existing bytes without growing the vector, so at + 1 must lie inside it.
inline void putInt16(Bytes& bytes, size_t at, std::int16_t value)
{
    // The unsigned cast comes before the shift so that a negative value gives its two's complement
    // bytes: -13 is stored as FF F3.
    bytes[at] = (std::uint8_t) ((std::uint16_t) value >> 8);
    bytes[at + 1] = (std::uint8_t) value;
}

inline void putInt32(Bytes& bytes, size_t at, std::int32_t value)
{
    const auto v = (std::uint32_t) value;
    // Shifts by 24, 16, 8 and 0, so 0x01020304 is stored as 01 02 03 04.
    for (int i = 0; i < 4; ++i)
        bytes[at + (size_t) i] = (std::uint8_t) (v >> (24 - 8 * i));
}

inline void appendInt32(Bytes& bytes, std::int32_t value)
{
    // The room has to be made first, because putInt32 does not grow the vector.
    bytes.resize(bytes.size() + 4);
    putInt32(bytes, bytes.size() - 4, value);
}

inline Bytes text(const std::string& s) { return { s.begin(), s.end() }; }

/** One chunk; the declared length defaults to the payload's size, which must then be even
    because the reader ignores bit 0 of a length. */
inline Bytes chunk(const std::string& tag, const Bytes& payload, std::optional<std::int32_t> declaredLength = {})
{
    EXPECT_TRUE(declaredLength.has_value() || payload.size() % 2 == 0) << "odd payload for " << tag;
    // A longer tag is cut to four bytes but a shorter one is not padded, so callers pass at least
    // four characters; otherwise the length would start too early.
    Bytes out = text(tag.substr(0, 4));
    // A declared length changes this field alone. The whole payload still follows, so a reader
    // that trusts the field ends up somewhere other than the next tag.
    appendInt32(out, declaredLength.value_or((std::int32_t) payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

inline Bytes join(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const auto& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

/** A chunk area that passes the check. */
inline Bytes legacyChunks()
{
    return join({ chunk("MISC", text("misc")), chunk("PIID", text("MVXL0001")), chunk("VERS", text("v1")) });
}

struct RecordContent
{
    std::int32_t header = 0x01020304;
    // Counted from byte 12, the end of the fixed fields: 64 puts the values at byte 76, directly
    // behind the name.
    std::int16_t parameterOffset = 64;
    std::string name = "Program";
    std::vector<float> params;
    Bytes chunks = legacyChunks();
    // Left empty, the true sizes are written; set, the record claims this count or length whatever
    // it holds.
    std::optional<std::int16_t> declaredCount;
    std::optional<std::int32_t> declaredLength;
};

/** A record of exactly recordSize bytes, zero-filled behind its content. */
inline juce::MemoryBlock makeRecord(const RecordContent& content)
{
    Bytes bytes(recordSize, 0);
    putInt32(bytes, 0, content.header);
    putInt16(bytes, 4, content.parameterOffset);
    putInt16(bytes, 6, content.declaredCount.value_or((std::int16_t) content.params.size()));
    putInt32(bytes, 8, content.declaredLength.value_or((std::int32_t) content.chunks.size()));

    // A name of 64 bytes or more fills the field and leaves no terminating zero, a case the reader
    // has to cope with.
    for (size_t i = 0; i < std::min<size_t>(content.name.size(), 64); ++i)
        bytes[12 + i] = (std::uint8_t) content.name[i];

    auto at = (size_t) (12 + content.parameterOffset);
    for (auto value : content.params)
    {
        // Copies the bit pattern instead of converting the number, so 1.0f becomes 0x3F800000 and
        // is stored as 3F 80 00 00.
        std::uint32_t bits;
        std::memcpy(&bits, &value, 4);
        putInt32(bytes, at, (std::int32_t) bits);
        at += 4;
    }

    // EXPECT_LE records a failure and carries on, so the copy below still needs its own limit.
    EXPECT_LE(at + content.chunks.size(), recordSize) << "fixture does not fit a record";
    std::copy_n(content.chunks.begin(), std::min(content.chunks.size(), recordSize - at), bytes.begin() + (long) at);
    return { bytes.data(), bytes.size() };
}

/** Parameter values that differ by index, so a shifted mapping shows. */
inline std::vector<float> indexedValues(int count)
{
    // Dividing by 1024 is exact in a float, so neighbours stay distinct; index 696 gives
    // 0.6796875.
    std::vector<float> values;
    for (int i = 0; i < count; ++i)
        values.push_back((float) i / 1024.0f);
    return values;
}

// Records follow the header back to back at whatever size they have. Full ones start at 16 + i *
// 11364, while a shortened one moves all those behind it.
inline juce::MemoryBlock makeBank(const std::vector<juce::MemoryBlock>& records, std::uint8_t headerByte = 0)
{
    juce::MemoryBlock bank;
    bank.setSize(bankHeaderSize);
    bank.fillWith(headerByte);
    for (const auto& record : records)
        bank.append(record.getData(), record.getSize());
    return bank;
}

/** A property list holding the record as base64, broken into tab-indented lines. */
inline juce::String makeAuPreset(const juce::MemoryBlock& record, const juce::String& firstKey = "Object Chunk",
                                 const juce::String& lineEnd = "\n")
{
    const auto base64 = juce::Base64::toBase64(record.getData(), record.getSize());
    // 68 characters carry 51 bytes. A full record gives 15152 characters, hence 222 whole lines
    // and a last one of 56, where substring stops at the end of the text.
    juce::String data;
    for (int i = 0; i < base64.length(); i += 68)
        data << "\t" << base64.substring(i, i + 68) << lineEnd;

    juce::String plist;
    plist << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" << lineEnd
          << "<plist version=\"1.0\">" << lineEnd << "<dict>" << lineEnd
          << "\t<key>" << firstKey << "</key>" << lineEnd
          << "\t<data>" << lineEnd << data << "\t</data>" << lineEnd
          << "\t<key>name</key>" << lineEnd << "\t<string>Preset</string>" << lineEnd
          << "</dict>" << lineEnd << "</plist>" << lineEnd;
    return plist;
}

/** A fresh folder under the temporary folder, removed with the fixture. */
class TempFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = createUniqueTempFolder("morvex-legacy-test-");
        // A fatal failure in SetUp keeps the test body from running without its folder.
        ASSERT_TRUE(folder.isDirectory());
    }

    void TearDown() override { folder.deleteRecursively(); }

    // An existing file of the same name is replaced. A failed write is recorded, but the file is
    // returned all the same.
    juce::File writeFile(const juce::String& name, const juce::MemoryBlock& bytes) const
    {
        auto file = folder.getChildFile(name);
        EXPECT_TRUE(file.replaceWithData(bytes.getData(), bytes.getSize()));
        return file;
    }

    juce::File writeText(const juce::String& name, const juce::String& content) const
    {
        auto file = folder.getChildFile(name);
        // The byte count leaves out the terminating zero, so the file holds just the text.
        EXPECT_TRUE(file.replaceWithData(content.toRawUTF8(), content.getNumBytesAsUTF8()));
        return file;
    }

    juce::File folder;
};
} // namespace legacy_fixtures
