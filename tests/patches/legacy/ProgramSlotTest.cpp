/*
 * Checks how ProgramSlot reads and writes a record, against bytes laid out by the fixtures and not
 * by the class itself. Read tests build a record, overwrite single fields in place where a bad
 * value is needed, and hand it to readSlot, which checks the result code and returns the slot. A
 * record with a field out of bounds has to leave the slot at its defaults, not half filled. Write
 * tests compare the output with a fixture record and read it back.
 */
#include "patches/legacy/ProgramSlot.h"
#include "tests/patches/legacy/LegacyFixtures.h"

#include <gtest/gtest.h>

using namespace legacy_fixtures;

namespace
{
// A wrong result code is recorded without ending the test, so the slot comes back either way.
vaxo::ProgramSlot readSlot(const juce::MemoryBlock& record, int expectedResult = vaxo::ProgramSlot::readOk)
{
    vaxo::ProgramSlot slot;
    EXPECT_EQ(slot.read_from_memory(record.getData(), record.getSize()), expectedResult);
    return slot;
}

// Patches a finished record, high byte first as in the fixtures, without touching the data that
// the field describes.
void setInt16(juce::MemoryBlock& block, size_t at, std::int16_t value)
{
    block[at] = (char) ((std::uint16_t) value >> 8);
    block[at + 1] = (char) value;
}

void setInt32(juce::MemoryBlock& block, size_t at, std::int32_t value)
{
    for (int i = 0; i < 4; ++i)
        block[at + (size_t) i] = (char) ((std::uint32_t) value >> (24 - 8 * i));
}

// Takes the whole buffer, including bytes behind the terminator that slot.name does not show.
std::string nameBuffer(const vaxo::ProgramSlot& slot) { return { slot.name_buffer.begin(), slot.name_buffer.end() }; }
} // namespace

TEST(ProgramSlotRead, TakesEveryFieldFromTheBigEndianRecord)
{
    RecordContent content;
    // A negative header shows that the sign survives: -123456 is stored as FF FE 1D C0.
    content.header = -123456;
    // The values start at 112 here, so a reader that assumed byte 76 would pick up zeros.
    content.parameterOffset = 100; // block away from its usual place
    content.name = "Brass Stab";
    content.params = { 0.25f, -1.5f, 1.0e6f };
    const auto slot = readSlot(makeRecord(content));

    EXPECT_EQ(slot.slot_header, -123456);
    EXPECT_EQ(slot.name, "Brass Stab");
    EXPECT_EQ(slot.params, content.params);
    EXPECT_EQ(slot.chunks, content.chunks);
}

TEST(ProgramSlotRead, NameFieldEdgeCases)
{
    RecordContent full;
    // Fills the field without a terminator; the reader gives up the last byte and keeps 63.
    full.name = std::string(64, 'x');
    EXPECT_EQ(readSlot(makeRecord(full)).name, juce::String(std::string(63, 'x')));

    RecordContent empty;
    empty.name = "";
    const auto slot = readSlot(makeRecord(empty));
    EXPECT_TRUE(slot.name.isEmpty());
    // The buffer starts out as "Default", and copying an empty name replaces just the D with zero.
    // The explicit length of 8 is needed because the literal contains zeros.
    EXPECT_EQ(nameBuffer(slot).substr(0, 8), std::string("\0efault\0", 8)) << "only the terminator is copied";

    RecordContent utf8;
    utf8.name = "Caf\xc3\xa9";
    EXPECT_EQ(readSlot(makeRecord(utf8)).name, juce::String(juce::CharPointer_UTF8("Caf\xc3\xa9")));

    RecordContent latin1;
    // E9 followed by a space is not valid UTF-8, so the bytes are taken as Latin-1, where E9 is
    // the accented e.
    latin1.name = "Caf\xe9 Bass";
    EXPECT_EQ(readSlot(makeRecord(latin1)).name, juce::String(L"Caf\u00e9 Bass")) << "non-UTF-8 bytes stay readable";
}

TEST(ProgramSlotRead, EmptyCountsGiveEmptyFields)
{
    RecordContent content;
    content.chunks = {};
    const auto slot = readSlot(makeRecord(content));
    EXPECT_TRUE(slot.params.empty());
    EXPECT_TRUE(slot.chunks.empty());
}

TEST(ProgramSlotRead, FieldsReachingOutsideTheRecordAreNotRead)
{
    struct Case
    {
        const char* what;
        // Byte position of the field in the record; wide selects four bytes instead of two.
        size_t field;
        bool wide;
        std::int32_t value;
    };
    // Limits worked out for a record of 11364 bytes: 2840 values from byte 76 would end at 11436,
    // a chunk length of 11289 ends one byte too far, and an offset of -13 points to 12 - 13 = -1.
    const Case cases[] {
        { "negative parameter count", 6, false, -1 },
        { "parameter count past the end", 6, false, 2840 },
        { "negative chunk length", 8, true, -8 },
        { "huge chunk length", 8, true, 0x7fffffff },
        { "chunk length one past the end", 8, true, (std::int32_t) (recordSize - 76 + 1) },
        { "offset before the record", 4, false, -13 },
        { "offset past the end", 4, false, 32000 },
    };

    for (const auto& c : cases)
    {
        auto record = makeRecord({});
        if (c.wide)
            setInt32(record, c.field, c.value);
        else
            setInt16(record, c.field, (std::int16_t) c.value);

        const auto slot = readSlot(record, vaxo::ProgramSlot::readFieldsOutOfBounds);
        EXPECT_TRUE(slot.chunks.empty()) << c.what;
        EXPECT_TRUE(slot.params.empty()) << c.what;
        EXPECT_EQ(slot.name, "Default") << c.what;
    }

    vaxo::ProgramSlot slot;
    // 40 bytes do not even hold the fixed fields and the name, which need 76.
    EXPECT_EQ(slot.read_from_memory(makeRecord({}).getData(), 40), vaxo::ProgramSlot::readFieldsOutOfBounds);
}

TEST(ProgramSlotRead, AreaEndingExactlyAtTheRecordEndIsRead)
{
    auto record = makeRecord({});
    // With no values the chunk area starts at 76, and 11288 bytes end exactly at 11364. Its zero
    // filling counts as content, since reading checks bounds and not chunks.
    setInt32(record, 8, (std::int32_t) (recordSize - 76));
    EXPECT_EQ(readSlot(record).chunks.size(), recordSize - 76);
}

TEST(ProgramSlotWrite, RewritesWithTheStandardOffsetAndReadsBackEqual)
{
    RecordContent content;
    content.parameterOffset = 200;
    content.params = indexedValues(40);
    const auto slot = readSlot(makeRecord(content));

    // 76 + 160 + 38 = 274 bytes, whatever offset the record was read with.
    ASSERT_EQ(slot.get_object_size(), (juce::int64) (76 + 4 * 40 + content.chunks.size()));
    // Starts zeroed, so that the name bytes behind the terminator match the fixture's in the
    // comparison below.
    juce::MemoryBlock written(recordSize, true);
    ASSERT_EQ(slot.write_to_memory(written.getData(), written.getSize()), vaxo::ProgramSlot::writeOk);

    const auto* bytes = static_cast<const std::uint8_t*>(written.getData());
    EXPECT_EQ((bytes[4] << 8) | bytes[5], 64);
    EXPECT_EQ(bytes[75], 0);

    // The same content at the standard offset is the expected output; just the bytes the slot
    // occupies are compared.
    content.parameterOffset = 64;
    EXPECT_EQ(std::memcmp(written.getData(), makeRecord(content).getData(), (size_t) slot.get_object_size()), 0);

    const auto again = readSlot(written);
    EXPECT_EQ(again.name, slot.name);
    EXPECT_EQ(again.params, slot.params);
    EXPECT_EQ(again.chunks, slot.chunks);
    EXPECT_EQ(again.slot_header, slot.slot_header);
}

TEST(ProgramSlotWrite, LeavesNameBytesBehindTheTerminatorAndRefusesSmallBlocks)
{
    vaxo::ProgramSlot slot;
    juce::MemoryBlock block(200);
    // The filler shows which bytes the writer touches: the name and its terminator take 12 to 19,
    // byte 20 stays as it was, and 75, the last of the name field, is set to zero.
    block.fillWith(0xAA);
    ASSERT_EQ(slot.write_to_memory(block.getData(), block.getSize()), vaxo::ProgramSlot::writeOk);
    EXPECT_EQ(std::string(static_cast<const char*>(block.getData()) + 12, 8), std::string("Default\0", 8));
    EXPECT_EQ((std::uint8_t) block[20], 0xAA);
    EXPECT_EQ((std::uint8_t) block[75], 0);

    // A slot without values or chunks needs 76 bytes, so 75 is the largest size that must be
    // refused.
    EXPECT_EQ(slot.write_to_memory(block.getData(), 75), vaxo::ProgramSlot::writeBlockTooSmall);
}
