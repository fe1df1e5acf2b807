#include "browser/library/FrameworkBrowserPlatform.h"
#include "tests/gui/harness/Pump.h"
#include "tests/support/UniqueTempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include <unistd.h>

namespace
{
// The zombie children of this process: started and ended, but never waited for.
int zombieChildren()
{
    int zombies = 0;
    for (const auto& entry : juce::File ("/proc").findChildFiles (juce::File::findDirectories, false))
    {
        const auto stat = entry.getChildFile ("stat").loadFileAsString();
        // pid (name) state ppid ...: the name may hold blanks, so read after its closing bracket.
        const auto fields = juce::StringArray::fromTokens (stat.fromLastOccurrenceOf (")", false, false), " ", "");
        // The text after the bracket starts with a blank, so the first token is empty: " Z 41 ..."
        // gives "", "Z", "41". The size check also skips entries with no readable stat.
        if (fields.size() > 2 && fields[1] == "Z" && fields[2].getIntValue() == static_cast<int> (getpid()))
            ++zombies;
    }
    return zombies;
}

// A PATH holding only a stand-in for the desktop's opener, in force while it lives.
class StandInOpener
{
public:
    // exitCode empty: no opener at all.
    explicit StandInOpener (std::optional<int> exitCode)
    {
        bin.createDirectory();
        shown.getChildFile ("Pad.xml").create();
        if (exitCode)
        {
            const auto script = bin.getChildFile ("xdg-open");
            script.replaceWithText ("#!/bin/sh\necho \"$1\" > \"" + ran.getFullPathName() + "\"\nexit "
                                    + juce::String (*exitCode) + "\n", false, false, "\n");
            script.setExecutePermission (true);
        }
        // The script still runs under this bare PATH, as it names its shell by full path and echo
        // is built into the shell.
        setenv ("PATH", bin.getFullPathName().toRawUTF8(), 1);
    }

    // Runs on a failed ASSERT too, so later tests get the real PATH back.
    ~StandInOpener()
    {
        setenv ("PATH", previousPath.toRawUTF8(), 1);
        folder.deleteRecursively();
    }

    // Members initialise in this order, so folder must come before the paths derived from it.
    const juce::File folder = createUniqueTempFolder ("morvex-opener-");
    const juce::File bin = folder.getChildFile ("bin");
    const juce::File ran = folder.getChildFile ("ran");
    const juce::File shown = folder.getChildFile ("Shown Folder");

private:
    // Read before the constructor's body replaces PATH.
    const juce::String previousPath = juce::SystemStats::getEnvironmentVariable ("PATH", {});
};
} // namespace

TEST (FrameworkBrowserPlatform, RevealStartsTheOpenerOnTheFolderReapsItAndReportsOnlyAFailure)
{
    struct Case
    {
        const char* what;
        std::optional<int> openerExit;
        bool failureReported;
    };
    const Case cases[] = {
        { "an opener that opens the folder", 0, false },
        { "an opener that finds no file manager", 3, true },
        { "no opener installed", std::nullopt, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Counted first, so zombies left by earlier tests are not blamed on this opener.
        const auto zombiesBefore = zombieChildren();
        StandInOpener opener (c.openerExit);
        FrameworkBrowserPlatform platform;
        bool failed = false;
        platform.reveal (opener.shown.getChildFile ("Pad.xml"), [&failed] { failed = true; });

        if (c.openerExit)
        {
            ASSERT_TRUE (Pump::until ([&] { return opener.ran.existsAsFile(); })) << "the opener never ran";
            EXPECT_EQ (opener.ran.loadFileAsString().trim(), opener.shown.getFullPathName()) << "a file shows its folder";
        }
        // When no failure is expected, this waits out the full time to show that none arrives.
        EXPECT_EQ (Pump::until ([&] { return failed; }, 1000), c.failureReported);
        EXPECT_TRUE (Pump::until ([&] { return zombieChildren() <= zombiesBefore; })) << "the opener was never reaped";
    }
}
