/*
 * Checks how the properties file is read, written and, when damaged, kept as a backup. A store
 * reads the file when it is constructed and answers from that, so each test puts the file in place
 * first and builds a new store to see what an earlier one wrote. Bytes on disk are made and
 * inspected without the store where possible, so that a mistake shared by its reading and writing
 * would still show. Damage must cost no more than the affected settings: folders fall back to
 * defaults, and the old bytes survive beside the new file.
 */
#include "patches/KV_GzipHandler.h"
#include "processor/Paths.h"
#include "processor/PropertiesFileStore.h"
#include "processor/UserSettings.h"
#include "tests/patches/DamagedInputs.h"
#include "tests/processor/ProcessorScratch.h"

#include <gtest/gtest.h>

namespace
{
class PropertiesFile : public ::testing::Test
{
protected:
    // Gives each call new trees, because a ValueTree node can have only one parent and these are
    // hung under the tree being written. The user settings are copied for the same reason, which
    // also keeps a write from touching the fixture's live tree.
    PropertiesFileStore::Contents contents(juce::Array<juce::File> folders)
    {
        juce::ValueTree mappings("MIDICC");
        mappings.setProperty("learn", false, nullptr);
        mappings.setProperty("param", "VCFFreq", nullptr);
        return { userSettings.getTree()->createCopy(), std::move(folders),
                 { juce::ValueTree("ProgChangeSlots"), juce::ValueTree("AndOrStates"), juce::ValueTree("QsConfimationState"),
                   juce::ValueTree("ProgChangeOverwriteState"), juce::ValueTree("PatchSortState") },
                 mappings };
    }

    // Reads the raw tree past the store, so the checks see what is on disk and not what the store
    // makes of it.
    juce::ValueTree readBack() { return KV_GzipHandler::getValueTreeFromFile(scratch.propertiesFile()); }

    // Leaves exactly these bytes as the properties file. For an empty block the file is only
    // created, which does not shorten one that exists, so callers must start without an old file
    // in that case.
    void putBytes(const juce::MemoryBlock& bytes)
    {
        ASSERT_TRUE(scratch.propertiesFile().getParentDirectory().createDirectory());
        // The framework deletes a file replaced with no bytes.
        const auto file = scratch.propertiesFile();
        ASSERT_TRUE(bytes.isEmpty() ? file.create().wasOk() : file.replaceWithData(bytes.getData(), bytes.getSize()));
        ASSERT_TRUE(file.existsAsFile());
    }

    ProcessorScratch scratch;
    UserSettings userSettings { juce::ValueTree {} };
};

TEST_F(PropertiesFile, MissingFileGivesNothingStoredAndTheDefaultFolders)
{
    PropertiesFileStore store(scratch.propertiesFile());

    EXPECT_FALSE(store.getStoredUserSettings().isValid());
    EXPECT_FALSE(store.getStoredMidiMappings().isValid());
    EXPECT_FALSE(store.wasUnreadable());
    EXPECT_EQ(store.getPatchFolders(Paths::getDefaultPatchFolders()), Paths::getDefaultPatchFolders());
    // Building a store and asking it for folders must not create the file or its folder's
    // contents; only write does.
    EXPECT_TRUE(scratch.scratch.allFiles().isEmpty()) << "reading writes nothing";
}

TEST_F(PropertiesFile, WriteStoresPropsWithUserBrowserAndMappingsInOrder)
{
    userSettings.getTree()->setProperty("patchBrowserIsOpen", true, nullptr);
    const juce::Array<juce::File> folders { scratch.scratch.file("a"), scratch.scratch.file("b"),
                                            scratch.scratch.file("c") };
    PropertiesFileStore store(scratch.propertiesFile());
    ASSERT_TRUE(store.write(contents(folders)));

    const auto props = readBack();
    // These are ASSERTs because the checks below index into the children.
    ASSERT_EQ(props.getType().toString(), "props");
    ASSERT_EQ(props.getNumChildren(), 3);
    EXPECT_EQ(props.getChild(0).getType().toString(), "user");
    EXPECT_EQ(props.getChild(1).getType().toString(), "UPB_Props");
    EXPECT_EQ(props.getChild(2).getType().toString(), "MIDICC");

    EXPECT_FALSE((bool) props.getChild(0)["patchBrowserIsOpen"]) << "always stored closed";
    EXPECT_TRUE((bool) (*userSettings.getTree())["patchBrowserIsOpen"]) << "the live tree keeps its value";

    const auto browser = props.getChild(1);
    const char* order[] { "GlobalDirectoryList", "ProgChangeSlots", "AndOrStates", "QsConfimationState",
                          "ProgChangeOverwriteState", "PatchSortState" };
    // Six children are the folder list followed by the five browser trees in the order contents()
    // passes them.
    ASSERT_EQ(browser.getNumChildren(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(browser.getChild(i).getType().toString(), order[i]);

    const auto list = browser.getChild(0);
    ASSERT_EQ(list.getNumProperties(), 3);
    for (int i = 0; i < 3; ++i)
    {
        // The property name carries the position: folder "a" is Dir0, "b" is Dir1 and "c" is Dir2.
        EXPECT_EQ(list.getPropertyName(i).toString(), "Dir" + juce::String(i));
        EXPECT_EQ(list[list.getPropertyName(i)].toString(), folders[i].getFullPathName());
    }
}

TEST_F(PropertiesFile, WrittenFileReadsBack)
{
    userSettings.getTree()->setProperty("EditorSkin", 1, nullptr);
    const juce::Array<juce::File> folders { scratch.scratch.file("x"), scratch.scratch.file("y") };
    ASSERT_TRUE(PropertiesFileStore(scratch.propertiesFile()).write(contents(folders)));

    // A second store is needed, since the temporary one above took its stored values before the
    // write.
    PropertiesFileStore again(scratch.propertiesFile());
    EXPECT_FALSE(again.wasUnreadable());
    EXPECT_EQ((int) again.getStoredUserSettings()["EditorSkin"], 1);
    EXPECT_EQ(again.getStoredMidiMappings()["param"].toString(), "VCFFreq");
    EXPECT_EQ(again.getPatchFolders(Paths::getDefaultPatchFolders()), folders);
}

TEST_F(PropertiesFile, FileWithoutAReadableFolderListGivesTheDefaultFolders)
{
    // Three ways to have no usable folder list: no browser tree at all, a list without entries,
    // and a list with only relative paths.
    juce::ValueTree withoutBrowser("props");
    withoutBrowser.appendChild(userSettings.getTree()->createCopy(), nullptr);

    juce::ValueTree emptyList("props");
    juce::ValueTree browser("UPB_Props");
    browser.appendChild(juce::ValueTree("GlobalDirectoryList"), nullptr);
    emptyList.appendChild(browser, nullptr);

    juce::ValueTree relativeOnly("props");
    juce::ValueTree browser2("UPB_Props");
    juce::ValueTree list("GlobalDirectoryList");
    // A relative path names no fixed place on disk, so such an entry counts as absent and the
    // defaults apply.
    list.setProperty("Dir0", "not/absolute", nullptr);
    list.setProperty("Dir1", "neither", nullptr);
    browser2.appendChild(list, nullptr);
    relativeOnly.appendChild(browser2, nullptr);

    for (const auto& tree : { withoutBrowser, emptyList, relativeOnly })
    {
        ASSERT_TRUE(KV_GzipHandler::writeValueTreeToFile(tree, scratch.propertiesFile()));
        PropertiesFileStore store(scratch.propertiesFile());
        EXPECT_EQ(store.getPatchFolders(Paths::getDefaultPatchFolders()), Paths::getDefaultPatchFolders())
            << tree.toXmlString();
    }
}

TEST_F(PropertiesFile, DamagedFilesKeepTheFoldersAndAreBackedUpOnce)
{
    juce::MemoryOutputStream valid;
    // Serialised straight to memory, so intact bytes are at hand to be cut short below.
    ASSERT_TRUE(KV_GzipHandler::writeValueTreeToStream(PropertiesFileStore::buildTree(contents({})), valid));
    juce::MemoryOutputStream foreign;
    // This stream is undamaged and decodes well; only its root type is not the expected one.
    ASSERT_TRUE(KV_GzipHandler::writeValueTreeToStream(juce::ValueTree("notProps"), foreign));

    juce::MemoryBlock garbage(300);
    // A fixed pattern keeps the run repeatable: i = 0 gives 11, i = 1 gives 48, and i = 7 gives
    // 270, stored as 14.
    for (size_t i = 0; i < garbage.getSize(); ++i)
        garbage[i] = (char) (i * 37 + 11);

    const std::vector<std::pair<const char*, juce::MemoryBlock>> damaged {
        { "empty", {} },
        { "truncated", juce::MemoryBlock(valid.getData(), valid.getDataSize() / 2) },
        { "one byte", juce::MemoryBlock(valid.getData(), 1) },
        { "garbage", garbage },
        { "other tree", foreign.getMemoryBlock() },
    };

    for (const auto& [name, bytes] : damaged)
    {
        // Removes the previous case's file and backup. Otherwise the count of two files below
        // would be off, and the empty case would find old content in place.
        scratch.propertiesFile().getParentDirectory().deleteRecursively();
        putBytes(bytes);

        PropertiesFileStore store(scratch.propertiesFile());
        EXPECT_TRUE(store.wasUnreadable()) << name;
        EXPECT_FALSE(store.getStoredUserSettings().isValid()) << name;
        EXPECT_FALSE(store.getStoredMidiMappings().isValid()) << name;
        EXPECT_EQ(store.getPatchFolders(Paths::getDefaultPatchFolders()), Paths::getDefaultPatchFolders()) << name;

        ASSERT_TRUE(store.write(contents(Paths::getDefaultPatchFolders()))) << name;
        // The second write through the same store finds the good file from the first, and must not
        // back that up as well.
        ASSERT_TRUE(store.write(contents(Paths::getDefaultPatchFolders()))) << name;

        const auto backup = scratch.propertiesFile().getSiblingFile("props.kelvane.unreadable");
        juce::MemoryBlock kept;
        ASSERT_TRUE(backup.loadFileAsData(kept)) << name;
        EXPECT_EQ(kept.getSize(), bytes.getSize()) << name;
        // For the empty case the size check above already says everything, so the contents are not
        // compared.
        EXPECT_TRUE(bytes.isEmpty() || kept == bytes) << name;
        EXPECT_EQ(scratch.propertiesFile().getParentDirectory().getNumberOfChildFiles(juce::File::findFiles), 2)
            << name << ": one backup, however often written";
        EXPECT_EQ(readBack().getType().toString(), "props") << name;
    }
}

TEST_F(PropertiesFile, AnEarlierBackupIsNotOverwritten)
{
    // Takes the usual backup name before the store needs it, so the write has to keep both the
    // older backup and the unreadable bytes.
    const auto backup = scratch.propertiesFile().getSiblingFile("props.kelvane.unreadable");
    putBytes(juce::MemoryBlock("first", 5));
    ASSERT_TRUE(backup.replaceWithText("older"));

    PropertiesFileStore store(scratch.propertiesFile());
    ASSERT_TRUE(store.write(contents({})));

    EXPECT_EQ(backup.loadFileAsString(), "older");
    // The three are the new properties file, the older backup and one further file.
    EXPECT_EQ(scratch.propertiesFile().getParentDirectory().getNumberOfChildFiles(juce::File::findFiles), 3);
}

TEST_F(PropertiesFile, AFolderInItsPlaceCountsAsMissing)
{
    // Creates a directory at the very path where the file belongs.
    ASSERT_TRUE(scratch.propertiesFile().createDirectory());
    PropertiesFileStore store(scratch.propertiesFile());
    EXPECT_FALSE(store.wasUnreadable());
    EXPECT_FALSE(store.getStoredUserSettings().isValid());
    EXPECT_EQ(store.getPatchFolders(Paths::getDefaultPatchFolders()), Paths::getDefaultPatchFolders());
    EXPECT_FALSE(store.write(contents({}))) << "a folder is not replaced";
    EXPECT_TRUE(scratch.propertiesFile().isDirectory());
}
} // namespace

// A name or folder that is not valid UTF-8 costs only its own setting when read, and no
// write ever stores one, so the user's other folders survive the next start.
TEST_F(PropertiesFile, StringsThatAreNotUtf8AreLeftOutAloneOnReadingAndOnWriting)
{
    using namespace DamagedInputs;
    // In UTF-8 the byte c3 must be followed by a byte from 80 to bf, and 28 is not one, so this
    // property name is invalid. The stream around it is well formed, so only that property should
    // be lost.
    putBytes(zlib(node("props", {}, { node("user", { { "\xc3\x28key", stringValue("1") } }),
                                      node("UPB_Props", {}, { node("GlobalDirectoryList",
                                                                   { { "Dir0", stringValue("/home/user/patches") } }) }) })));
    {
        PropertiesFileStore store(scratch.propertiesFile());
        // The flag is set even though part of the content was usable, so it does not mean that
        // nothing was read.
        EXPECT_TRUE(store.wasUnreadable()) << "the file is kept for the user";
        EXPECT_TRUE(store.getStoredUserSettings().isValid());
        EXPECT_EQ(store.getStoredUserSettings().getNumProperties(), 0);
        // Only Dir0 is stored, so the first place comes from the file and the second from the
        // defaults.
        EXPECT_EQ(store.getPatchFolders(Paths::getDefaultPatchFolders()),
                  (juce::Array<juce::File> { juce::File("/home/user/patches"), Paths::getDefaultPatchFolders()[1] }))
            << "the missing user place takes its default";
    }

    // The bytes ed a0 80 would encode a surrogate, which UTF-8 forbids. The unchecked reader is
    // used to get such a string into a var.
    const auto damagedPath = readUnchecked(node("n", { { "p", stringValue("/home/\xed\xa0\x80/patches") } }))["p"];
    const juce::File mine("/home/user/mine"), damagedFolder(damagedPath.toString());
    // Reads the file with the bad property name again, so the write below backs it up, as the last
    // check expects.
    PropertiesFileStore store(scratch.propertiesFile());
    ASSERT_TRUE(store.write(contents({ mine, damagedFolder })));

    PropertiesFileStore next(scratch.propertiesFile());
    EXPECT_FALSE(next.wasUnreadable());
    // With no defaults passed in, the place of the dropped folder has nothing to fall back on and
    // comes back as an empty File. It still holds its position, so the first folder is not
    // mistaken for another.
    EXPECT_EQ(next.getPatchFolders({}), (juce::Array<juce::File> { mine, juce::File() })) << "the user place kept";
    EXPECT_TRUE(scratch.propertiesFile().getSiblingFile(scratch.propertiesFile().getFileName() + ".unreadable").existsAsFile());
}
