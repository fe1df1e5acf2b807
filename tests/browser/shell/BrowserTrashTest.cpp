#include "tests/browser/shell/ShellRig.h"

#include <glib.h>
#include <sys/stat.h>

#include <filesystem>

namespace
{
namespace ids = BrowserTesting::ids;

// A desktop account's home for this process, with XDG_DATA_HOME unset as on a fresh
// account. GLib reads both once, at its first use, so every test here shares it; each
// test starts from a home without a trash.
const juce::File& scratchHome()
{
    static const ScratchFolder home;
    static const bool placed = [] {
        ::setenv("HOME", home.path().getFullPathName().toRawUTF8(), 1);
        ::unsetenv("XDG_DATA_HOME");
        return true;
    }();
    (void) placed;
    return home.path();
}

juce::File homeTrash()
{
    return scratchHome().getChildFile(".local/share/Trash");
}

int modeOf(const juce::File& file)
{
    struct stat info {};
    return ::stat(file.getFullPathName().toRawUTF8(), &info) == 0 ? (int) (info.st_mode & 07777) : -1;
}

// A ".trashinfo" as the desktop reads it: the group line, then its keys.
struct TrashInfo
{
    bool valid = false;
    juce::String path, deletionDate;

    explicit TrashInfo(const juce::File& file)
    {
        juce::StringArray lines;
        lines.addLines(file.loadFileAsString());
        lines.removeEmptyStrings();
        valid = lines.size() == 3 && lines[0] == "[Trash Info]";
        for (const auto& line : lines)
        {
            if (line.startsWith("Path="))
                path = line.fromFirstOccurrenceOf("=", false, false);
            if (line.startsWith("DeletionDate="))
                deletionDate = line.fromFirstOccurrenceOf("=", false, false);
        }
    }

    juce::String decodedPath() const { return juce::URL::removeEscapeChars(path); }

    // Local time, YYYY-MM-DDThh:mm:ss, no zone.
    juce::Time deletionTime() const
    {
        const auto d = deletionDate;
        if (d.length() != 19 || d[4] != '-' || d[7] != '-' || d[10] != 'T' || d[13] != ':' || d[16] != ':')
            return {};
        return juce::Time(d.substring(0, 4).getIntValue(), d.substring(5, 7).getIntValue() - 1, d.substring(8, 10).getIntValue(),
                          d.substring(11, 13).getIntValue(), d.substring(14, 16).getIntValue(), d.substring(17).getIntValue(), 0, true);
    }
};

// The real browser over the real desktop platform, in the scratch home.
struct TrashRig : ShellRig
{
    TrashRig()
    {
        scratchHome().getChildFile(".local").deleteRecursively();
        openBrowser();
    }

    // GLib must see the scratch home before anything goes to a trash.
    static bool glibUsesTheScratchHome()
    {
        return juce::String(g_get_home_dir()) == scratchHome().getFullPathName()
               && juce::String(g_get_user_data_dir()) == scratchHome().getChildFile(".local/share").getFullPathName();
    }

    // "Delete Patch" of the row menu, on the row the user clicked.
    void deletePatch(const juce::String& name)
    {
        auto& list = browser().getPatchList();
        clickRow(list, list.findRow(name));
        juce::PopupMenu::MenuItemIterator items(list.listPopup);
        while (items.next())
            if (items.getItem().text == "Delete Patch")
                items.getItem().action();
        Pump::forMilliseconds(10);
    }

    // The patch's file moved to a new place, and the library told so.
    juce::File movePatchFile(const juce::String& name, const juce::File& to)
    {
        to.getParentDirectory().createDirectory();
        EXPECT_TRUE(fileOf(name).moveFileTo(to));
        node(name).setProperty(ids::Path, to.getFullPathName(), nullptr);
        return to;
    }
};

juce::StringArray namesIn(const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& file : folder.findChildFiles(juce::File::findFilesAndDirectories, false, "*", juce::File::FollowSymlinks::no))
        names.add(file.getFileName());
    names.sort(false);
    return names;
}
} // namespace

TEST(BrowserTrash, DeletePatchOnAFreshHomeMakesTheTrashAndRecordsWhereThePatchCameFrom)
{
    TrashRig rig;
    ASSERT_TRUE(TrashRig::glibUsesTheScratchHome());
    ASSERT_FALSE(homeTrash().exists()) << "a fresh account has no trash yet";

    // A name that has to be escaped in the record: blanks, a per cent sign, a letter beyond ASCII.
    const auto file = rig.movePatchFile("Warm Pad", Paths::getUserPresetsFolder().getChildFile(juce::CharPointer_UTF8("Warm Pad 100% \xc3\xa9.xml")));
    const auto contents = file.loadFileAsString();
    const auto others = namesIn(Paths::getUserPresetsFolder());
    const auto before = juce::Time::getCurrentTime();

    rig.deletePatch("Warm Pad");

    EXPECT_EQ(rig.lastAlert(), nullptr);
    EXPECT_FALSE(file.exists());
    EXPECT_FALSE(rig.node("Warm Pad").isValid());
    auto left = others;
    left.removeString(file.getFileName());
    EXPECT_EQ(namesIn(Paths::getUserPresetsFolder()), left) << "nothing else changed";

    EXPECT_EQ(namesIn(homeTrash()), juce::StringArray({ "files", "info" }));
    for (const auto& folder : { homeTrash(), homeTrash().getChildFile("files"), homeTrash().getChildFile("info") })
        EXPECT_EQ(modeOf(folder), 0700) << folder.getFullPathName();
    const auto trashed = homeTrash().getChildFile("files").getChildFile(file.getFileName());
    EXPECT_EQ(trashed.loadFileAsString(), contents);
    EXPECT_EQ(namesIn(homeTrash().getChildFile("info")), juce::StringArray { file.getFileName() + ".trashinfo" });

    const TrashInfo info(homeTrash().getChildFile("info").getChildFile(file.getFileName() + ".trashinfo"));
    EXPECT_TRUE(info.valid);
    EXPECT_TRUE(info.path.endsWithIgnoreCase("/Warm%20Pad%20100%25%20%C3%A9.xml")) << "escaped: " << info.path;
    EXPECT_EQ(info.decodedPath(), file.getFullPathName());
    const auto deleted = info.deletionTime();
    EXPECT_GE(deleted.toMilliseconds(), before.toMilliseconds() - 1000) << info.deletionDate;
    EXPECT_LE(deleted.toMilliseconds(), juce::Time::getCurrentTime().toMilliseconds() + 1000) << info.deletionDate;
}

TEST(BrowserTrash, ANameAlreadyInTheTrashGetsAnotherAndEachRecordPointsHome)
{
    TrashRig rig;
    ASSERT_TRUE(TrashRig::glibUsesTheScratchHome());
    // Two patches whose files have the same name, in two folders.
    const auto first = rig.movePatchFile("Warm Pad", Paths::getUserPresetsFolder().getChildFile("A/Pad.xml"));
    const auto second = rig.movePatchFile("Gap", Paths::getUserPresetsFolder().getChildFile("B/Pad.xml"));

    rig.deletePatch("Warm Pad");
    rig.deletePatch("Gap");

    EXPECT_FALSE(first.exists());
    EXPECT_FALSE(second.exists());
    const auto infos = homeTrash().getChildFile("info").findChildFiles(juce::File::findFiles, false, "*.trashinfo");
    ASSERT_EQ(infos.size(), 2);
    juce::StringArray origins;
    for (const auto& infoFile : infos)
    {
        const TrashInfo info(infoFile);
        EXPECT_TRUE(info.valid);
        origins.add(info.decodedPath());
        // The record and the file share the name the trash gave them.
        EXPECT_TRUE(homeTrash().getChildFile("files").getChildFile(infoFile.getFileNameWithoutExtension()).existsAsFile());
    }
    origins.sort(false);
    const juce::StringArray expected { first.getFullPathName(), second.getFullPathName() };
    EXPECT_EQ(origins, expected);
}

TEST(BrowserTrash, AFileOnAnotherFileSystemWithoutATrashStaysAndIsNotCopied)
{
    // The shared-memory file system is one where no trash may be made.
    struct stat shm {}, home {};
    if (::stat("/dev/shm", &shm) != 0 || ::stat(scratchHome().getFullPathName().toRawUTF8(), &home) != 0 || shm.st_dev == home.st_dev)
        GTEST_SKIP() << "no second file system here";

    TrashRig rig;
    ASSERT_TRUE(TrashRig::glibUsesTheScratchHome());
    // A home trash in place, so a move that copied across would have somewhere to go.
    for (const auto* folder : { "files", "info" })
        ASSERT_TRUE(homeTrash().getChildFile(folder).createDirectory().wasOk());
    const struct RemovedAtEnd
    {
        juce::File folder;
        ~RemovedAtEnd() { folder.deleteRecursively(); }
    } onShm { juce::File("/dev/shm").getNonexistentChildFile("morvex-test-", {}) };
    const auto file = rig.movePatchFile("Warm Pad", onShm.folder.getChildFile("Warm Pad.xml"));
    const auto contents = file.loadFileAsString();

    rig.deletePatch("Warm Pad");

    EXPECT_TRUE(file.existsAsFile());
    EXPECT_EQ(file.loadFileAsString(), contents);
    EXPECT_TRUE(rig.node("Warm Pad").isValid());
    EXPECT_TRUE(homeTrash().getChildFile("files").findChildFiles(juce::File::findFiles, true).isEmpty()) << "no copy in the home trash";
    ASSERT_NE(rig.lastAlert(), nullptr);
    EXPECT_EQ(rig.lastAlert()->message, "\"" + file.getFullPathName() + "\" could not be moved to the trash.");
}
