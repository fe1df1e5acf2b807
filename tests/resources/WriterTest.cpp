/*
 * Tests which paths CPTWriter accepts and what it puts in the file, mostly by reading the result
 * back through CPTFile. Paths are judged when they are added: a failed Add leaves the writer
 * usable, and Write then lays out what was accepted. Entry order, ids and block offsets follow
 * from the order in which files were added.
 */
#include "resources/CPTFile.h"
#include "tests/resources/ArchiveFixture.h"

#include <gtest/gtest.h>

namespace
{
using Form = kvx::CPTWriter::Form;

TEST(ArchiveWriter, RefusesPathsTheReaderCouldNotServeSafely)
{
    struct Case
    {
        const char* kind;
        // Added first and expected to pass; they set up the clash for a path that is bad merely
        // because of an earlier one.
        std::vector<juce::String> accepted;
        juce::String refused;
    };
    // The euro sign is U+20AC, above the one-byte range that ends at U+00FF. Where a folder would
    // replace a file, "Keyboard" was added as a file. In the last case both icons would be cached
    // as "Icons/a..kelvane", so whichever was extracted first would be served for both.
    const std::vector<Case> cases {
        { "not Latin-1", {}, juce::String(juce::CharPointer_UTF8("Euro \xe2\x82\xac.png")) },
        { "leading slash", {}, "/Keyboard/Blackkey-up.png" },
        { "empty path", {}, "" },
        { "empty segment", {}, "Keyboard//Blackkey-up.png" },
        { "trailing slash", {}, "Keyboard/" },
        { "dot segment", {}, "Keyboard/./Blackkey-up.png" },
        { "dot-dot segment", {}, "Keyboard/../Blackkey-up.png" },
        { "duplicate path", { "Keyboard/Blackkey-up.png" }, "Keyboard/Blackkey-up.png" },
        { "file where a folder is", { "Keyboard/Blackkey-up.png" }, "Keyboard" },
        { "folder where a file is", { "Keyboard" }, "Keyboard/Blackkey-up.png" },
        { "same cached file", { "Icons/a.png" }, "Icons/a.svg" },
    };
    for (const auto& c : cases)
    {
        kvx::CPTWriter writer;
        for (const auto& path : c.accepted)
            ASSERT_TRUE(writer.Add(path, patternBytes(3)).wasOk()) << c.kind;
        EXPECT_TRUE(writer.Add(c.refused, patternBytes(3)).failed()) << c.kind;

        // What was refused leaves no trace: the archive holds only what was accepted.
        ScratchFolder scratch;
        // Holds for the cases that accept nothing too: an archive without entries can be written
        // and opened.
        ASSERT_TRUE(writer.Write(scratch.file("data.cpt4"), Form::plain).wasOk()) << c.kind;
        kvx::CPTFile archive(scratch.file("data.cpt4").getFullPathName());
        // Folder entries are left out because the writer adds them itself: one accepted
        // "Keyboard/Blackkey-up.png" makes two entries but counts as one file.
        size_t files = 0;
        for (const auto& entry : archive.GetEntries())
            files += entry.isFolder ? 0 : 1;
        EXPECT_EQ(files, c.accepted.size()) << c.kind;
    }
}

TEST(ArchiveWriter, AcceptsLatin1AndDotsInsideNames)
{
    kvx::CPTWriter writer;
    // U+00FF is the last Latin-1 code point. A segment is refused when the whole of it is "." or
    // "..", so "..hidden" and "knob..png" pass.
    for (const auto* path : { "Caf\xc3\xa9 \xc3\xbf.png", "Slider Glow-99.png", "v1.2/knob..png", "..hidden", "a.b.c" })
        EXPECT_TRUE(writer.Add(juce::String(juce::CharPointer_UTF8(path)), patternBytes(1)).wasOk()) << path;
}

// The layout the reader relies on: folder entries derived from the paths, ids from 1 with the root
// as parent 0, every file on the block grid, the file in whole blocks, and the writer's note.
TEST(ArchiveWriter, LaysOutFoldersIdsAndBlocks)
{
    ScratchFolder scratch;
    const auto file = writeArchive(scratch.file("data.cpt4"), { { "Keyboard/Blackkey-up.png", patternBytes(5000) },
                                                                { "Slider.png", patternBytes(0) },
                                                                { "Keyboard/Keys/White.png", patternBytes(1) } },
                                   Form::plain);
    kvx::CPTFile archive(file.getFullPathName());
    struct Expected { const char* path; bool folder; std::uint32_t id, parent, size; };
    // A folder gets its entry just before the first file that needs it, and ids follow the order
    // of entries. "Keyboard" is 1; "Keyboard/Keys" arises with the third file, so it takes 4 with
    // parent 1, and White.png takes 5 with parent 4.
    const std::vector<Expected> expected { { "Keyboard", true, 1, 0, 0 },
                                           { "Keyboard/Blackkey-up.png", false, 2, 1, 5000 },
                                           { "Slider.png", false, 3, 0, 0 },
                                           { "Keyboard/Keys", true, 4, 1, 0 },
                                           { "Keyboard/Keys/White.png", false, 5, 4, 1 } };
    const auto& entries = archive.GetEntries();
    ASSERT_EQ(entries.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(entries[i].path, expected[i].path);
        EXPECT_EQ(entries[i].isFolder, expected[i].folder) << expected[i].path;
        EXPECT_EQ(entries[i].id, expected[i].id) << expected[i].path;
        EXPECT_EQ(entries[i].parentId, expected[i].parent) << expected[i].path;
        EXPECT_EQ(entries[i].size, expected[i].size) << expected[i].path;
        if (expected[i].folder)
            EXPECT_EQ(entries[i].dataOffset, 0u) << expected[i].path;
        else
            EXPECT_EQ(entries[i].dataOffset % 4096, 0u) << expected[i].path;
    }
    EXPECT_GE(entries[1].dataOffset, 8192u) << "data comes after the index block";
    // The empty Slider.png lies between the two and takes no block, so the distance is the 8192
    // bytes of Blackkey-up.png alone.
    EXPECT_EQ(entries[4].dataOffset, entries[1].dataOffset + 2 * 4096) << "5000 bytes take two blocks";
    EXPECT_EQ(file.getSize(), static_cast<juce::int64>(entries[4].dataOffset + 4096));

    ArchiveBytes bytes(file);
    // The note has a four-byte tag at 4108, its length at 4112 and its text from 4116.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.at(4108)), 4), "INFO");
    const auto note = std::string(reinterpret_cast<const char*>(bytes.at(4116)), bytes.get32(4112));
    EXPECT_EQ(note, kvx::CPTWriter::versionNote);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.at(bytes.indexChunk())), 4), "IDX!");
}

TEST(ArchiveWriter, EncipheredBlocksHideTheIndexButNotBlockZero)
{
    ScratchFolder scratch;
    const auto file = writeArchive(scratch.file("data.cpt4"), { { "Keyboard/Blackkey-up.png", textBytes("visible?") } });
    // Read straight from disk, since ArchiveBytes would show the deciphered content.
    juce::MemoryBlock raw;
    file.loadFileAsData(raw);
    const std::string bytes(static_cast<const char*>(raw.getData()), raw.getSize());
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes.find("Blackkey"), std::string::npos);
    EXPECT_EQ(bytes.find("visible?"), std::string::npos);
    EXPECT_EQ(bytes.find("INFO"), std::string::npos);
}

TEST(ArchiveWriter, PacksAFolderUnderRelativePathsInPathOrder)
{
    ScratchFolder scratch;
    const auto source = scratch.file("art");
    // Made out of order, so the order checked below is the writer's doing; each file holds its own
    // path, so swapped contents would show.
    for (const auto* path : { "b.png", "Keyboard/Blackkey-up.png", "a.png" })
    {
        ASSERT_TRUE(source.getChildFile(path).create().wasOk());
        ASSERT_TRUE(source.getChildFile(path).replaceWithText(path));
    }

    kvx::CPTWriter writer;
    ASSERT_TRUE(writer.AddFolder(source).wasOk());
    ASSERT_TRUE(writer.Write(scratch.file("out/data.cpt4"), Form::enciphered).wasOk());
    kvx::CPTFile archive(scratch.file("out/data.cpt4").getFullPathName());
    juce::StringArray paths;
    for (const auto& entry : archive.GetEntries())
        paths.add(entry.path);
    // The order is by character code, with capitals before small letters: 'K' is 75 and 'a' is 97.
    EXPECT_EQ(paths, (juce::StringArray { "Keyboard", "Keyboard/Blackkey-up.png", "a.png", "b.png" }));

    auto input = archive.CreateInputStreamForPath("Keyboard/Blackkey-up.png");
    char text[64] {};
    input->Read(text, sizeof(text));
    EXPECT_STREQ(text, "Keyboard/Blackkey-up.png");

    EXPECT_TRUE(kvx::CPTWriter().AddFolder(scratch.file("none")).failed());
}

TEST(ArchiveWriter, AFailedWriteReportsFailureAndLeavesNoFile)
{
    ScratchFolder scratch;
    // A regular file in place of the parent folder makes the write fail whatever rights the user
    // has.
    ASSERT_TRUE(scratch.file("blocker").replaceWithText("a file where a folder should be"));
    kvx::CPTWriter writer;
    ASSERT_TRUE(writer.Add("a.png", patternBytes(10)).wasOk());
    EXPECT_TRUE(writer.Write(scratch.file("blocker/data.cpt4"), Form::plain).failed());
    EXPECT_FALSE(scratch.file("blocker/data.cpt4").exists());
}
} // namespace
