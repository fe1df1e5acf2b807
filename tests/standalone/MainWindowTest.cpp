// The application's main window, built in this process on the display the tests share.
#include "standalone/PluginStandaloneWindow.h"
#include "tests/processor/ProcessorScratch.h"
#include "tests/standalone/X11Client.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
/** Looks for a window titled "Morvex3" at the moment the framework asks for the title-bar buttons,
    which is while it still shows the first of the native windows it builds for the main window. */
class TitleProbeLook : public juce::LookAndFeel_V4
{
public:
    explicit TitleProbeLook (X11Client& client) : x11 (client) {}

    juce::Button* createDocumentWindowButton (int buttonType) override
    {
        // A round trip on the framework's own connection: the server has seen its windows so far.
        juce::ModifierKeys::getCurrentModifiersRealtime();
        found.push_back (x11.waitForWindow ("Morvex3", 1));
        return LookAndFeel_V4::createDocumentWindowButton (buttonType);
    }

    std::vector<unsigned long> found;

private:
    X11Client& x11;
};
} // namespace

// Whoever finds the window by its title while it is being built (a window manager, a test asking it
// to close) must find the window that stays: close requests sent to a vanished one were never seen,
// and the application never quit.
TEST (StandaloneMainWindow, OnlyTheWindowThatStaysIsEverTitled)
{
    X11Client x11;
    if (! x11.isConnected())
        GTEST_SKIP() << "no X display";
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Standalone;
    ProcessorScratch scratch;
    TitleProbeLook look (x11);
    juce::LookAndFeel::setDefaultLookAndFeel (&look);

    {
        juce::PluginStandaloneWindow window ("Morvex3", juce::Colours::black, nullptr);
        juce::ModifierKeys::getCurrentModifiersRealtime();
        const auto final = (unsigned long) (juce::pointer_sized_uint) window.getPeer()->getNativeHandle();

        ASSERT_FALSE (look.found.empty()) << "the framework asked for no title-bar button";
        for (const auto seen : look.found)
            EXPECT_TRUE (seen == 0 || seen == final) << "a titled window " << seen << " was replaced by " << final;
        EXPECT_EQ (x11.waitForWindow ("Morvex3", 5000), final);
        EXPECT_EQ (window.getName(), "Morvex3");
    }
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}
