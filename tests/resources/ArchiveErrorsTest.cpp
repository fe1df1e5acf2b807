/*
 * Opens archives that were damaged in a known way and checks that the reader refuses them with the
 * right message and code. A table of edits is applied to a newly written archive through
 * ArchiveBytes, stored, and opened again, in plain and in enciphered form. Separate tests cover
 * the seed bytes, the exception's own fields, and a file that shrinks while its index is already
 * loaded.
 */
#include "resources/CPTFile.h"
#include "tests/resources/ArchiveFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using Form = kvx::CPTWriter::Form;
// The code reported when the tag, version or chunk layout is wrong; the next one is for an index
// that was found but does not hold together.
constexpr int badArchive = -64444;
constexpr int damagedIndex = -64445;

// The archive of the table holds the folder "a", then the file "a/xx.png" (5000 bytes at 8192);
// the file's record follows the folder's, whose name is one byte long.
size_t fileRecord(ArchiveBytes& a)
{
    // The added 1 is the length of the folder's name "a"; another folder name in freshArchive
    // would shift this offset.
    return a.firstRecord() + kvx::Format::recordSizeWithoutName + 1;
}

// One row: an edit of the bytes in memory, and the message and code that opening the stored result
// must give.
struct Damage
{
    const char* name;
    std::function<void(ArchiveBytes&)> apply;
    const char* message;
    int code;
};

// The reader's view of each damage: in an enciphered archive the fixture deciphers, edits and
// enciphers again, so the edit lands where the reader looks.
const std::vector<Damage>& damages()
{
    // Some rows aim at arithmetic. An INFO length of 0xFFFFFFF0 added in 32 bits equals stepping
    // back 16 bytes, so a wrapped sum would land inside the file. A size of 3 * 4096 from offset
    // 8192 ends at 20480, beyond the two blocks that 5000 bytes occupy. The offset 4096 * 2 + 16 =
    // 8208 is no multiple of 4096.
    static const std::vector<Damage> table {
        { "wrong tag", [](ArchiveBytes& a) { a.putText(4096, "CPT2"); }, "Not a valid CPT2 file", badArchive },
        { "version 4.01", [](ArchiveBytes& a) { a.put16(4102, 1); }, "Wrong Version of CPT File", badArchive },
        { "version 3.00", [](ArchiveBytes& a) { a.put16(4100, 3); }, "Wrong Version of CPT File", badArchive },
        { "no INFO chunk", [](ArchiveBytes& a) { a.putText(4108, "OFNI"); }, "Invalid CPT File", badArchive },
        { "IDX! one byte late, with one later still",
          [](ArchiveBytes& a) {
              // One more byte of INFO makes the reader look for the index tag one byte behind its
              // real place.
              a.put32(ArchiveBytes::infoChunk + 4, a.get32(ArchiveBytes::infoChunk + 4) + 1);
              // indexChunk() already uses the raised length, so this tag lies 40 bytes past the
              // expected spot; a reader that searched ahead for it would wrongly accept the
              // archive.
              a.putText(a.indexChunk() + 40, "IDX!");
          },
          "Invalid CPT File", badArchive },
        { "INFO length beyond the file", [](ArchiveBytes& a) { a.put32(ArchiveBytes::infoChunk + 4, 0xFFFFFFF0u); },
          "Invalid CPT File", badArchive },
        { "truncated in the index", [](ArchiveBytes& a) { a.truncate(a.firstRecord() + 30); }, "Damaged CPT index", damagedIndex },
        { "truncated behind the version", [](ArchiveBytes& a) { a.truncate(4104); }, "Invalid CPT File", badArchive },
        { "truncated to block 0", [](ArchiveBytes& a) { a.truncate(4096); }, "Not a valid CPT2 file", badArchive },
        { "huge entry count", [](ArchiveBytes& a) { a.put32(a.firstRecord() - 4, 0xFFFFFFFFu); }, "Damaged CPT index", damagedIndex },
        { "huge name length", [](ArchiveBytes& a) { a.put32(a.firstRecord() + 2, 0x7FFFFFFFu); }, "Damaged CPT index", damagedIndex },
        { "entry past the end",
          [](ArchiveBytes& a) { a.put32(fileRecord(a) + 18, 3 * 4096); }, "Damaged CPT index", damagedIndex },
        { "entry offset off the grid",
          [](ArchiveBytes& a) { a.put32(fileRecord(a) + 14, 4096 * 2 + 16); }, "Damaged CPT index", damagedIndex },
    };
    return table;
}

class ArchiveErrors : public ::testing::TestWithParam<Form>
{
protected:
    juce::File freshArchive()
    {
        // Rewrites the same path on each call, in the form of the current test parameter.
        return writeArchive(file, { { "a/xx.png", patternBytes(5000) } }, GetParam());
    }

    static void expectOpenFails(const juce::File& file, const juce::String& message, int code, const char* name)
    {
        try
        {
            kvx::CPTFile archive(file.getFullPathName());
            // Non-fatal, so the remaining rows of the table still run.
            ADD_FAILURE() << name << ": opened";
        }
        catch (const kvx::Exception& e)
        {
            EXPECT_EQ(e.GetMessage(), message) << name;
            EXPECT_EQ(e.GetCode(), code) << name;
            // The exception also names the place that threw it, a source file and a positive line.
            EXPECT_TRUE(e.GetSourceFile().endsWith(".cpp")) << name << ": " << e.GetSourceFile();
            EXPECT_GT(e.GetLine(), 0) << name;
        }
    }

    ScratchFolder scratch;
    // Initialised from scratch, so the folder member has to stay declared above it.
    juce::File file = scratch.file("data.cpt4");
};

TEST_P(ArchiveErrors, EveryDamageThrowsItsMessageAndCode)
{
    for (const auto& damage : damages())
    {
        // A new archive per row keeps one damage from adding to the next. The edits stay in memory
        // until store().
        ArchiveBytes bytes(freshArchive());
        damage.apply(bytes);
        bytes.store();
        expectOpenFails(file, damage.message, damage.code, damage.name);
    }
}

TEST_P(ArchiveErrors, TheFreshArchiveOfTheTableOpens)
{
    // The control for the table: loading and storing without an edit must leave a valid archive,
    // otherwise the failures above could come from the fixture itself. The two entries are the
    // folder and its file.
    ArchiveBytes bytes(freshArchive());
    bytes.store();
    kvx::CPTFile archive(file.getFullPathName());
    EXPECT_EQ(archive.GetEntries().size(), 2u);
}

TEST_P(ArchiveErrors, AMissingFileCannotBeOpened)
{
    expectOpenFails(scratch.file("none.cpt4"), "Couldn't open file", -69999, "missing");
}

INSTANTIATE_TEST_SUITE_P(BothForms, ArchiveErrors, ::testing::Values(Form::plain, Form::enciphered));

// A wrong key deciphers the header into noise, which the tag check catches.
TEST(ArchiveKey, AWrongSeedFailsTheTagCheck)
{
    ScratchFolder scratch;
    const auto file = writeArchive(scratch.file("data.cpt4"), { { "a.png", patternBytes(10) } });
    juce::MemoryBlock bytes;
    file.loadFileAsData(bytes);
    // One flipped seed bit yields another key. Block 0 is not enciphered, so the tag at 4096 still
    // has its old enciphered bytes and now deciphers to something else.
    static_cast<std::uint8_t*>(bytes.getData())[1] ^= 0x01;
    file.replaceWithData(bytes.getData(), bytes.getSize());
    try
    {
        kvx::CPTFile archive(file.getFullPathName());
        FAIL() << "opened with the wrong key";
    }
    catch (const kvx::Exception& e)
    {
        EXPECT_EQ(e.GetMessage(), "Not a valid CPT2 file");
        EXPECT_EQ(e.GetCode(), badArchive);
    }
}

TEST(ArchiveKey, APlainArchiveIgnoresItsSeedBytes)
{
    ScratchFolder scratch;
    const auto file = writeArchive(scratch.file("data.cpt4"), { { "a.png", patternBytes(10) } }, Form::plain);
    juce::MemoryBlock bytes;
    file.loadFileAsData(bytes);
    // Changes seed bytes as above, but with no cipher in use they must not matter.
    static_cast<std::uint8_t*>(bytes.getData())[0] = 2;
    static_cast<std::uint8_t*>(bytes.getData())[2] = 0x55;
    file.replaceWithData(bytes.getData(), bytes.getSize());
    kvx::CPTFile archive(file.getFullPathName());
    EXPECT_FALSE(archive.IsEnciphered());
    EXPECT_EQ(archive.GetEntries().size(), 1u);
}

TEST(ArchiveException, KeepsWhatItWasGiven)
{
    const kvx::Exception withSource("Damaged", "Reader.cpp", 12, -3);
    EXPECT_EQ(withSource.GetMessage(), "Damaged");
    EXPECT_EQ(withSource.GetSourceFile(), "Reader.cpp");
    EXPECT_EQ(withSource.GetLine(), 12);
    EXPECT_EQ(withSource.GetCode(), -3);
    // A null source is stored as empty text, the same as an empty one.
    EXPECT_EQ(kvx::Exception("m", nullptr, 1, 2).GetSourceFile(), "");
    EXPECT_EQ(kvx::Exception("m", "", 1, 2).GetSourceFile(), "");
}

// A block the file no longer holds whole (the archive shrank under an open index) reads as zeros
// where the file ends, never as the bytes of the block read before it.
TEST(ArchiveTruncation, TheMissingPartOfABlockIsZeros)
{
    for (const auto form : { Form::plain, Form::enciphered })
    {
        ScratchFolder scratch;
        const auto file = writeArchive(scratch.file("data.cpt4"), { { "image.png", patternBytes(2 * 4096, 1) } }, form);
        // Opened before the file is cut, so the index keeps the full size of 8192 bytes.
        kvx::CPTFile archive(file.getFullPathName());
        const auto dataOffset = archive.GetEntries().front().dataOffset;

        juce::MemoryBlock bytes;
        file.loadFileAsData(bytes);
        // Keeps the first data block whole and 100 bytes of the second.
        file.replaceWithData(bytes.getData(), static_cast<size_t>(dataOffset) + 4096 + 100);

        auto input = archive.CreateInputStreamForPath("image.png");
        std::vector<std::uint8_t> data(2 * 4096);
        // The count follows the index, not the shortened file, so the full 8192 is reported.
        ASSERT_EQ(input->Read(data.data(), static_cast<std::uint32_t>(data.size())), data.size());
        EXPECT_EQ(0, std::memcmp(data.data(), patternBytes(4096, 1).getData(), 4096)) << "the whole block";
        // The check starts at 104, the next multiple of 8 after the cut, and leaves bytes 100 to
        // 103 open. In the enciphered form the zeros must be there after deciphering, since zeros
        // fed into the cipher would come out as noise.
        EXPECT_EQ(std::vector<std::uint8_t>(data.begin() + 4096 + 104, data.end()),
                  std::vector<std::uint8_t>(4096 - 104, 0));
    }
}
} // namespace
