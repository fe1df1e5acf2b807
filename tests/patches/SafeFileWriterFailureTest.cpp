/*
 * Checks that a refused replace returns false and leaves the files as they were. Two tests force
 * the refusal through a ScopedFailure object that acts for as long as it lives, and one through
 * two symbolic links that point at each other. The writeText helper is the common probe; its
 * optional flag shows whether the refusal came before the body was run.
 */
#include "patches/KV_GzipHandler.h"
#include "patches/KV_SafeFileWriter.h"
#include "patches/PatchFile.h"
#include "patches/PatchTree.h"
#include "tests/patches/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
bool writeText (const juce::File& file, const juce::String& text, bool* bodyRan = nullptr)
{
    return KV_SafeFileWriter::replace (file, [&] (juce::OutputStream& out) {
        if (bodyRan != nullptr)
            *bodyRan = true;
        return out.writeText (text, false, false, nullptr);
    });
}
} // namespace

TEST (SafeFileWriterFailure, EveryReplaceFailsWhileTheSwitchLivesAndTouchesNothing)
{
    ScratchFolder scratch;
    const auto existing = scratch.file ("kept.txt");
    ASSERT_TRUE (writeText (existing, "old"));

    {
        // The file above has to be written before this object exists, since every replace inside
        // the block fails.
        const KV_SafeFileWriter::ScopedFailure failing;
        bool bodyRan = false;

        EXPECT_FALSE (writeText (existing, "new", &bodyRan));
        // The parent folder does not exist yet, so the later check on "sub" shows that a failed
        // replace does not create it either.
        EXPECT_FALSE (writeText (scratch.file ("sub/new.txt"), "new", &bodyRan));
        EXPECT_FALSE (bodyRan);
        EXPECT_FALSE (KV_GzipHandler::writeValueTreeToFile (juce::ValueTree ("T"), scratch.file ("tree")));
        EXPECT_FALSE (PatchFile::write (PatchTree::createPatchTemplate(), scratch.file ("p.xml")));
    }

    EXPECT_EQ (existing.loadFileAsString(), "old");
    EXPECT_EQ (scratch.allFiles().size(), 1) << "no new file, no temporary file";
    EXPECT_FALSE (scratch.file ("sub").exists());

    EXPECT_TRUE (writeText (existing, "new")) << "writes work again once the switch has gone";
    EXPECT_EQ (existing.loadFileAsString(), "new");
}

TEST (SafeFileWriterFailure, APickerFailsOnlyTheTargetsItNamesAndNestingRestoresTheOuterChoice)
{
    ScratchFolder scratch;
    const auto a = scratch.file ("a.txt");
    const auto b = scratch.file ("b.txt");

    const KV_SafeFileWriter::ScopedFailure outer ([&] (const juce::File& target) { return target == a; });
    EXPECT_FALSE (writeText (a, "x"));
    EXPECT_TRUE (writeText (b, "x"));

    {
        // Without a picker it fails b as well. When the block ends the outer picker applies again,
        // so a still fails and b takes "z".
        const KV_SafeFileWriter::ScopedFailure inner;
        EXPECT_FALSE (writeText (b, "y"));
    }

    EXPECT_FALSE (writeText (a, "z"));
    EXPECT_TRUE (writeText (b, "z"));
    EXPECT_EQ (b.loadFileAsString(), "z");
    EXPECT_FALSE (a.exists());
}

TEST (SafeFileWriterFailure, ALoopOfLinksIsRefusedAndStaysAsItWas)
{
    namespace fs = std::filesystem;
    ScratchFolder scratch;
    const auto a = scratch.file ("a.xml"), b = scratch.file ("b.xml");
    // Relative targets resolve from the link's own folder, so a leads to b and b back to a, and no
    // real file is reached.
    fs::create_symlink ("b.xml", a.getFullPathName().toRawUTF8());
    fs::create_symlink ("a.xml", b.getFullPathName().toRawUTF8());

    bool bodyRan = false;
    EXPECT_FALSE (writeText (a, "new", &bodyRan));
    EXPECT_FALSE (bodyRan);
    EXPECT_EQ (fs::read_symlink (a.getFullPathName().toRawUTF8()), "b.xml");
    EXPECT_EQ (fs::read_symlink (b.getFullPathName().toRawUTF8()), "a.xml");
    const fs::directory_iterator entries (scratch.path().getFullPathName().toRawUTF8());
    EXPECT_EQ (std::distance (fs::begin (entries), fs::end (entries)), 2) << "no new file, no temporary file";
}
