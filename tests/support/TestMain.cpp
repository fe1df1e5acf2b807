#include "processor/Paths.h"
#include "tests/support/UniqueTempFolder.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // The test thread is the message thread, as the GUI thread is in the program.
    juce::ScopedJuceInitialiser_GUI juce;

    // No test may reach the real user's or machine's folders: every path of the instrument
    // lands in a scratch folder of this test process unless a test sets its own.
    const auto scratch = createUniqueTempFolder("morvex-test-roots-");
    int result = 0;
    {
        const Paths::ScopedRoots roots({ scratch.getChildFile("user"), scratch.getChildFile("machine") });
        result = RUN_ALL_TESTS();
    }
    scratch.deleteRecursively();
    return result;
}
