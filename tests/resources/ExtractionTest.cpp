/*
 * Packs small archives into a scratch folder, opens them through CPTFile and checks what a request
 * leaves on disk: the cached file's name and bytes, the folder it lands in, and the absence of
 * anything for a refused path or a killed run. An archive is written before it is opened, and an
 * entry is then extracted by GetJuceFileForPath, which answers with an empty File when it has
 * nothing to serve. Expected bytes are rebuilt from patternBytes with the same size and salt, so
 * swapped or stale data fails the comparison.
 */
#include "resources/CPTFile.h"
#include "tests/resources/ArchiveFixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
juce::MemoryBlock contentOf(const juce::File& file)
{
    // A failed load is not reported: a file that is missing reads as an empty block, just like an
    // empty entry. Tests that expect zero bytes must therefore check for the file itself as well.
    juce::MemoryBlock data;
    file.loadFileAsData(data);
    return data;
}

class Extraction : public ::testing::Test
{
protected:
    // The fixture owns the returned archive. A second call replaces it and leaves an earlier
    // reference dangling.
    kvx::CPTFile& open(EntryList entries)
    {
        writeArchive(archiveFile, entries);
        archive = std::make_unique<kvx::CPTFile>(archiveFile.getFullPathName(), cache);
        return *archive;
    }

    // Must stay ahead of the two paths below, whose initializers call it.
    ScratchFolder scratch;
    juce::File cache = scratch.file("tmp");
    juce::File archiveFile = scratch.file("data.cpt4");
    std::unique_ptr<kvx::CPTFile> archive;
};

TEST_F(Extraction, EntriesLandUnderTheirCachedNamesWhole)
{
    struct Case { const char* path; const char* cached; size_t size; };
    // The cached name keeps the path through its dot and then adds ".kelvane", hence the double
    // dot; a path without a dot gets a single one. In "v1.2/Knob" the dot is in the folder name,
    // so "2/Knob" is cut as well and "v1..kelvane" remains.
    const std::vector<Case> cases { { "BypassLight-on-31x31.png", "BypassLight-on-31x31..kelvane", 900 },
                                    { "Keyboard/Blackkey-up.png", "Keyboard/Blackkey-up..kelvane", 256 * 3 },
                                    { "cogglyph.svg", "cogglyph..kelvane", 4097 },
                                    { "NoExtension", "NoExtension.kelvane", 256 },
                                    { "v1.2/Knob", "v1..kelvane", 5 },
                                    { "Empty.png", "Empty..kelvane", 0 },
                                    // The framework reads a leading "~" as a home folder.
                                    { "~tilde.png", "~tilde..kelvane", 300 },
                                    { "~/home.png", "~/home..kelvane", 300 },
                                    { "Keyboard/~key.png", "Keyboard/~key..kelvane", 300 } };
    kvx::CPTWriter writer;
    for (size_t i = 0; i < cases.size(); ++i)
        ASSERT_TRUE(writer.Add(cases[i].path, patternBytes(cases[i].size, static_cast<int>(i))).wasOk());
    ASSERT_TRUE(writer.Write(archiveFile, kvx::CPTWriter::Form::enciphered).wasOk());
    kvx::CPTFile opened(archiveFile.getFullPathName(), cache);

    for (size_t i = 0; i < cases.size(); ++i)
    {
        const auto file = opened.GetJuceFileForPath(cases[i].path);
        // The path is joined as text because getChildFile would take "~tilde..kelvane" for an
        // absolute path and leave the cache folder.
        EXPECT_EQ(file, juce::File(opened.GetCacheFolder().getFullPathName() + "/" + cases[i].cached)) << cases[i].path;
        EXPECT_TRUE(file.existsAsFile()) << cases[i].path;
        EXPECT_EQ(bytesOf(contentOf(file)), bytesOf(patternBytes(cases[i].size, static_cast<int>(i)))) << cases[i].path;
    }
    // The search is recursive, so a leftover temporary file in a subfolder would raise the count,
    // and two entries sharing one cached name would lower it.
    EXPECT_EQ(cache.findChildFiles(juce::File::findFiles, true).size(), static_cast<int>(cases.size()))
        << "nothing but the cached files";
}

// Within one archive a cached file is reused until it is deleted; an archive replaced by another
// one, even of the same size or with the same index, is served from a cache folder of its own.
TEST_F(Extraction, TheCacheFollowsTheInstalledArchive)
{
    const juce::Time installed(2026, 0, 1, 12, 0);
    const auto install = [this, installed](const char* path, int salt, juce::RelativeTime later)
    {
        writeArchive(archiveFile, { { path, patternBytes(3000, salt) } });
        // Pinning the time after the write makes it an input of the test; otherwise the clock
        // would decide whether two archives look alike.
        archiveFile.setLastModificationTime(installed + later);
        return std::make_unique<kvx::CPTFile>(archiveFile.getFullPathName(), cache);
    };
    const auto first = install("BypassLight-on-31x31.png", 1, juce::RelativeTime());
    const auto cached = first->GetJuceFileForPath("BypassLight-on-31x31.png");
    ASSERT_TRUE(cached.isAChildOf(cache));
    ASSERT_EQ(bytesOf(contentOf(cached)), bytesOf(patternBytes(3000, 1)));

    EXPECT_EQ(install("BypassLight-on-31x31.png", 1, juce::RelativeTime())->GetJuceFileForPath("BypassLight-on-31x31.png"), cached)
        << "the same archive again";

    struct Case { const char* name; const char* path; int salt; juce::RelativeTime later; };
    // Both replacements keep the path length and the 3000 data bytes. The first differs from the
    // original in data and by five seconds, the second in data and in the case of the extension.
    for (const auto& c : { Case { "new data, same index", "BypassLight-on-31x31.png", 2, juce::RelativeTime::seconds(5) },
                           Case { "same size and time, other index", "BypassLight-on-31x31.PNG", 3, juce::RelativeTime() } })
    {
        const auto replaced = install(c.path, c.salt, c.later);
        const auto file = replaced->GetJuceFileForPath(c.path);
        // The extension is dropped from cached names, so ".png" and ".PNG" both end in
        // "BypassLight-on-31x31..kelvane". Differing files therefore mean differing folders.
        EXPECT_NE(file, cached) << c.name;
        EXPECT_TRUE(file.isAChildOf(cache)) << c.name;
        EXPECT_EQ(bytesOf(contentOf(file)), bytesOf(patternBytes(3000, c.salt))) << c.name;
    }

    ASSERT_TRUE(cached.deleteFile());
    // The loop left another archive at this path, so the first one has to be put back before its
    // cached file can be asked for again.
    const auto again = install("BypassLight-on-31x31.png", 1, juce::RelativeTime());
    EXPECT_EQ(again->GetJuceFileForPath("BypassLight-on-31x31.png"), cached);
    EXPECT_EQ(bytesOf(contentOf(cached)), bytesOf(patternBytes(3000, 1))) << "extracted again";
}

TEST_F(Extraction, AnUnknownPathCreatesNothing)
{
    auto& opened = open({ { "Keyboard/Blackkey-up.png", patternBytes(10) } });
    EXPECT_EQ(opened.GetJuceFileForPath("Keyboard/Whitekey-up.png"), juce::File());
    EXPECT_EQ(opened.GetJuceFileForPath("Keyboard"), opened.GetCacheFolder().getChildFile("Keyboard.kelvane"))
        << "a folder is an entry like any other";
    // Lookup is case-sensitive, and the near miss must not extract the entry it resembles, which
    // the next line checks.
    EXPECT_EQ(opened.GetJuceFileForPath("keyboard/blackkey-up.png"), juce::File());
    EXPECT_FALSE(opened.GetCacheFolder().getChildFile("Keyboard/Blackkey-up..kelvane").exists());
}

// Names in the archive come from a file we only read: one that climbs out of the cache folder, or
// names an absolute place, is treated as absent, and nothing is written anywhere.
TEST_F(Extraction, APathThatLeavesTheCacheFolderIsAbsent)
{
    const auto outside = scratch.file("outside.png").getFullPathName();
    // The leading slash is swapped for an "X" below, which gives a relative name of the same
    // length.
    ASSERT_TRUE(outside.startsWithChar('/'));
    // Each pair has equal lengths, since the names are overwritten in place and nothing in the
    // index is moved or resized.
    const std::vector<std::pair<juce::String, juce::String>> renames {
        { "xx/outside.png", "../outside.png" },
        { "X" + outside.substring(1), outside },
        { "a/xx/outside.png", "a/../outside.png" },
    };
    kvx::CPTWriter writer;
    for (const auto& [written, _] : renames)
        ASSERT_TRUE(writer.Add(written, patternBytes(10)).wasOk());
    ASSERT_TRUE(writer.Write(archiveFile, kvx::CPTWriter::Form::enciphered).wasOk());

    ArchiveBytes bytes(archiveFile);
    std::string plain(reinterpret_cast<const char*>(bytes.at(0)), bytes.size());
    for (const auto& [written, hostile] : renames)
    {
        // The first hit is taken, and "xx/outside.png" is also the tail of the third name, so the
        // first entry's name has to lie ahead of the third's in the file.
        const auto at = plain.find(written.toStdString());
        ASSERT_NE(at, std::string::npos);
        bytes.putText(at, hostile.toRawUTF8());
        // Keeps the searched copy in step with the patched bytes.
        plain.replace(at, static_cast<size_t>(hostile.length()), hostile.toStdString());
    }
    bytes.store();

    kvx::CPTFile opened(archiveFile.getFullPathName(), cache);
    for (const auto& [_, hostile] : renames)
    {
        // Shows that the renamed entry is in the index, so the empty File on the next line is a
        // refusal and not a failed lookup.
        EXPECT_TRUE(opened.PathExists(hostile)) << hostile;
        EXPECT_EQ(opened.GetJuceFileForPath(hostile), juce::File()) << hostile;
    }
    EXPECT_FALSE(scratch.file("outside..kelvane").exists());
    EXPECT_FALSE(cache.exists());
}

// The child process is killed by the file-size limit part-way through writing the entry, as a
// crash would end it.
TEST_F(Extraction, AnExtractionKilledHalfWayLeavesNoCachedFile)
{
    auto& opened = open({ { "Big.png", patternBytes(1 << 20, 5) } });
    const auto cached = opened.GetCacheFolder().getChildFile("Big..kelvane");

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // The limits are set in the child alone, so the parent can still extract. The entry has
        // 1048576 bytes and the limit is 65536, so the write crosses it and SIGXFSZ ends the
        // process; the zero core limit keeps a core file from being left behind.
        const rlimit noCore { 0, 0 };
        const rlimit smallFiles { 64 * 1024, 64 * 1024 };
        setrlimit(RLIMIT_CORE, &noCore);
        setrlimit(RLIMIT_FSIZE, &smallFiles);
        opened.GetJuceFileForPath("Big.png");
        // Reached only if no signal came; the child then leaves without running the parent's exit
        // handlers or the remaining tests, and WIFSIGNALED fails below.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the extraction was to be killed";
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    EXPECT_FALSE(cached.exists()) << "a partial file would be served on every later run";

    EXPECT_EQ(bytesOf(contentOf(opened.GetJuceFileForPath("Big.png"))), bytesOf(patternBytes(1 << 20, 5)));
}
} // namespace
