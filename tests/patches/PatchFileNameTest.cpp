/*
 * Checks how a typed patch name becomes a file directly inside a given folder, or no file when
 * nothing usable is left of the name. The cases cover separators, leading tildes, control
 * characters and non-ASCII text, and further tests cover overlong names and a missing folder.
 */
#include "patches/KV_PatchFileName.h"

#include <gtest/gtest.h>

namespace
{
const juce::File folder { "/scratch/patches" };

struct NameCase
{
    const char* typed;
    const char* fileName; // "" when the name must be refused
};

class PatchFileNameCases : public ::testing::TestWithParam<NameCase> {};

TEST_P (PatchFileNameCases, GivesALegalFileInsideTheFolderOrNone)
{
    const auto& c = GetParam();
    const auto file = KV_PatchFileName::patchFileIn (folder, juce::String::fromUTF8 (c.typed));

    // An empty expected name stands for refusal; the early return keeps the checks below from
    // reading an empty optional.
    if (juce::String (c.fileName).isEmpty())
    {
        EXPECT_FALSE (file.has_value()) << c.typed;
        return;
    }

    ASSERT_TRUE (file.has_value()) << c.typed;
    // Comparing the parent proves that neither dots, separators nor a tilde led out of the folder.
    EXPECT_EQ (file->getParentDirectory(), folder);
    EXPECT_EQ (file->getFileName(), juce::String::fromUTF8 (c.fileName));
}

// Illegal characters are dropped, not replaced: "../../x" loses its two slashes and keeps four
// dots. The last literal is split before the e because that letter is a hex digit and would be
// read as part of the escape.
INSTANTIATE_TEST_SUITE_P (
    HostileAndPlainNames, PatchFileNameCases,
    ::testing::Values (NameCase { "Bass", "Bass.xml" },
                       NameCase { "Warm Pad 2", "Warm Pad 2.xml" },
                       NameCase { "", "" },
                       NameCase { "   ", "" },
                       NameCase { ".", "" },
                       NameCase { "..", "" },
                       NameCase { "/", "" },
                       NameCase { "a/b", "ab.xml" },
                       NameCase { "../../x", "....x.xml" },
                       NameCase { "/etc/passwd", "etcpasswd.xml" },
                       NameCase { "..\\..\\x", "....x.xml" },
                       NameCase { "C:x", "Cx.xml" },
                       NameCase { "~Pad", "~Pad.xml" },
                       NameCase { "~/Pad", "~Pad.xml" },
                       NameCase { "~root", "~root.xml" },
                       NameCase { "tab\there", "tabhere.xml" },
                       NameCase { "line\nbreak", "linebreak.xml" },
                       NameCase { "Gr\xc3\xbc\xc3\x9f" "e", "Gr\xc3\xbc\xc3\x9f" "e.xml" }));

TEST (PatchFileName, LongNamesAreCutToAFileNameTheFileSystemTakes)
{
    const auto ascii = juce::String::repeatedString ("x", 300);
    // Each of these characters takes four bytes in UTF-8, so 300 of them make 1200 bytes. The
    // limit counts bytes, not characters.
    const auto wide = juce::String::repeatedString (juce::String::fromUTF8 ("\xf0\x9f\x8e\xb9"), 300);

    for (const auto& typed : { ascii, wide })
    {
        const auto file = KV_PatchFileName::patchFileIn (folder, typed);
        ASSERT_TRUE (file.has_value());
        EXPECT_EQ (file->getParentDirectory(), folder);
        EXPECT_TRUE (file->getFileName().endsWith (".xml"));
        EXPECT_LE (file->getFileName().getNumBytesAsUTF8(), KV_PatchFileName::maxFileNameBytes);
        // Guards against a cut that meets the limit by leaving next to nothing of the name.
        EXPECT_GT (file->getFileNameWithoutExtension().length(), 10);
    }
}

TEST (PatchFileName, NoFolderGivesNoFile)
{
    EXPECT_FALSE (KV_PatchFileName::patchFileIn (juce::File(), "Bass").has_value());
}
} // namespace
