#include "processor/Paths.h"
#include "processor/PluginProcessor.h"
#include "tests/standalone/X11Client.h"
#include "tests/support/UniqueTempFolder.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <chrono>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace
{
/** Runs the application binary with HOME and TMPDIR in a scratch folder, so no test touches the
    user's real settings. */
class AppProcess
{
public:
    explicit AppProcess (const juce::File& scratch)
    {
        const auto home = scratch.getChildFile ("home");
        const auto tmp = scratch.getChildFile ("tmp");
        home.createDirectory();
        tmp.createDirectory();

        std::vector<std::string> env { "HOME=" + home.getFullPathName().toStdString(),
                                       "TMPDIR=" + tmp.getFullPathName().toStdString() };
        for (const char* name : { "DISPLAY", "PATH", "XAUTHORITY", "UBSAN_OPTIONS", "TSAN_OPTIONS" })
            if (const char* value = std::getenv (name))
                env.push_back (std::string (name) + "=" + value);

        // The platform's X11 and font libraries, loaded at run time, keep allocations until the
        // process ends; the leak check of our own code runs in the test binaries themselves.
        const char* asan = std::getenv ("ASAN_OPTIONS");
        env.push_back (std::string ("ASAN_OPTIONS=") + (asan != nullptr ? std::string (asan) + ":" : "") + "detect_leaks=0");

        std::vector<char*> envp;
        for (auto& e : env)
            envp.push_back (e.data());
        envp.push_back (nullptr);

        std::string path = MORVEX3_APP_PATH;
        char* argv[] = { path.data(), nullptr };
        if (posix_spawn (&pid, path.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
            pid = -1;
    }

    ~AppProcess()
    {
        if (pid > 0 && ! exited)
        {
            kill (pid, SIGKILL);
            waitpid (pid, nullptr, 0);
        }
    }

    bool started() const { return pid > 0; }
    bool hasExited() const { return exited; }

    /** Waits for the process to end; true when it exited normally with status 0. */
    bool waitForCleanExit (int timeoutMs)
    {
        if (exited)
            return cleanExit;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
        while (std::chrono::steady_clock::now() < deadline)
        {
            int status = 0;
            if (waitpid (pid, &status, WNOHANG) == pid)
            {
                exited = true;
                cleanExit = WIFEXITED (status) && WEXITSTATUS (status) == 0;
                return cleanExit;
            }
            std::this_thread::sleep_for (std::chrono::milliseconds (50));
        }
        return false;
    }

private:
    pid_t pid = -1;
    bool exited = false;
    bool cleanExit = false;
};

class StandaloneApp : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! x11.isConnected())
            GTEST_SKIP() << "no X display";
        scratch = createUniqueTempFolder ("morvex-app-test-");
    }

    void TearDown() override
    {
        if (scratch != juce::File())
            scratch.deleteRecursively();
    }

    juce::File settingsFile() const
    {
        return scratch.getChildFile ("home/Kelvane/Morvex3/Morvex3.settings");
    }

    std::unique_ptr<juce::XmlElement> readSettings() const { return juce::parseXML (settingsFile()); }

    static juce::XmlElement* findSetting (juce::XmlElement& settings, const juce::String& key)
    {
        return settings.getChildByAttribute ("name", key);
    }

    /** Runs a processor of the test's own, its files in the scratch folder, never the user's. */
    template <typename WithProcessor>
    void withProcessor (WithProcessor&& use)
    {
        const Paths::ScopedRoots roots ({ scratch.getChildFile ("state/user"), scratch.getChildFile ("state/machine") });
        Morvex3AudioProcessor processor;
        use (processor);
    }

    /** Starts the application, waits for its window, optionally checks it, then closes it. */
    template <typename WhileRunning>
    void runOnce (WhileRunning&& whileRunning)
    {
        AppProcess app (scratch);
        ASSERT_TRUE (app.started());
        const auto window = x11.waitForWindow ("Morvex3", 60000);
        ASSERT_NE (window, 0u) << "no window titled Morvex3";
        whileRunning (window);

        // A request that reaches the window before its event loop runs can go unseen; ask again,
        // as a user would click the close button again.
        bool clean = false;
        for (int attempt = 0; attempt < 30 && ! app.hasExited(); ++attempt)
        {
            x11.requestClose (window);
            clean = app.waitForCleanExit (2000);
        }
        EXPECT_TRUE (clean);
    }

    X11Client x11;
    juce::File scratch;
};
} // namespace

TEST_F (StandaloneApp, QuitWritesExactlyTheFiveSettingsKeys)
{
    runOnce ([] (unsigned long) {});

    auto settings = readSettings();
    ASSERT_NE (settings, nullptr) << settingsFile().getFullPathName();
    juce::StringArray keys;
    for (auto* value : settings->getChildWithTagNameIterator ("VALUE"))
        keys.add (value->getStringAttribute ("name"));
    keys.sort (false);
    EXPECT_EQ (keys.joinIntoString (","), "audioSetup,filterState,shouldMuteInput,windowX,windowY");
}

TEST_F (StandaloneApp, SecondStartClampsTheSavedPositionIntoTheDisplay)
{
    runOnce ([] (unsigned long) {});

    auto settings = readSettings();
    ASSERT_NE (settings, nullptr);
    for (auto* value : settings->getChildWithTagNameIterator ("VALUE"))
        if (value->getStringAttribute ("name").startsWith ("window"))
            value->setAttribute ("val", 100000);
    ASSERT_TRUE (settings->writeTo (settingsFile()));

    runOnce ([this] (unsigned long window)
    {
        int x = 0, y = 0, width = 0, height = 0;
        ASSERT_TRUE (x11.getPosition (window, x, y));
        x11.getScreenSize (width, height);
        EXPECT_GE (x, 0);
        EXPECT_GE (y, 0);
        EXPECT_LT (x, width);
        EXPECT_LT (y, height);
    });
}

TEST_F (StandaloneApp, SecondStartRestoresTheProcessorStateSavedAtTheFirstQuit)
{
    runOnce ([] (unsigned long) {});
    auto settings = readSettings();
    ASSERT_NE (settings, nullptr);
    auto* filterState = findSetting (*settings, "filterState");
    ASSERT_NE (filterState, nullptr);

    // The first run's state, as if the resonance had been turned before that quit.
    constexpr float resonance = 0.73f;
    withProcessor ([&] (Morvex3AudioProcessor& processor)
    {
        juce::MemoryBlock state;
        ASSERT_TRUE (state.fromBase64Encoding (filterState->getStringAttribute ("val")));
        processor.setStateInformation (state.getData(), (int) state.getSize());
        processor.getValueTreeState().getParameter ("VCFResonance")->setValueNotifyingHost (resonance);
        state.reset();
        processor.getStateInformation (state);
        filterState->setAttribute ("val", state.toBase64Encoding());
    });
    ASSERT_TRUE (settings->writeTo (settingsFile()));

    // The second run restores it at start and saves it again when it quits.
    runOnce ([] (unsigned long) {});
    settings = readSettings();
    ASSERT_NE (settings, nullptr);
    filterState = findSetting (*settings, "filterState");
    ASSERT_NE (filterState, nullptr);
    withProcessor ([&] (Morvex3AudioProcessor& processor)
    {
        juce::MemoryBlock state;
        ASSERT_TRUE (state.fromBase64Encoding (filterState->getStringAttribute ("val")));
        ASSERT_GT (state.getSize(), 0u);
        processor.setStateInformation (state.getData(), (int) state.getSize());
        EXPECT_NEAR (processor.getValueTreeState().getParameter ("VCFResonance")->getValue(), resonance, 1.0e-6f);
    });
}
