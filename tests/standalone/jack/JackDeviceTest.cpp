#include "patches/PatchIdentifiers.h"
#include "processor/Paths.h"
#include "processor/PluginProcessor.h"
#include "standalone/PluginStandaloneWindow.h"
#include "tools/snapshot/DisplayErrors.h"
#include "tools/snapshot/ScratchDataFolders.h"

#include <gtest/gtest.h>
#include <jack/jack.h>

#include <atomic>
#include <cmath>
#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
/** A JACK server of the test's own: the dummy driver at 48 kHz and 64 frames, a server name no
    other test process uses (so CTest may run tests side by side), a scratch home, stopped at the end. */
class JackServer
{
public:
    JackServer (const juce::File& home)
        : name ("morvex-test-" + juce::String (getpid()) + "-" + juce::String (juce::Random().nextInt (1 << 30)))
    {
        setenv ("JACK_DEFAULT_SERVER", name.toRawUTF8(), 1);
        setenv ("JACK_NO_AUDIO_RESERVATION", "1", 1);

        std::vector<std::string> env { "HOME=" + home.getFullPathName().toStdString(),
                                       "JACK_DEFAULT_SERVER=" + name.toStdString(), "JACK_NO_AUDIO_RESERVATION=1" };
        if (const char* path = std::getenv ("PATH"))
            env.push_back (std::string ("PATH=") + path);
        std::vector<char*> envp;
        for (auto& e : env)
            envp.push_back (e.data());
        envp.push_back (nullptr);

        const auto log = home.getChildFile ("jackd.log").getFullPathName().toStdString();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_addopen (&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2 (&actions, 1, 2);

        std::string serverName = name.toStdString();
        std::vector<std::string> args { "jackd", "-n", serverName, "-R", "-P", "70", "-T", "-d", "dummy", "-r", "48000", "-p", "64" };
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back (a.data());
        argv.push_back (nullptr);
        if (posix_spawnp (&pid, "jackd", &actions, nullptr, argv.data(), envp.data()) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy (&actions);
        logFile = juce::File (log);
    }

    ~JackServer()
    {
        if (keeper != nullptr)
            jack_client_close (keeper);
        if (pid > 0)
        {
            kill (pid, SIGTERM);
            for (int i = 0; i < 100 && waitpid (pid, nullptr, WNOHANG) == 0; ++i)
                juce::Thread::sleep (20);
            if (kill (pid, 0) == 0)
            {
                kill (pid, SIGKILL);
                waitpid (pid, nullptr, 0);
            }
        }
        unsetenv ("JACK_DEFAULT_SERVER");
    }

    /** Whether the server runs and takes clients, waiting a few seconds for it. */
    bool waitUntilRunning()
    {
        for (int i = 0; pid > 0 && i < 100; ++i)
        {
            if (waitpid (pid, nullptr, WNOHANG) == pid)
            {
                pid = -1;
                return false;
            }
            jack_status_t status {};
            keeper = jack_client_open ("keeper", JackNoStartServer, &status);
            if (keeper != nullptr)
                return true;
            juce::Thread::sleep (50);
        }
        return false;
    }

    juce::String log() const { return logFile.loadFileAsString(); }

    /** How often the dummy driver itself woke too late for its period, as jackd logs it: on a busy
        machine the server's own clock slips, and every client of that period misses it. */
    int lateDriverWakeUps() const
    {
        int count = 0;
        for (const auto& line : juce::StringArray::fromLines (log()))
            count += line.contains ("JackTimedDriver::Process XRun") ? 1 : 0;
        return count;
    }

    const juce::String name;

private:
    pid_t pid = -1;
    juce::File logFile;
    // The server runs as long as one client is open: this one, until the test ends or its process dies.
    jack_client_t* keeper = nullptr;
};

/** A small JACK client that reads the program's two output ports: the peak, any NaN, and every
    xrun the server reports, from the moment it is reset. */
class OutputTap
{
public:
    OutputTap()
    {
        jack_status_t status {};
        client = jack_client_open ("tap", JackNoStartServer, &status);
        if (client == nullptr)
            return;
        for (int i = 0; i < 2; ++i)
            inputs[i] = jack_port_register (client, ("in_" + std::to_string (i + 1)).c_str(), JACK_DEFAULT_AUDIO_TYPE,
                                            JackPortIsInput, 0);
        jack_set_process_callback (client, process, this);
        jack_set_xrun_callback (client, xrun, this);
        jack_activate (client);
    }

    ~OutputTap()
    {
        if (client != nullptr)
        {
            jack_deactivate (client);
            jack_client_close (client);
        }
    }

    bool connect (const juce::String& programClient)
    {
        bool connected = client != nullptr;
        for (int i = 0; i < 2 && connected; ++i)
            connected = jack_connect (client, (programClient + ":out_" + juce::String (i + 1)).toRawUTF8(),
                                      jack_port_name (inputs[i])) == 0;
        return connected;
    }

    void reset()
    {
        peak.store (0.0f);
        nans.store (0);
        xruns.store (0);
        frames.store (0);
    }

    std::atomic<float> peak { 0.0f };
    std::atomic<int> nans { 0 }, xruns { 0 };
    std::atomic<juce::int64> frames { 0 };
    // Where the first xruns fell, in frames read since the reset.
    std::atomic<juce::int64> xrunFrames[8] {};

    juce::String xrunTimes() const
    {
        juce::StringArray times;
        for (int i = 0; i < std::min (xruns.load(), (int) std::size (xrunFrames)); ++i)
            times.add (juce::String ((double) xrunFrames[i].load() / 48000.0, 2) + " s");
        return times.joinIntoString (", ");
    }

private:
    static int process (jack_nframes_t numFrames, void* self)
    {
        auto& tap = *static_cast<OutputTap*> (self);
        float blockPeak = tap.peak.load();
        for (auto* port : tap.inputs)
        {
            const auto* samples = static_cast<const float*> (jack_port_get_buffer (port, numFrames));
            for (jack_nframes_t i = 0; i < numFrames; ++i)
            {
                if (std::isnan (samples[i]))
                    tap.nans.fetch_add (1);
                else
                    blockPeak = std::max (blockPeak, std::abs (samples[i]));
            }
        }
        tap.peak.store (blockPeak);
        tap.frames.fetch_add (numFrames);
        return 0;
    }

    static int xrun (void* self)
    {
        auto& tap = *static_cast<OutputTap*> (self);
        const auto index = tap.xruns.fetch_add (1);
        if (index < (int) std::size (tap.xrunFrames))
            tap.xrunFrames[index].store (tap.frames.load());
        return 0;
    }

    jack_client_t* client = nullptr;
    jack_port_t* inputs[2] {};
};

/** A callback of the device host after the program's, while it lives: counts the cycles of the
    program's audio thread, and every time that thread gave up its processor more than once from one
    cycle to the next. Once is the wait for the server's next cycle; any more is a lock, a file or a
    sleep the program waited on. Counted by the kernel, not timed, so a busy machine cannot fake it. */
class WaitCounter : public juce::AudioIODeviceCallback
{
public:
    explicit WaitCounter (juce::AudioDeviceManager& host) : devices (host) { devices.addAudioCallback (this); }
    ~WaitCounter() override { devices.removeAudioCallback (this); }

    void audioDeviceIOCallbackWithContext (const float* const*, int, float* const* outputs, int numOutputs, int numSamples,
                                           const juce::AudioIODeviceCallbackContext&) override
    {
        rusage usage {};
        getrusage (RUSAGE_THREAD, &usage);
        if (lastSwitches >= 0 && usage.ru_nvcsw - lastSwitches > 1)
            extraWaits.fetch_add (usage.ru_nvcsw - lastSwitches - 1);
        lastSwitches = usage.ru_nvcsw;
        cycles.fetch_add (1);
        for (int i = 0; i < numOutputs; ++i)
            std::fill (outputs[i], outputs[i] + numSamples, 0.0f);
    }
    void audioDeviceAboutToStart (juce::AudioIODevice*) override { lastSwitches = -1; }
    void audioDeviceStopped() override {}

    std::atomic<long> cycles { 0 }, extraWaits { 0 };

private:
    juce::AudioDeviceManager& devices;
    long lastSwitches = -1;
};

// Runs the message loop; answers the highest share of the device period that the program's
// audio callback took meanwhile, as the device manager measures it.
double pumpFor (int milliseconds, juce::AudioDeviceManager* devices = nullptr)
{
    double highest = 0.0;
    for (int elapsed = 0; elapsed < milliseconds; elapsed += 50)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        if (devices != nullptr)
            highest = std::max (highest, devices->getCpuUsage());
    }
    return highest;
}
} // namespace

// The program's own window and device host on a JACK server: a held note through the on-screen
// keyboard's state for ten seconds with the editor open and a patch change half-way.
TEST (JackDevice, TheProgramPlaysThroughJackWithTheEditorOpenAndAPatchChange)
{
    if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        GTEST_SKIP() << "no display to open the editor on";
    ScratchDataFolders scratch ("morvex-jack-", juce::File (MORVEX_BUILT_ARCHIVE));
    const auto factory = juce::File (Paths::getPathToPresetsFolder());
    ASSERT_TRUE (factory.createDirectory());
    for (const auto* patch : { "Morvex 3 Persuader.xml", "Duo Brass.xml" })
        ASSERT_TRUE (juce::File (MORVEX_FACTORY_PATCH_DIR).getChildFile (patch).copyFileTo (factory.getChildFile (patch)));

    const auto home = scratch.folder.getChildFile ("home");
    ASSERT_TRUE (home.createDirectory());
    JackServer server (home);
    if (! server.waitUntilRunning())
        GTEST_SKIP() << "jackd could not start here (dummy driver, 48 kHz, 64 frames): " << server.log();

    tolerateDisplayErrors();
    juce::PropertiesFile settings (scratch.folder.getChildFile ("Morvex3.settings"), juce::PropertiesFile::Options());
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Standalone;
    auto window = std::make_unique<juce::PluginStandaloneWindow> ("Morvex3", juce::Colours::black, &settings);
    window->setVisible (true);

    auto& devices = window->getPluginHolder()->deviceManager;
    juce::StringArray types;
    for (auto* type : devices.getAvailableDeviceTypes())
        types.add (type->getTypeName());
    EXPECT_TRUE (types.contains ("ALSA")) << types.joinIntoString (", ");
    ASSERT_TRUE (types.contains ("JACK")) << types.joinIntoString (", ");

    devices.setCurrentAudioDeviceType ("JACK", true);
    auto* device = devices.getCurrentAudioDevice();
    ASSERT_NE (device, nullptr) << "the JACK device did not open";
    EXPECT_EQ (device->getCurrentSampleRate(), 48000.0);
    EXPECT_EQ (device->getCurrentBufferSizeSamples(), 64);

    OutputTap tap;
    WaitCounter waits (devices);
    ASSERT_TRUE (tap.connect ("Morvex3")) << "the program's output ports are not on the server";

    auto& processor = dynamic_cast<Morvex3AudioProcessor&> (*window->getPluginHolder()->processor);
    ASSERT_NE (processor.getActiveEditor(), nullptr);
    // The editor's first paints extract its images; the hold starts once it has settled.
    pumpFor (3000);
    tap.reset();
    const auto lateBefore = server.lateDriverWakeUps();
    const auto cyclesBefore = waits.cycles.load();
    const auto extraWaitsBefore = waits.extraWaits.load();

    processor.getKeyboardState().noteOn (1, 57, 0.8f);
    auto load = pumpFor (5000, &devices);
    processor.getPatchManager()->mdlManager.selectPatch ("Duo Brass", true);
    EXPECT_EQ (processor.getPatchManager()->currentPatchMetadata[Constants::PatchIdentifiers::Name].toString(), "Duo Brass");
    load = std::max (load, pumpFor (5000, &devices));
    processor.getKeyboardState().noteOff (1, 57, 0.0f);
    const auto cycles = waits.cycles.load() - cyclesBefore;
    const auto extraWaits = waits.extraWaits.load() - extraWaitsBefore;

    std::printf ("JACK: %.0f Hz, %d frames, %lld frames read, peak %.3f, %d NaN, highest callback load %.0f %%\n",
                 device->getCurrentSampleRate(), device->getCurrentBufferSizeSamples(), (long long) tap.frames.load(),
                 tap.peak.load(), tap.nans.load(), 100.0 * load);
    EXPECT_GT (tap.frames.load(), 48000 * 9) << "the server stalled";
    EXPECT_GT (tap.peak.load(), 0.01f) << "silent";
    EXPECT_EQ (tap.nans.load(), 0);
    // The audio thread waits for the server's next cycle and nothing else: no lock the message
    // thread holds (the editor's timers, the patch change), no file, no sleep.
    std::printf ("JACK: %ld cycles of the program's audio thread, %ld waits besides the server's\n", cycles, extraWaits);
    EXPECT_GT (cycles, 7000);
    EXPECT_EQ (extraWaits, 0) << "the audio thread waited on something besides the server";
    // Xruns are a figure, not a verdict: on a shared machine the dummy driver's own clock slips and a
    // woken client (the tap as often as the program) waits for a processor, whatever the program does;
    // what the program answers for is the count of waits above.
    std::printf ("JACK xruns during the hold: %d (at %s; the patch change at 5 s), the server's driver late %d times\n",
                 tap.xruns.load(), tap.xrunTimes().toRawUTF8(), server.lateDriverWakeUps() - lateBefore);
    // Leaving the scope removes the counter and the tap before the window and its device host go.
}
