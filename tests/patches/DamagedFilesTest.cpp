// Damaged and hostile files in the places the user fills: each is refused as the invalid
// file it is, nothing hangs or overflows, and what is readable around it is kept.
#include "patches/KVJuce_UPB_MDL_Manager.h"
#include "patches/KV_GzipHandler.h"
#include "patches/PatchFile.h"
#include "tests/patches/DamagedInputs.h"
#include "tests/patches/PatchFixtures.h"
#include "tests/patches/PatchManagerFixture.h"
#include "tests/patches/ScratchFolder.h"

#include <gtest/gtest.h>

namespace
{
namespace ids = Constants::PatchIdentifiers;
using namespace DamagedInputs;

// Takes bytes of any kind, zeros included, as the size is passed along. A failed ASSERT returns
// from this helper alone: the test is marked as failed but carries on.
void writeBytes(const juce::File& file, const std::string& bytes)
{
    ASSERT_TRUE(file.replaceWithData(bytes.data(), bytes.size()));
}

// A complete serialised Patch node, used as the undamaged reference: the reader test expects it
// back whole, and the start test cuts a library made of it in half.
const std::string goodNode = node("Patch", { { "name", stringValue("A") }, { "path", stringValue("/tmp/a.xml") } });
} // namespace

// The folder's content has to end up in three places: Good.xml in the library, the four damaged
// files in the invalid list and the FIFO in neither. PatchFile::read() is tried on each damaged
// file first, so a failure shows whether the reader or the scan caused it.
TEST(DamagedPatchFiles, AreListedInvalidBesideTheGoodOnesAndAFifoIsSkipped)
{
    ScratchFolder scratch;
    const auto folder = scratch.file("User");
    PatchFixtures::writePatch(folder.getChildFile("Good.xml"), "Good", "User");
    const std::pair<const char*, std::string> damaged[] = {
        { "hidden.xml", commentHidingDeepNesting(1000000) },
        { "instruction.xml", instructionBeforeText },
        { "hang.xml", shortestInstructionHang },
        { "utf8.xml", notUtf8Patch },
    };
    for (const auto& [fileName, text] : damaged)
    {
        writeBytes(folder.getChildFile(fileName), text);
        EXPECT_FALSE(PatchFile::read(folder.getChildFile(fileName)).isValid()) << fileName;
    }
    // The name ends in .xml like the others, so only the kind of file can keep it out. Opening a
    // FIFO for reading normally blocks until a writer comes, and here none does.
    const auto fifo = folder.getChildFile("x.xml");
    ASSERT_TRUE(makeFifo(fifo));
    EXPECT_FALSE(PatchFile::read(fifo).isValid()) << "opening waits for no writer";

    juce::Array<juce::File> files;
    const auto scan = KV_LibraryScanner::scan(nullptr, { folder }, files, {});

    EXPECT_EQ(PatchFixtures::sortedNames(scan.library), juce::StringArray { "Good" });
    juce::StringArray invalid;
    for (const auto& file : scan.invalidPatchFiles)
        invalid.add(file.getFileName());
    // Folders are listed in no fixed order, hence the sort before comparing.
    invalid.sort(false);
    EXPECT_EQ(invalid, juce::StringArray({ "hang.xml", "hidden.xml", "instruction.xml", "utf8.xml" }));
    EXPECT_FALSE(files.contains(fifo)) << "only regular files are looked at";
}

// What a reader of the file can still take: each name or text that is not UTF-8 (or a
// value that is not whole) costs only its property, a type that is not UTF-8 its node.
TEST(DamagedTreeData, EachUnreadableItemIsLeftOutAloneAndTheRestIsRead)
{
    // An array value is a length, a marker byte, an item count and the items, and the length
    // includes the marker. For a text of two bytes the count takes 2 bytes and the item 6, so the
    // length written is 9.
    const auto array = [](const std::string& item) {
        const auto items = compressedInt(1) + stringValue(item);
        return compressedInt((int) items.size() + 1) + '\x07' + items;
    };
    // Builds the tree a case should leave: a library with a single Patch that holds the given
    // properties.
    const auto kept = [](std::initializer_list<juce::NamedValueSet::NamedValue> properties) {
        juce::ValueTree patch("Patch");
        for (const auto& p : properties)
            patch.setProperty(p.name, p.value, nullptr);
        juce::ValueTree library("MD_LIB");
        library.appendChild(patch, nullptr);
        return library;
    };
    const auto a = std::make_pair(std::string("name"), stringValue("A"));
    juce::Array<juce::var> texts { juce::String::fromUTF8("\xc3\xa9") };
    // Each value starts with its length, so a reader can step over a bad one and go on with the
    // next property. A length of 3 covers the marker and two bytes, whereas a proper text of two
    // letters has 4 because of its zero byte. Literals such as "\x05" "ab" are split because a and
    // b are hex digits and would otherwise become part of the escape.
    const struct
    {
        std::string bytes;
        // Empty for the unreadable root, which leaves no tree at all. Two empty trees count as
        // equivalent, so that case needs no separate check.
        juce::ValueTree expected;
        // Counts the refused items, not what is lost along with them: the node with the unreadable
        // type is 1, although a property and a child go with it.
        int leftOut;
        const char* what;
    } cases[] = {
        { node("MD_LIB", {}, { goodNode }), kept({ { "name", "A" }, { "path", "/tmp/a.xml" } }), 0, "a library" },
        { node("MD_LIB", {}, { node("Patch", { a, { "v", array("\xc3\xa9") } }) }), kept({ { "name", "A" }, { "v", texts } }), 0,
          "an array of text" },
        { node("MD_LIB", {}, { node("Patch", { a, { "path", stringValue("/\xff\xc0/x.xml") } }) }), kept({ { "name", "A" } }), 1,
          "a path" },
        { node("MD_LIB", {}, { node("Patch", { { "n\xff", stringValue("A") }, a }) }), kept({ { "name", "A" } }), 1,
          "a property name" },
        { node("MD_LIB", {}, { node("Patch", { a, { "v", array("\xe2\x82") } }) }), kept({ { "name", "A" } }), 1, "text in an array" },
        { node("MD_LIB", {}, { node("Patch", { a, { "v", compressedInt(3) + "\x05" "ab" } }) }), kept({ { "name", "A" } }), 1,
          "text without its zero byte" },
        { node("MD_LIB", {}, { node("Patch", { a, { "v", compressedInt(3) + "\x01" "ab" } }) }), kept({ { "name", "A" } }), 1,
          "a number of the wrong size" },
        { node("MD_LIB", {}, { node("Patch", { a, { "v", compressedInt(2) + "\x63" "a" } }) }), kept({ { "name", "A" } }), 1,
          "an unknown type of value" },
        { node("MD_LIB", {}, { node("Patch", { a }), node("P\xed\xa0\x80", { a }, { node("Child", {}) }) }),
          kept({ { "name", "A" } }), 1, "a node's type, which takes its children with it" },
        { node("MD_\xed\xa0\x80", {}), {}, 1, "the root's type, which takes the whole tree" },
    };

    ScratchFolder scratch;
    for (const auto& c : cases)
    {
        const auto file = scratch.file("tree");
        // Both temporary blocks live until the end of the statement and hold the same bytes, so
        // pointer and size belong together. The damage was there before compression, so the stream
        // itself is intact and only the tree reader meets it.
        ASSERT_TRUE(file.replaceWithData(zlib(c.bytes).getData(), zlib(c.bytes).getSize()));
        const auto read = KV_GzipHandler::readFile(file);
        EXPECT_TRUE(read.tree.isEquivalentTo(c.expected)) << c.what << ": " << read.tree.toXmlString();
        EXPECT_EQ(read.numLeftOut, c.leftOut) << c.what;
    }
}

// Holds both writers, for library and for patch files, to the same rule: of four properties, the
// one with a bad name and the one with a bad text are dropped, while name and author are written.
TEST(DamagedTreeData, WritersLeaveOutWhatTheirReadersWouldRefuseAndKeepTheRest)
{
    // The framework's own reader is used here because it lets strings that are not UTF-8 into a
    // live tree.
    const auto damaged = readUnchecked(node("MD_LIB", {}, {
        node("Patch", { { "name", stringValue("Kept") }, { "n\xff", stringValue("x") },
                        { "path", stringValue("/\xff\xc0/x.xml") }, { "author", stringValue("\xc3\xa9") } }) }));
    ASSERT_EQ(damaged.getChild(0).getNumProperties(), 4) << "the fixture holds the damaged strings";

    ScratchFolder scratch;
    const auto file = scratch.file("library");
    ASSERT_TRUE(KV_GzipHandler::writeValueTreeToFile(damaged, file));
    const auto readBack = KV_GzipHandler::getValueTreeFromFile(file);
    ASSERT_TRUE(readBack.isValid()) << "what was written can be read";
    const auto kept = readBack.getChild(0);
    EXPECT_EQ(kept.getNumProperties(), 2);
    EXPECT_EQ(kept[ids::Name].toString(), "Kept");
    EXPECT_EQ(kept["author"].toString(), juce::String::fromUTF8("\xc3\xa9"));

    auto patch = PatchFixtures::makePatch("Patch");
    // copyPropertiesFrom() also removes what the source lacks, so Metadata holds just the four
    // copied properties, and two of them remain after the round trip.
    patch.getChildWithName(ids::Metadata).copyPropertiesFrom(damaged.getChild(0), nullptr);
    ASSERT_TRUE(PatchFile::write(patch, scratch.file("patch.xml")));
    const auto patchBack = PatchFile::read(scratch.file("patch.xml"));
    ASSERT_TRUE(patchBack.isValid()) << "a written patch file can be read";
    EXPECT_EQ(patchBack.getChildWithName(ids::Metadata).getNumProperties(), 2);
}

// A library file that cannot be read is kept aside and the library rebuilt from the
// patch folders, at once and at every later start.
class DamagedLibraryAtStart : public ::testing::TestWithParam<std::pair<const char*, juce::MemoryBlock>>
{
};

// Runs once for each input listed below. One unreadable item is enough for the whole library to
// count as damaged, as PathNotUtf8 shows, and the list then comes from the patch files.
TEST_P(DamagedLibraryAtStart, IsKeptAsideAndTheRescanListsTheUsersPatches)
{
    PatchManagerTesting::Rig rig;
    rig.writePatch("Mine.xml", "Mine", "User", {});
    rig.writePatch("Other.xml", "Other", "User", {});
    const auto libraryFile = rig.scratch.file("UPB_md_lib.xml");
    // A file kept earlier already has this name. If it were not replaced, the comparison at the
    // end would meet this text instead of the damaged bytes.
    rig.scratch.file("UPB_md_lib.xml.damaged").replaceWithText("an older one");
    const auto& damaged = GetParam().second;
    // Replacing with no data would delete the file.
    ASSERT_TRUE(damaged.isEmpty() ? libraryFile.create().wasOk()
                                  : libraryFile.replaceWithData(damaged.getData(), damaged.getSize()));

    // The first start sets the damaged file aside and writes a new library, which the second start
    // can read. So keptDamagedFile is set at start 0 and empty at start 1, with the same two
    // patches listed both times.
    for (int start = 0; start < 2; ++start)
    {
        auto& manager = rig.createManager();
        EXPECT_EQ(PatchFixtures::sortedNames(manager.mdlManager.libraryTree), juce::StringArray({ "Mine", "Other" })) << "start " << start;
        EXPECT_EQ(manager.mdlManager.keptDamagedFile != juce::File(), start == 0);
        // The rebuilt library has to be on disk straight after the start, without a save being
        // asked for.
        EXPECT_TRUE(KV_GzipHandler::getValueTreeFromFile(libraryFile).hasType(ids::Library));
    }
    const auto keptFile = rig.scratch.file("UPB_md_lib.xml.damaged");
    juce::MemoryBlock kept;
    keptFile.loadFileAsData(kept); // false for an empty file
    EXPECT_TRUE(keptFile.existsAsFile());
    // The framework's block compare hands an empty block's null data to memcmp.
    EXPECT_EQ(kept.getSize(), damaged.getSize());
    EXPECT_TRUE(damaged.isEmpty() || kept == damaged);
}

// The lambda at the end makes the first of each pair part of the test's name, so it has to be
// unique and may hold only letters, digits and underscores. The inputs range from an empty file
// and bytes that are no zlib stream to well-formed trees whose nodes don't make a library entry.
INSTANTIATE_TEST_SUITE_P(
    Inputs, DamagedLibraryAtStart,
    ::testing::Values(
        std::make_pair("PathNotUtf8",
                       zlib(node("MD_LIB", {}, { node("Patch", { { "name", stringValue("Mine") },
                                                                 { "path", stringValue("/\xff\xc0/x.xml") } }) }))),
        std::make_pair("RandomBytes", [] {
            juce::MemoryBlock noise(300);
            // The fixed seed gives the same 300 bytes on every run.
            juce::Random random(19);
            for (size_t i = 0; i < noise.getSize(); ++i)
                noise[i] = (char) random.nextInt(256);
            return noise;
        }()),
        std::make_pair("Truncated", [] {
            auto whole = zlib(node("MD_LIB", {}, { goodNode }));
            // setSize() keeps the front, so the header is still there while the end of the stream,
            // with its checksum, is gone.
            whole.setSize(whole.getSize() / 2);
            return whole;
        }()),
        std::make_pair("ZlibOfGarbage", zlib(std::string(200, '\x9c'))),
        std::make_pair("ThreeEmptyNodes", zlib(node("MD_LIB", {}, { node("Patch", {}), node("Patch", {}), node("Patch", {}) }))),
        std::make_pair("NodeWithAnEmptyPath", zlib(node("MD_LIB", {}, { node("Patch", { { "name", stringValue("A") },
                                                                                        { "path", stringValue("") } }) }))),
        std::make_pair("NodeWithoutAName", zlib(node("MD_LIB", {}, { node("Patch", { { "path", stringValue("/tmp/a.xml") } }) }))),
        std::make_pair("NodeOfAnotherType", zlib(node("MD_LIB", {}, { node("Other", { { "name", stringValue("A") },
                                                                                      { "path", stringValue("/tmp/a.xml") } }) }))),
        std::make_pair("Empty", juce::MemoryBlock())),
    [](const auto& info) { return std::string(info.param.first); });
