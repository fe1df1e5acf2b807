/*
 * Starts the built application as a child process, waits for its window on the X display, asks it
 * to close, and checks the files it leaves in a scratch folder. Most cases run it once to obtain a
 * settings file, change files while no child is running, then run it again to see what a fresh
 * start makes of them. That order matters because quitting writes the settings, so an edit made
 * during a run could be overwritten. The damaged-file cases build on the same fixture and put
 * unreadable input where the application looks for its own data.
 */
#include "processor/Paths.h"
#include "processor/PluginProcessor.h"
#include "patches/KV_GzipHandler.h"
#include "tests/patches/DamagedInputs.h"
#include "tests/patches/PatchFixtures.h"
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
    // Leaves pid at -1 when the spawn fails, which started() reports; nothing is thrown.
    explicit AppProcess (const juce::File& scratch)
    {
        const auto home = scratch.getChildFile ("home");
        const auto tmp = scratch.getChildFile ("tmp");
        home.createDirectory();
        tmp.createDirectory();

        // The child's environment is built from nothing instead of copied, so a variable such as
        // XDG_CONFIG_HOME in the developer's shell cannot lead the application out of the scratch
        // folder.
        std::vector<std::string> env { "HOME=" + home.getFullPathName().toStdString(),
                                       "TMPDIR=" + tmp.getFullPathName().toStdString() };
        // Variables that are unset here stay unset in the child instead of arriving as empty
        // strings.
        for (const char* name : { "DISPLAY", "PATH", "XAUTHORITY", "UBSAN_OPTIONS", "TSAN_OPTIONS" })
            if (const char* value = std::getenv (name))
                env.push_back (std::string (name) + "=" + value);

        // The platform's X11 and font libraries, loaded at run time, keep allocations until the
        // process ends; the leak check of our own code runs in the test binaries themselves.
        const char* asan = std::getenv ("ASAN_OPTIONS");
        // Our option goes last because the sanitizer lets a later setting win: "abort_on_error=1"
        // becomes "abort_on_error=1:detect_leaks=0".
        env.push_back (std::string ("ASAN_OPTIONS=") + (asan != nullptr ? std::string (asan) + ":" : "") + "detect_leaks=0");

        // These pointers refer to the strings inside env, so env must have its last entry before
        // this point; a later push_back could move the strings and leave the pointers dangling.
        std::vector<char*> envp;
        for (auto& e : env)
            envp.push_back (e.data());
        envp.push_back (nullptr);

        std::string path = MORVEX3_APP_PATH;
        char* argv[] = { path.data(), nullptr };
        // posix_spawn returns an error number and may leave pid undefined on failure, hence the
        // explicit reset.
        if (posix_spawn (&pid, path.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
            pid = -1;
    }

    ~AppProcess()
    {
        // Both conditions protect the kill: kill with -1 would signal every process the user may
        // signal, and a pid that has already been reaped may belong to another process.
        if (pid > 0 && ! exited)
        {
            kill (pid, SIGKILL);
            // Blocks until the killed child is reaped, so no zombie outlives the test.
            waitpid (pid, nullptr, 0);
        }
    }

    bool started() const { return pid > 0; }
    bool hasExited() const { return exited; }

    /** Waits for the process to end; true when it exited normally with status 0. */
    bool waitForCleanExit (int timeoutMs)
    {
        // A child can be reaped only once, so later calls answer from the stored result instead of
        // asking waitpid again.
        if (exited)
            return cleanExit;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
        while (std::chrono::steady_clock::now() < deadline)
        {
            int status = 0;
            // With WNOHANG the call returns 0 while the child is still running and its pid once it
            // has ended.
            if (waitpid (pid, &status, WNOHANG) == pid)
            {
                exited = true;
                // A crash ends the child by a signal, which makes WIFEXITED false, so it counts as
                // unclean just as a non-zero status does.
                cleanExit = WIFEXITED (status) && WEXITSTATUS (status) == 0;
                return cleanExit;
            }
            std::this_thread::sleep_for (std::chrono::milliseconds (50));
        }
        // False can also mean that time ran out; hasExited() tells the two cases apart.
        return false;
    }

private:
    pid_t pid = -1;
    // Becomes true only after waitpid has reaped the child, not when a close is requested.
    bool exited = false;
    bool cleanExit = false;
};

// GoogleTest builds a new fixture for each test, so every case has its own X connection and its
// own scratch folder.
class StandaloneApp : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Skipping leaves SetUp before the folder exists. The test body is then not run, but
        // TearDown still is, which is why it compares scratch with an empty File.
        if (! x11.isConnected())
            GTEST_SKIP() << "no X display";
        scratch = createUniqueTempFolder ("morvex-app-test-");
    }

    void TearDown() override
    {
        if (scratch != juce::File())
            scratch.deleteRecursively();
    }

    // Must match the place the application derives from HOME, which AppProcess sets to the scratch
    // folder's "home".
    juce::File settingsFile() const
    {
        return scratch.getChildFile ("home/.config/Application Support/Kelvane/Morvex3/Morvex3.settings");
    }

    // Where earlier versions kept the settings, straight in the home folder.
    juce::File formerSettingsFile() const { return scratch.getChildFile ("home/Kelvane/Morvex3/Morvex3.settings"); }

    // Gives null when the file is missing or is not well-formed XML, so callers check the result
    // before using it.
    std::unique_ptr<juce::XmlElement> readSettings() const { return juce::parseXML (settingsFile()); }

    // The element returned belongs to the settings tree and dies with it; null means that no child
    // has this name.
    static juce::XmlElement* findSetting (juce::XmlElement& settings, const juce::String& key)
    {
        return settings.getChildByAttribute ("name", key);
    }

    static void setWindowValues (juce::XmlElement& settings, int value)
    {
        for (auto* setting : settings.getChildWithTagNameIterator ("VALUE"))
            if (setting->getStringAttribute ("name").startsWith ("window"))
                setting->setAttribute ("val", value);
    }

    /** Runs a processor of the test's own, its files in the scratch folder, never the user's. */
    template <typename WithProcessor>
    void withProcessor (WithProcessor&& use)
    {
        // Declared before the processor so that the roots are in place while it is constructed and
        // until it has been destroyed.
        const Paths::ScopedRoots roots ({ scratch.getChildFile ("state/user"), scratch.getChildFile ("state/machine") });
        Morvex3AudioProcessor processor;
        use (processor);
    }

    /** Starts the application, waits for its window, optionally checks it, then closes it. */
    template <typename WhileRunning>
    void runOnce (WhileRunning&& whileRunning)
    {
        // A failed ASSERT below returns from this function only, not from the calling test; the
        // destructor of app then ends a child that is still running.
        AppProcess app (scratch);
        ASSERT_TRUE (app.started());
        const auto window = x11.waitForWindow ("Morvex3", 60000);
        ASSERT_NE (window, 0u) << "no window titled Morvex3";
        whileRunning (window);

        // A request that reaches the window before its event loop runs can go unseen; ask again,
        // as a user would click the close button again. A sanitizer build on a busy machine can
        // take over a minute to save and quit after a large damaged state.
        bool clean = false;
        // Ninety attempts of two seconds allow about three minutes. A child that crashes also ends
        // the loop, with clean still false.
        for (int attempt = 0; attempt < 90 && ! app.hasExited(); ++attempt)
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
    // Sorted so that the comparison does not depend on the order in which the keys were written;
    // an additional key fails it just as a missing one does.
    keys.sort (false);
    EXPECT_EQ (keys.joinIntoString (","), "audioSetup,filterState,shouldMuteInput,windowX,windowY");
}

TEST_F (StandaloneApp, SecondStartClampsTheSavedPositionIntoTheDisplay)
{
    runOnce ([] (unsigned long) {});

    auto settings = readSettings();
    ASSERT_NE (settings, nullptr);
    // Far beyond the screen in both directions, so the position has to be corrected on each axis.
    setWindowValues (*settings, 100000);
    ASSERT_TRUE (settings->writeTo (settingsFile()));

    runOnce ([this] (unsigned long window)
    {
        int x = 0, y = 0, width = 0, height = 0;
        ASSERT_TRUE (x11.getPosition (window, x, y));
        x11.getScreenSize (width, height);
        // Only the top-left corner is checked: on a screen 1280 wide, x may be 0 to 1279.
        EXPECT_GE (x, 0);
        EXPECT_GE (y, 0);
        EXPECT_LT (x, width);
        EXPECT_LT (y, height);
    });
}

TEST_F (StandaloneApp, ASettingsFileAtTheFormerPlaceInTheHomeFolderMovesBesideTheOtherUserFiles)
{
    runOnce ([] (unsigned long) {});
    auto settings = readSettings();
    ASSERT_NE (settings, nullptr);
    setWindowValues (*settings, 37);
    const auto former = formerSettingsFile();
    ASSERT_TRUE (former.getParentDirectory().createDirectory());
    ASSERT_TRUE (settings->writeTo (former));
    // The file at the new place has to go, since a former file does not replace one that exists
    // there.
    ASSERT_TRUE (settingsFile().deleteFile());

    runOnce ([] (unsigned long) {});

    EXPECT_FALSE (scratch.getChildFile ("home/Kelvane").exists()) << "a visible folder stays in the home folder";
    settings = readSettings();
    ASSERT_NE (settings, nullptr) << settingsFile().getFullPathName();
    for (const auto* key : { "windowX", "windowY" })
    {
        // Finding 37 after a complete run shows that the old contents were loaded and saved again,
        // not merely that the old file disappeared.
        const auto* value = findSetting (*settings, key);
        ASSERT_NE (value, nullptr) << key;
        EXPECT_EQ (value->getIntAttribute ("val"), 37) << key;
    }
}

TEST_F (StandaloneApp, AFormerSettingsFileNeverReplacesTheOneAtTheNewPlace)
{
    runOnce ([] (unsigned long) {});
    const auto former = formerSettingsFile();
    ASSERT_TRUE (former.getParentDirectory().createDirectory());
    // The value 41 is a marker: if it turns up in the new file after the second run, the former
    // file was read.
    ASSERT_TRUE (former.replaceWithText ("<?xml version=\"1.0\"?><PROPERTIES><VALUE name=\"windowX\" val=\"41\"/></PROPERTIES>"));

    runOnce ([] (unsigned long) {});

    EXPECT_TRUE (former.existsAsFile()) << "the user's file is left where it is";
    auto settings = readSettings();
    ASSERT_NE (settings, nullptr);
    const auto* x = findSetting (*settings, "windowX");
    ASSERT_NE (x, nullptr);
    EXPECT_NE (x->getIntAttribute ("val"), 41);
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
        // The text is in juce::MemoryBlock's own encoding, not standard Base64, so it has to be
        // decoded and encoded by that class.
        ASSERT_TRUE (state.fromBase64Encoding (filterState->getStringAttribute ("val")));
        processor.setStateInformation (state.getData(), (int) state.getSize());
        // The parameter takes a normalised value from 0 to 1, the same scale that getValue()
        // returns in the final comparison.
        processor.getValueTreeState().getParameter ("VCFResonance")->setValueNotifyingHost (resonance);
        state.reset();
        processor.getStateInformation (state);
        filterState->setAttribute ("val", state.toBase64Encoding());
    });
    ASSERT_TRUE (settings->writeTo (settingsFile()));

    // The second run restores it at start and saves it again when it quits.
    runOnce ([] (unsigned long) {});
    // Assigning the new tree frees the old one, and the element filterState points to with it, so
    // the pointer is looked up again below.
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

namespace
{
using namespace DamagedInputs;

/** The application with a damaged file in place: it starts, shows its window and quits cleanly, twice,
    and keeps the settings it could read. */
class DamagedFilesApp : public StandaloneApp
{
protected:
    juce::File userData (const juce::String& path) const
    {
        return scratch.getChildFile ("home/.config/Application Support/Kelvane/Morvex3").getChildFile (path);
    }

    juce::File userPatches() const { return scratch.getChildFile ("home/.config/Audio/Presets/Kelvane/Morvex3"); }

    // Passes the length explicitly, so zero bytes inside the string reach the file.
    static void put (const juce::File& file, const std::string& bytes)
    {
        put (file, juce::MemoryBlock (bytes.data(), bytes.size()));
    }

    static void put (const juce::File& file, const juce::MemoryBlock& bytes)
    {
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
    }

    // The second start meets what the first one wrote on quitting, so damage that is saved back
    // shows up as well.
    void startTwice()
    {
        for (int start = 0; start < 2; ++start)
        {
            SCOPED_TRACE ("start " + std::to_string (start));
            runOnce ([] (unsigned long) {});
        }
    }

    /** Runs once for a settings file, then puts a damaged host state in it beside the others. */
    std::unique_ptr<juce::XmlElement> settingsWithState (const std::string& stateText)
    {
        runOnce ([] (unsigned long) {});
        auto settings = readSettings();
        // An ASSERT needs a function returning void; this one reports the failure and hands null
        // to the caller, which must check it.
        EXPECT_NE (settings, nullptr);
        if (settings == nullptr)
            return {};
        juce::MemoryOutputStream block;
        // The block is two little-endian 32-bit integers, the text, and a closing zero byte that
        // the length does not count. For "<STATE><?pi?>t</STATE>" the length is 22 and the block
        // 31 bytes.
        block.writeInt (0x21324356);
        block.writeInt ((int) stateText.size());
        block.write (stateText.data(), stateText.size());
        block.writeByte (0);
        findSetting (*settings, "filterState")->setAttribute ("val", block.getMemoryBlock().toBase64Encoding());
        EXPECT_TRUE (settings->writeTo (settingsFile()));
        return settings;
    }
};
} // namespace

TEST_F (DamagedFilesApp, SavedStatesTheGateRefusesLeaveTheOtherSettingsAsTheyWere)
{
    // The elements are never closed, so a parser that recurses for each level would go 200000
    // calls deep.
    std::string deep = "<STATE>";
    for (int i = 0; i < 200000; ++i)
        deep += "<a>";
    for (const auto& text : { deep, std::string ("<STATE><metadata name=\"\xf0\x28\x8c\xbc\"/></STATE>"),
                              std::string ("<STATE><?pi?>t</STATE>") })
    {
        // Holds the settings as written with the damaged state, the reference for the comparison
        // after both starts. Later rounds begin with the files the previous round left.
        const auto before = settingsWithState (text);
        ASSERT_NE (before, nullptr);
        startTwice();
        const auto after = readSettings();
        ASSERT_NE (after, nullptr);
        for (const auto* key : { "audioSetup", "shouldMuteInput" })
            EXPECT_EQ (findSetting (*after, key)->getStringAttribute ("val"),
                       findSetting (*before, key)->getStringAttribute ("val")) << key;
    }
}

TEST_F (DamagedFilesApp, ASettingsFileTheGateRefusesIsKeptAsideAndFreshSettingsAreWritten)
{
    for (const auto& text : { std::string ("<PROPERTIES><VALUE name=\"a\" val=\"\xff\"/></PROPERTIES>"),
                              std::string ("<PROPERTIES><?pi?>t</PROPERTIES>") })
    {
        put (settingsFile(), text);
        startTwice();
        EXPECT_NE (readSettings(), nullptr);
        juce::MemoryBlock kept;
        settingsFile().getSiblingFile ("Morvex3.settings.unreadable").loadFileAsData (kept);
        // The kept file has one fixed name, so the second round passes only if its 32-byte text
        // has replaced the 50-byte one from the first.
        EXPECT_EQ (kept.toString().toStdString().size(), text.size()) << "the original is kept";
    }
}

TEST_F (DamagedFilesApp, DamagedLibraryPropertiesAndPatchFilesAreSurvivedAndTheLibraryRebuilt)
{
    put (userPatches().getChildFile ("instruction.xml"), instructionBeforeText);
    put (userPatches().getChildFile ("hang.xml"), shortestInstructionHang);
    put (userPatches().getChildFile ("hidden.xml"), commentHidingDeepNesting (1000000));
    // Opening a FIFO for reading blocks until something opens it for writing, so a scan that
    // treated it as an ordinary file would hang.
    ASSERT_TRUE (makeFifo (userPatches().getChildFile ("x.xml")));
    // The one sound patch among the damaged files; the rebuilt library has to contain it.
    PatchFixtures::writePatch (userPatches().getChildFile ("Mine.xml"), "Mine", "User");
    // The byte C3 opens a two-byte UTF-8 sequence that 28 cannot continue, so the property's name
    // is not valid text.
    put (userData ("props.kelvane"), zlib (node ("props", {}, { node ("user", { { "\xc3\x28", stringValue ("1") } }) })));
    put (userData ("UPB_md_lib.xml"),
         zlib (node ("MD_LIB", {}, { node ("Patch", { { "path", stringValue ("/\xff\xc0/x.xml") } }) })));

    startTwice();

    EXPECT_TRUE (userData ("UPB_md_lib.xml.damaged").existsAsFile());
    EXPECT_TRUE (userData ("props.kelvane.unreadable").existsAsFile());
    EXPECT_TRUE (KV_GzipHandler::getValueTreeFromFile (userData ("props.kelvane")).isValid()) << "written anew";
    const auto rebuilt = KV_GzipHandler::getValueTreeFromFile (userData ("UPB_md_lib.xml"));
    juce::StringArray names;
    for (const auto& node : rebuilt)
        names.add (node["name"].toString());
    // Checks for this name only, as the rebuilt library may list other patches beside it.
    EXPECT_TRUE (names.contains ("Mine")) << names.joinIntoString (",");
}
