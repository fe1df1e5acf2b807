/*
 * Runs the archive command-line tool as a child process and judges it by exit code and printed
 * text. One scenario packs a small folder, lists and verifies it in both forms, then damages the
 * last archive and tries two calls that must fail.
 */
#include "tests/resources/ArchiveFixture.h"

#include <gtest/gtest.h>

namespace
{
struct Run
{
    juce::String output;
    juce::uint32 exitCode;
};

// Standard output and error are merged, so error messages can be looked for in the same string.
Run runCommand(const juce::StringArray& arguments)
{
    juce::StringArray command { MORVEX_CPT_PATH };
    command.addArray(arguments);
    juce::ChildProcess process;
    EXPECT_TRUE(process.start(command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr));
    // Drained before waiting: a child blocked on a full pipe would not finish.
    const auto output = process.readAllProcessOutput();
    EXPECT_TRUE(process.waitForProcessToFinish(30000));
    return { output, process.getExitCode() };
}

TEST(CptCommand, PacksListsAndVerifies)
{
    ScratchFolder scratch;
    const auto art = scratch.file("art");
    ASSERT_TRUE(art.getChildFile("Keyboard/Blackkey-up.png").create().wasOk());
    ASSERT_TRUE(art.getChildFile("Keyboard/Blackkey-up.png").replaceWithText("key"));
    ASSERT_TRUE(art.getChildFile("cogglyph.svg").replaceWithText("<svg/>"));
    const auto archive = scratch.file("data.cpt4").getFullPathName();

    // The empty string stands for the default, enciphered form and is not passed on as an
    // argument. The plain pass comes last, so the archive damaged below is plain.
    for (const auto* form : { "", "--plain" })
    {
        juce::StringArray pack { "pack", art.getFullPathName(), archive };
        if (*form != 0)
            pack.add(form);
        EXPECT_EQ(runCommand(pack).exitCode, 0u) << form;

        const auto listed = runCommand({ "list", archive });
        EXPECT_EQ(listed.exitCode, 0u);
        EXPECT_TRUE(listed.output.contains("Keyboard/Blackkey-up.png")) << listed.output;
        EXPECT_TRUE(listed.output.contains("cogglyph.svg")) << listed.output;

        const auto verified = runCommand({ "verify", archive });
        EXPECT_EQ(verified.exitCode, 0u) << verified.output;
        EXPECT_TRUE(verified.output.contains(*form == 0 ? "enciphered" : "plain")) << verified.output;
    }

    ArchiveBytes bytes { juce::File(archive) };
    bytes.putText(4096, "JUNK");
    bytes.store();
    const auto damaged = runCommand({ "verify", archive });
    EXPECT_NE(damaged.exitCode, 0u);
    EXPECT_TRUE(damaged.output.contains("Not a valid CPT2 file")) << damaged.output;

    EXPECT_NE(runCommand({ "pack", scratch.file("none").getFullPathName(), archive }).exitCode, 0u);
    // An unknown command has its own exit code, 2, where the other failures need only be non-zero.
    EXPECT_EQ(runCommand({ "unpack", archive }).exitCode, 2u);
}
} // namespace
