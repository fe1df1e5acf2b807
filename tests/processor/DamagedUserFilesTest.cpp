// The user's library and properties files damaged on disk, and patch files named with
// bytes that are not UTF-8: the instrument starts, loses only the damaged item, and
// keeps every factory and user patch listed at every start.
#include "patches/KV_GzipHandler.h"
#include "patches/PatchIdentifiers.h"
#include "processor/Paths.h"
#include "processor/PluginProcessor.h"
#include "tests/patches/DamagedInputs.h"
#include "tests/patches/PatchFixtures.h"
#include "tests/processor/ProcessorScratch.h"

#include <gtest/gtest.h>

namespace
{
using namespace DamagedInputs;
namespace ids = Constants::PatchIdentifiers;

// ASSERT can only stand in a function returning void, and a failed one leaves put alone: the test
// that called it runs on with the failure recorded.
void put(const juce::File& file, const juce::MemoryBlock& bytes)
{
    ASSERT_TRUE(file.getParentDirectory().createDirectory());
    ASSERT_TRUE(file.replaceWithData(bytes.getData(), bytes.getSize()));
}

// A fresh account with the factory patches installed.
class DamagedUserFiles : public ::testing::Test
{
protected:
    // EXPECT is used because a constructor cannot contain ASSERT, so a failed copy is recorded and
    // the remaining files are still tried. The scratch member is complete before this body asks
    // Paths for a folder.
    DamagedUserFiles()
    {
        const juce::File factory(Paths::getPathToPresetsFolder());
        EXPECT_TRUE(factory.createDirectory());
        for (const auto& file : juce::File(MORVEX_FACTORY_PATCH_DIR).findChildFiles(juce::File::findFiles, false, "*.xml"))
        {
            EXPECT_TRUE(file.copyFileTo(factory.getChildFile(file.getFileName())));
            factoryNames.add(file.getFileNameWithoutExtension());
        }
        // The names are compared element by element with other sorted lists, so they need one
        // fixed order; false keeps the sort sensitive to case.
        factoryNames.sort(false);
    }

    // Each call is one whole start of the instrument: the processor is built, its library is read,
    // and it is destroyed again before the caller looks at the files on disk.
    juce::StringArray listedNames()
    {
        Morvex3AudioProcessor processor;
        return PatchFixtures::sortedNames(processor.getPatchManager()->mdlManager.libraryTree);
    }

    ProcessorScratch scratch;
    juce::StringArray factoryNames;
};

class DamagedLibraryAtStart : public DamagedUserFiles, public ::testing::WithParamInterface<int>
{
};
} // namespace

TEST_P(DamagedLibraryAtStart, IsKeptAsideAndRebuiltWithTheFactoryPatches)
{
    const auto library = Paths::getMetadataLibraryFile();
    // Case 0 unpacks to 30,000,000 nodes of about 4 bytes each. Case 1 is a small tree whose three
    // Patch entries carry no properties, so they hold no name or path to list.
    const auto damaged = GetParam() == 0 ? emptyNodesBomb(30'000'000)
                                         : zlib(node("MD_LIB", {}, { node("Patch", {}), node("Patch", {}), node("Patch", {}) }));
    put(library, damaged);
    ASSERT_FALSE(factoryNames.isEmpty());

    // The first start meets the damaged file and the second meets the library the first one left,
    // so the repair has to hold on disk.
    for (int start = 0; start < 2; ++start)
    {
        EXPECT_EQ(listedNames(), factoryNames) << "start " << start;
        EXPECT_EQ(PatchFixtures::sortedNames(KV_GzipHandler::getValueTreeFromFile(library)), factoryNames) << "start " << start;
    }

    // Looked at after both starts: had the second one set the rebuilt library aside over this
    // copy, the size would differ. A missing file has size 0 and fails as well.
    const auto kept = library.getSiblingFile("UPB_md_lib.xml.damaged");
    EXPECT_EQ(kept.getSize(), (juce::int64) damaged.getSize()) << "the damaged file is kept as it was";

    if (GetParam() == 0)
    {
        // The node limit stops the reading after a few of the 120 MB the file unpacks to.
        const auto read = KV_GzipHandler::readFile(kept, KVJuce_UPB_MDL_Manager::libraryLimits);
        EXPECT_EQ(read.outcome, KV_TreeReader::Outcome::tooManyNodes);
        EXPECT_LT(read.bytesInflated, (size_t) 16 * 1024 * 1024);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedLibraryAtStart, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "ThirtyMillionEmptyNodes" : "ThreeEmptyNodes"; });

TEST_F(DamagedUserFiles, ASettingThatCannotBeReadCostsOnlyItself)
{
    const auto extra = scratch.scratch.file("Extra patches");
    const auto props = scratch.propertiesFile();
    // Both int settings spell out a stored value by hand: a length of 5, the type byte 1, then
    // four bytes with the lowest first, which is why 7 and 2 are expected below. The explicit
    // length 4 is needed because std::string would otherwise stop at the first zero. The second
    // key is the unreadable part: \xc3 opens a two-byte UTF-8 sequence that \x28 does not
    // continue.
    const auto original = zlib(node(
        "props", {},
        { node("user", { { "activeMidiChannel", compressedInt(5) + '\x01' + std::string("\x07\0\0\0", 4) },
                         { "\xc3\x28key", stringValue("1") } }),
          node("UPB_Props", {},
               { node("GlobalDirectoryList", { { "Dir0", stringValue(Paths::getPathToPresetsFolder().toStdString()) },
                                               { "Dir1", stringValue(extra.getFullPathName().toStdString()) } }),
                 node("PatchSortState", { { "id", compressedInt(5) + '\x01' + std::string("\x02\0\0\0", 4) } }) }) }));
    put(props, original);

    // The second start reads the properties as the first one left them, so the readable settings
    // must survive the repair too.
    for (int start = 0; start < 2; ++start)
    {
        Morvex3AudioProcessor processor;
        EXPECT_EQ((int) (*processor.getUserSettings())["activeMidiChannel"], 7) << "start " << start;
        EXPECT_EQ(processor.getPatchManager()->patchDirectories,
                  (juce::Array<juce::File> { juce::File(Paths::getPathToPresetsFolder()), extra })) << "start " << start;
        EXPECT_EQ((int) processor.getPatchManager()->patchSortState["id"], 2) << "start " << start;
    }

    juce::MemoryBlock kept;
    ASSERT_TRUE(props.getSiblingFile("props.kelvane.unreadable").loadFileAsData(kept));
    EXPECT_TRUE(kept == original) << "the file as it was is kept for the user";
    // The two matches are the properties file and its one kept copy; a further copy made by the
    // second start would raise the count.
    EXPECT_EQ(props.getParentDirectory().findChildFiles(juce::File::findFiles, false, "props.kelvane*").size(), 2)
        << "kept once";
}

// Linux allows any bytes in a name: such a file is reported, and never listed without
// a path (which the next start would drop) nor among the files offered to the trash.
TEST_F(DamagedUserFiles, PatchFilesNamedWithBytesThatAreNotUtf8AreReportedAndTheOthersStayListed)
{
    const auto user = Paths::getUserPresetsFolder();
    ASSERT_TRUE(user.createDirectory());
    PatchFixtures::writePatch(user.getChildFile("Mine.xml"), "Mine", "User");
    // The badly named files get the text of a valid patch, so only their names set them apart.
    const auto goodPatch = user.getChildFile("Mine.xml").loadFileAsString().toStdString();
    const std::string userPath = user.getFullPathName().toStdString();
    for (const auto* name : { "/Caf\xe9 Pad.xml", "/\xc1\xbf\xc1\xbf\xc1\xbf\xc1\xbf\xc1\xbf\xc1\xbf\xc1\xbf\xc1\xbf.xml" })
    {
        // The C file functions take the name as raw bytes, so it reaches the disk without passing
        // through a juce::String.
        auto* file = std::fopen((userPath + name).c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fputs(goodPatch.c_str(), file);
        std::fclose(file);
    }

    auto expected = factoryNames;
    expected.add("Mine");
    expected.sort(false);

    for (int start = 0; start < 2; ++start)
    {
        Morvex3AudioProcessor processor;
        auto& library = processor.getPatchManager()->mdlManager;
        EXPECT_EQ(PatchFixtures::sortedNames(library.libraryTree), expected) << "start " << start;
        for (const auto& node : library.libraryTree)
            EXPECT_TRUE(juce::File(node[ids::Path].toString()).existsAsFile()) << node[ids::Name].toString();

        if (start == 0)
        {
            // The first start rescans: its lists are the ones a refresh reports.
            ASSERT_EQ(library.unusableNameFiles.size(), 2u);
            juce::StringArray shown;
            for (const auto& file : library.unusableNameFiles)
                shown.add(file.getFileName());
            shown.sort(false);
            // Each byte that cannot be decoded shows as one U+FFFD: the single \xe9 gives one, the
            // eight \xc1\xbf pairs give 16.
            juce::String replaced;
            for (int i = 0; i < 16; ++i)
                replaced += juce::String::fromUTF8("\xef\xbf\xbd");
            EXPECT_EQ(shown, juce::StringArray(juce::String::fromUTF8("Caf\xef\xbf\xbd Pad.xml"), replaced + ".xml"));
            EXPECT_TRUE(library.invalidPatchFiles.empty()) << "nothing to offer to the trash";
        }
    }
}
