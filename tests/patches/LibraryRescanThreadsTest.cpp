/*
 * Checks a rescan that runs on a worker thread while the test thread acts as JUCE's message
 * thread. The worker reads the patches and builds a new library to one side; the live tree changes
 * only when the message thread runs its dispatch loop and takes the result in, and the library
 * file is stored at that moment too. The tests therefore have to pump messages after the worker
 * ends, and each waits for the worker before the manager goes.
 */
#include "patches/KVJuce_UPB_MDL_Manager.h"
#include "patches/KV_GzipHandler.h"
#include "tests/patches/PatchFixtures.h"
#include "tests/patches/ScratchFolder.h"

#include <gtest/gtest.h>

#include <atomic>

namespace ids = Constants::PatchIdentifiers;

namespace
{
// Runs a rescan on its own thread, as the browser's refresh alert does.
class RescanWorker : public juce::Thread, public KV_TaskProgress
{
public:
    RescanWorker (KVJuce_UPB_MDL_Manager& managerToUse, juce::Array<juce::File> foldersToScan, int msPerFile = 0)
        : juce::Thread ("rescan"), manager (managerToUse), folders (std::move (foldersToScan)), delayMs (msPerFile) {}

    // Stops the thread while the members run() uses still exist; the base class destructor would
    // be too late.
    ~RescanWorker() override { stopThread (10000); }

    void run() override { manager.rescanFromPatchFiles (this, folders, files, {}); }

    bool isStopRequested() const override { return threadShouldExit(); }

    void setProgress (double p) override
    {
        // Stored before the sleep, so a polling test sees the value while the worker is held up
        // and can act before the next file.
        progress = p;

        if (delayMs > 0)
            juce::Thread::sleep (delayMs);
    }

    std::atomic<double> progress { 0.0 };

private:
    KVJuce_UPB_MDL_Manager& manager;
    juce::Array<juce::File> folders, files;
    int delayMs;
};

// Notes on which thread the library's tree listeners are called.
struct ThreadCheckingListener : juce::ValueTree::Listener
{
    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override { record(); }
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override { record(); }
    void record() { (juce::MessageManager::existsAndIsCurrentThread() ? onMessageThread : elsewhere)++; }

    int onMessageThread = 0, elsewhere = 0;
};

// Tests the condition first, then lets messages through in slices of 5 ms, since the swap that
// tests wait for can only arrive as a message. Gives false on timeout.
bool pumpUntil (const std::function<bool()>& condition, int timeoutMs = 10000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;

        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }

    return true;
}

class RescanThreads : public ::testing::Test
{
protected:
    RescanThreads()
    {
        for (int i = 0; i < numPatches; ++i)
            PatchFixtures::writePatch (scratch.file ("P/" + juce::String (i) + ".xml"), "Patch " + juce::String (i));

        // An old library that the message thread keeps reading during the rescan.
        manager.libraryTree.appendChild (juce::ValueTree (ids::LibraryNode, { { ids::Name, "Old" } }), nullptr);
        manager.libraryTree.addListener (&threadCheck);
    }

    // threadCheck is destroyed before the manager, being declared after it, so the tree must
    // forget it first.
    ~RescanThreads() override { manager.libraryTree.removeListener (&threadCheck); }

    static constexpr int numPatches = 60;
    ScratchFolder scratch;
    KVJuce_UPB_MDL_Manager manager { nullptr, scratch.file ("lib") };
    ThreadCheckingListener threadCheck;
};
} // namespace

TEST_F (RescanThreads, WorkerBuildsAsideAndTheMessageThreadSwapsIn)
{
    RescanWorker worker (manager, { scratch.file ("P") }, 1);
    worker.startThread();

    // The live library stays whole and readable on the message thread meanwhile.
    while (worker.isThreadRunning())
    {
        ASSERT_EQ (manager.libraryTree.getNumChildren(), 1);
        ASSERT_EQ (manager.libraryTree.getChild (0)[ids::Name].toString(), "Old");
        juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
    }

    ASSERT_TRUE (pumpUntil ([this] { return manager.libraryTree.getNumChildren() == numPatches; }));
    EXPECT_EQ (threadCheck.elsewhere, 0);
    // One removal for the old node and one addition for each of the 60 new ones: 61 calls in all.
    EXPECT_EQ (threadCheck.onMessageThread, 1 + numPatches);
    EXPECT_DOUBLE_EQ (worker.progress.load(), 1.0);
    EXPECT_TRUE (manager.invalidPatchFiles.empty());
    EXPECT_TRUE (KV_GzipHandler::getValueTreeFromFile (scratch.file ("lib")).isEquivalentTo (manager.libraryTree));
}

TEST_F (RescanThreads, StopPartWayStoresWhatWasDoneWithItsProgress)
{
    RescanWorker worker (manager, { scratch.file ("P") }, 2);
    worker.startThread();

    ASSERT_TRUE (pumpUntil ([&] { return worker.progress.load() >= 0.2; }));
    worker.signalThreadShouldExit();
    ASSERT_TRUE (worker.waitForThreadToExit (10000));

    // With 15 files done, progress is 15/60 and gives back 15; rounding keeps a product just below
    // the whole number from being cut to 14.
    const auto looked = (int) std::round (worker.progress.load() * numPatches);
    // Had the worker finished all 60, the test would say nothing about stopping.
    ASSERT_LT (looked, numPatches);
    ASSERT_TRUE (pumpUntil ([&] { return manager.libraryTree.getNumChildren() != 1
                                         || manager.libraryTree.getChild (0)[ids::Name] != "Old"; }));

    EXPECT_EQ (manager.libraryTree.getNumChildren(), looked);
    EXPECT_TRUE (KV_GzipHandler::getValueTreeFromFile (scratch.file ("lib")).isEquivalentTo (manager.libraryTree));
    EXPECT_EQ (threadCheck.elsewhere, 0);
}

TEST (RescanThreadsLifetime, ManagerGoneBeforeTheSwapIsNoHarm)
{
    ScratchFolder scratch;
    PatchFixtures::writePatch (scratch.file ("P/a.xml"), "A");

    {
        KVJuce_UPB_MDL_Manager manager (nullptr, scratch.file ("lib"));
        RescanWorker worker (manager, { scratch.file ("P") });
        worker.startThread();
        // Waiting here dispatches no messages, so the finished result is still queued when worker
        // and then manager are destroyed.
        ASSERT_TRUE (worker.waitForThreadToExit (10000));
    }

    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_FALSE (scratch.file ("lib").exists()) << "nothing adopted, nothing stored";
}
