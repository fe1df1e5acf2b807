/*
 * Writes archives with CPTWriter and reads them back through CPTFile's streams and lookups, with
 * no cache folder involved. The first half builds one large archive in both forms and compares the
 * entries byte for byte; the second opens a small fixed archive and asks about folders, children,
 * missing paths and an accented name. Paths have to match exactly as stored, and folders exist
 * because file paths run through them.
 */
#include "resources/CPTFile.h"
#include "tests/resources/ArchiveFixture.h"

#include <gtest/gtest.h>

namespace
{
using Form = kvx::CPTWriter::Form;

// Asks for 16 bytes more than the entry holds, so a reader that ran past the end would return too
// many and fail the comparison. The block is then cut to what was read; an empty entry gives an
// empty block.
juce::MemoryBlock readWhole(kvx::Input& input)
{
    juce::MemoryBlock data(input.GetSize() + 16);
    const auto got = input.Read(data.getData(), static_cast<std::uint32_t>(data.getSize()));
    data.setSize(got);
    return data;
}

class RoundTrip : public ::testing::TestWithParam<Form>
{
protected:
    ScratchFolder scratch;
};

// Sizes around the block grid and the extraction's 256-byte runs; the long name and the many
// entries push names and fields of later records across block boundaries of the index.
TEST_P(RoundTrip, EveryEntryReadsBackWhole)
{
    // 4095 and 4096 bytes fit one block, 4097 needs a second, and 3 * 4096 + 17 = 12305 ends 17
    // bytes into its fourth.
    const std::vector<size_t> sizes { 0, 1, 256, 256 * 3, 4095, 4096, 4097, 3 * 4096 + 17 };
    kvx::CPTWriter writer;
    std::vector<std::pair<juce::String, juce::MemoryBlock>> expected;
    for (size_t i = 0; i < sizes.size(); ++i)
        expected.emplace_back("Sizes/entry-" + juce::String(sizes[i]) + ".bin", patternBytes(sizes[i], static_cast<int>(i)));
    // The run of n is i % 40 long, so record lengths keep shifting against the block grid; the
    // number keeps names apart where the run repeats. For i = 41 this gives "Many/Deeper/n41.png"
    // with 41 bytes.
    for (int i = 0; i < 180; ++i)
        expected.emplace_back("Many/Deeper/" + juce::String::repeatedString("n", i % 40) + juce::String(i) + ".png",
                              patternBytes(static_cast<size_t>(i), i));
    expected.emplace_back(juce::String::repeatedString("Long name ", 60) + ".png", patternBytes(10));
    expected.emplace_back(juce::String(juce::CharPointer_UTF8("Caf\xc3\xa9/Cr\xc3\xa8me.png")), textBytes("latin"));
    for (const auto& [path, data] : expected)
        ASSERT_TRUE(writer.Add(path, data).wasOk()) << path;
    const auto file = scratch.file("data.cpt4");
    ASSERT_TRUE(writer.Write(file, GetParam()).wasOk());

    kvx::CPTFile archive(file.getFullPathName());
    EXPECT_EQ(archive.IsEnciphered(), GetParam() == Form::enciphered);
    std::uint64_t firstData = UINT64_MAX;
    // Folders have a data offset of 0, which would become the minimum.
    for (const auto& entry : archive.GetEntries())
        if (! entry.isFolder)
            firstData = std::min(firstData, entry.dataOffset);
    // The index starts in block 1, so data at 4 * 4096 = 16384 or later means it reaches into
    // block 3, past the boundaries at 8192 and 12288.
    EXPECT_GE(firstData, 4u * 4096) << "the index crosses at least two block boundaries";
    for (const auto& [path, data] : expected)
    {
        auto input = archive.CreateInputStreamForPath(path);
        ASSERT_NE(input, nullptr) << path;
        EXPECT_EQ(input->GetSize(), data.getSize()) << path;
        EXPECT_EQ(bytesOf(readWhole(*input)), bytesOf(data)) << path;
        EXPECT_TRUE(input->Eof()) << path;
    }
    EXPECT_EQ(file.getSize() % 4096, 0) << "the file is padded to whole blocks";
}

INSTANTIATE_TEST_SUITE_P(BothForms, RoundTrip, ::testing::Values(Form::plain, Form::enciphered));
} // namespace

namespace
{
class ArchiveLookup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        writeArchive(file, { { "Keyboard/Blackkey-up.png", textBytes("black") },
                             { "Keyboard/Whitekey-up.png", textBytes("white") },
                             { "Keyboard/Small/Dot.png", textBytes("dot") },
                             { "Slider Glow-99.png", textBytes("glow") },
                             { juce::String(juce::CharPointer_UTF8("Caf\xc3\xa9.png")), textBytes("e-acute") } });
        archive = std::make_unique<kvx::CPTFile>(file.getFullPathName());
    }

    ScratchFolder scratch;
    juce::File file = scratch.file("data.cpt4");
    std::unique_ptr<kvx::CPTFile> archive;
};

TEST_F(ArchiveLookup, FoldersComeFromThePathsAndListTheirChildrenInFileOrder)
{
    EXPECT_TRUE(archive->IsPathFolder("Keyboard"));
    EXPECT_TRUE(archive->IsPathFolder("Keyboard/Small"));
    EXPECT_FALSE(archive->IsPathFolder("Keyboard/Blackkey-up.png"));
    EXPECT_FALSE(archive->IsPathFolder("keyboard")) << "lookup is case-sensitive";
    EXPECT_FALSE(archive->IsPathFolder("Keyboard/")) << "separators are not normalised";

    EXPECT_TRUE(archive->PathExists("Keyboard"));
    EXPECT_TRUE(archive->PathExists("Slider Glow-99.png"));
    EXPECT_FALSE(archive->PathExists("/Slider Glow-99.png"));
    EXPECT_FALSE(archive->PathExists(""));

    // Starts with an entry to show that children are appended. Direct children come back as full
    // paths: "Keyboard/Small/Dot.png" is left out, and "Keyboard/Small" comes last because its
    // folder entry arises with the third file.
    juce::StringArray children { "kept" };
    archive->GetPathChildren("Keyboard", children);
    EXPECT_EQ(children, (juce::StringArray { "kept", "Keyboard/Blackkey-up.png", "Keyboard/Whitekey-up.png",
                                             "Keyboard/Small" }));
    juce::StringArray top;
    archive->GetPathChildren("Keyboard/Small", top);
    EXPECT_EQ(top, juce::StringArray { "Keyboard/Small/Dot.png" });
}

TEST_F(ArchiveLookup, AFileOrAnUnknownPathLeavesTheChildListAlone)
{
    // The empty path does not stand for the root: it leaves the list alone rather than adding the
    // top-level entries.
    for (const auto* path : { "Keyboard/Blackkey-up.png", "Nowhere", "" })
    {
        juce::StringArray children { "kept" };
        archive->GetPathChildren(path, children);
        EXPECT_EQ(children, juce::StringArray { "kept" }) << path;
    }
}

TEST_F(ArchiveLookup, ReadersExistForEveryEntryAndForNothingElse)
{
    // A stored path followed by more text must not match on its beginning.
    EXPECT_EQ(archive->CreateInputStreamForPath("Keyboard/Blackkey-up.png.bak"), nullptr);
    EXPECT_EQ(archive->CreateInputStreamForPath("Nowhere"), nullptr);
    const auto folder = archive->CreateInputStreamForPath("Keyboard");
    ASSERT_NE(folder, nullptr) << "a folder entry has a reader too";
    EXPECT_EQ(folder->GetSize(), 0u);
    EXPECT_TRUE(folder->Eof());
}

TEST_F(ArchiveLookup, ALatin1NameIsFoundUnderItsCodePoint)
{
    const juce::String utf8Name(juce::CharPointer_UTF8("Caf\xc3\xa9.png"));
    auto input = archive->CreateInputStreamForPath(utf8Name);
    ASSERT_NE(input, nullptr);
    char text[8] {};
    // Seven bytes in a zeroed buffer of eight leave a closing zero for the string comparison.
    EXPECT_EQ(input->Read(text, sizeof(text)), 7u);
    EXPECT_STREQ(text, "e-acute");

    // The index holds the one byte 0xE9, not its two UTF-8 bytes.
    ArchiveBytes bytes(file);
    // Built with an explicit length because the archive holds zero bytes, at which a C string
    // would end.
    const std::string plain(reinterpret_cast<const char*>(bytes.at(0)), bytes.size());
    EXPECT_NE(plain.find("Caf\xe9.png"), std::string::npos);
    EXPECT_EQ(plain.find("Caf\xc3\xa9"), std::string::npos);
}
} // namespace
