/*
 * Checks the stream that reads a single entry out of an archive: where reads and lines stop, how
 * seeking behaves at and past the end, how numbers are decoded, and what closing does. The fixture
 * packs four small entries in the form under test and opens the archive; a test then asks for a
 * stream by path. The entry sizes are chosen so that a wrong limit shows up as foreign bytes or a
 * wrong count.
 */
#include "resources/CPTFile.h"
#include "tests/resources/ArchiveFixture.h"

#include <gtest/gtest.h>

namespace
{
using Form = kvx::CPTWriter::Form;
using POS = kvx::Input::POS;

// "full" fills exactly one block and is followed in the file by "next", so a reader that strays
// past its entry's end would bring back next's bytes.
class EntryReader : public ::testing::TestWithParam<Form>
{
protected:
    void SetUp() override
    {
        juce::MemoryBlock full(4096);
        full.fillWith('f');
        writeArchive(file, { { "full.bin", full },
                             { "next.bin", patternBytes(4096, 3) },
                             { "line.txt", textBytes("ab\ncd") },
                             { "words.bin", juce::MemoryBlock("\x81\x02\xA0\xB0\xC0\xD0\x7F", 7) } },
                     GetParam());
        // Opened after the writing is done, because the stream tests need the finished index.
        archive = std::make_unique<kvx::CPTFile>(file.getFullPathName());
    }

    std::unique_ptr<kvx::Input> open(const char* path) { return archive->CreateInputStreamForPath(path); }

    ScratchFolder scratch;
    juce::File file = scratch.file("data.cpt4");
    std::unique_ptr<kvx::CPTFile> archive;
};

TEST_P(EntryReader, ReadsStopAtTheEntrysEnd)
{
    auto input = open("line.txt");
    char buffer[16] {};
    EXPECT_EQ(input->Read(buffer, 2), 2u);
    EXPECT_FALSE(input->Eof());
    // Two of the five bytes are gone, so a request for 16 returns 3.
    EXPECT_EQ(input->Read(buffer, 16), 3u) << "a longer request gives the rest";
    EXPECT_EQ(std::string(buffer, 3), "\ncd");
    EXPECT_TRUE(input->Eof()) << "right after the last byte";
    EXPECT_EQ(input->Read(buffer, 16), 0u) << "at the end";
    EXPECT_EQ(input->Read(buffer, 0), 0u);

    // The end state follows the position and is not latched: seeking back clears it.
    input->Seek(0, POS::START);
    EXPECT_FALSE(input->Eof());
    input->Seek(0, POS::END);
    EXPECT_TRUE(input->Eof());
    EXPECT_EQ(input->CurPos(), 5u);
    input->Seek(-2, POS::CURRENT);
    EXPECT_EQ(input->Read(buffer, 16), 2u);
    EXPECT_EQ(std::string(buffer, 2), "cd");
}

// Positions past the end, however reached, read nothing: not the next entry, not past the file.
TEST_P(EntryReader, APositionPastTheEndReadsNothing)
{
    struct Case { std::int64_t offset; POS origin; };
    for (const auto& [offset, origin] : { Case { 4097, POS::START }, Case { 9000, POS::START },
                                          Case { -1, POS::START }, Case { -10, POS::END },
                                          Case { 5000, POS::CURRENT } })
    {
        auto input = open("full.bin");
        // For POS::END, -10 has to land past the end. Added as fseek does, it would give 4096 - 10
        // = 4086 and leave ten bytes to read.
        input->Seek(offset, origin);
        EXPECT_TRUE(input->Eof()) << offset;
        std::vector<char> buffer(256, '?');
        EXPECT_EQ(input->Read(buffer.data(), 256), 0u) << offset;
        // The untouched fill shows that nothing was written to the caller's buffer, beyond the
        // count being 0.
        EXPECT_EQ(buffer, std::vector<char>(256, '?')) << offset;
        EXPECT_TRUE(input->Eof()) << "stays true beyond the end";
    }
}

TEST_P(EntryReader, ReadLineStopsAtNewlineCapacityAndTheEntrysEnd)
{
    auto line = open("line.txt");
    char buffer[8];
    std::memset(buffer, '?', sizeof(buffer));
    line->ReadLine(buffer, 8);
    EXPECT_EQ(std::string(buffer, 4), std::string("ab\n\0", 4));
    // The newline is kept and followed by a zero, and the last byte of the capacity is zeroed as
    // well, even for a short line.
    EXPECT_EQ(buffer[7], 0);
    EXPECT_EQ(line->CurPos(), 3u) << "left at the c";

    // Refilled so that leftovers of the previous line cannot satisfy the next check.
    std::memset(buffer, '?', sizeof(buffer));
    line->ReadLine(buffer, 8);
    EXPECT_EQ(std::string(buffer, 3), std::string("cd\0", 3)) << "the entry's end ends the line";
    EXPECT_EQ(line->CurPos(), 5u);

    std::memset(buffer, '?', sizeof(buffer));
    line->Seek(0, POS::START);
    // A capacity of 2 leaves room for one character and the closing zero.
    line->ReadLine(buffer, 2);
    EXPECT_EQ(std::string(buffer, 2), std::string("a\0", 2)) << "the last byte is always zero";

    // Two bytes before the end of a full block: the next entry's bytes are not the line's.
    auto full = open("full.bin");
    full->Seek(4094, POS::START);
    std::memset(buffer, '?', sizeof(buffer));
    full->ReadLine(buffer, 8);
    EXPECT_EQ(std::string(buffer, 3), std::string("ff\0", 3));
    // Bytes 3 to 6 stay as filled; index 7 is left out because ReadLine zeroes it.
    EXPECT_EQ(std::string(buffer + 3, 4), "????");
    EXPECT_EQ(full->CurPos(), 4096u);
}

TEST_P(EntryReader, NumbersAreBigEndianWhateverOrderIsNamed)
{
    auto input = open("words.bin");
    // The bytes 81 02 set the sign bit, so the value is -32510 as a signed 16-bit number.
    EXPECT_EQ(input->ReadShort(), static_cast<std::int16_t>(0x8102));
    // Asking for LITTLE changes nothing; honouring it would give 0xD0C0B0A0.
    EXPECT_EQ(input->ReadLong(kvx::Input::LITTLE), 0xA0B0C0D0u);
    EXPECT_EQ(input->ReadByte(), 0x7F);
    // Reading past the end yields 0 here instead of throwing.
    EXPECT_EQ(input->ReadByte(), 0) << "nothing left";
    try
    {
        input->ReadFloat();
        FAIL() << "ReadFloat returned";
    }
    catch (const kvx::Exception& e)
    {
        EXPECT_EQ(e.GetMessage(), "Unimplemented");
        EXPECT_EQ(e.GetCode(), -64444);
    }
}

TEST_P(EntryReader, ReadersAreIndependentAndACloseIsFinal)
{
    auto first = open("next.bin");
    auto second = open("next.bin");
    std::vector<std::uint8_t> a(100), b(100);
    // From 4000, 96 bytes remain of 4096, so just that many are compared below. The second reader
    // must still start at 0.
    first->Seek(4000, POS::START);
    first->Read(a.data(), 100);
    second->Read(b.data(), 100);
    const auto expected = patternBytes(4096, 3);
    EXPECT_EQ(0, std::memcmp(a.data(), static_cast<const char*>(expected.getData()) + 4000, 96));
    EXPECT_EQ(0, std::memcmp(b.data(), expected.getData(), 100));

    first->Close();
    // Closing resets the position, yet the next read has to throw instead of starting over.
    EXPECT_EQ(first->CurPos(), 0u);
    try
    {
        first->Read(a.data(), 10);
        ADD_FAILURE() << "a closed reader read";
    }
    catch (const kvx::Exception& e)
    {
        EXPECT_EQ(e.GetMessage(), "Couldn't seek to offset in CPT2 archive") << "reported, not a crash";
        EXPECT_NE(e.GetCode(), 0);
    }
    // Destroys the archive while the second reader stands at byte 100; its next 100 bytes must
    // still arrive.
    archive.reset();
    EXPECT_EQ(second->Read(b.data(), 100), 100u) << "a reader outlives its archive object";
}

INSTANTIATE_TEST_SUITE_P(BothForms, EntryReader, ::testing::Values(Form::plain, Form::enciphered));
} // namespace
