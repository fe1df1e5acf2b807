/*
 * Exercises an alert that runs work on its own thread while the message thread shows progress and
 * status, passes on a cancel and reports the end. A test launches a task on the stage's alert
 * manager, pumps the message loop until the alert or its bar shows, then lets the work finish or
 * cancels the modal components. Cancelling only requests a stop: the work has to poll
 * isStopRequested and return by itself, and the completion is reported after that. Flags and
 * counters that both threads use during a run are atomic.
 */
#include "gui/toolkit/KVJuce_AlertWithThread.h"
#include "gui/toolkit/KVJuce_UPB_LookAndFeel.h"
#include "gui/toolkit/RenameCollectionTask.h"
#include "patches/KVJuce_UPB_MDL_Manager.h"
#include "tests/gui/harness/DesktopWindow.h"
#include "tests/gui/harness/Pump.h"
#include "tests/gui/toolkit/BrowserLookRig.h"
#include "tests/patches/PatchFixtures.h"
#include "tests/patches/ScratchFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <limits>

using namespace BrowserLookRig;

namespace
{
// A worker whose behaviour each test chooses, recording what the message thread saw.
class ScriptedTask : public KVJuce_AlertWithThread
{
public:
    ScriptedTask (KVJuce_UPB_AlertManager& manager, bool withBar, int timeoutMs, std::function<void (ScriptedTask&)> script)
        : KVJuce_AlertWithThread ("WORKING...", withBar, false, timeoutMs, {}, manager), work (std::move (script))
    {
    }

    // Stops the thread here and not in the base, because run() uses members of this class that are
    // gone by the time a base destructor runs. The wait has no limit, so a script must return once
    // asked to stop, also when a failed ASSERT leaves the test early.
    ~ScriptedTask() override
    {
        signalThreadShouldExit();
        waitForThreadToExit (-1);
    }

    void run() override
    {
        work (*this);
        // Set after the script has returned, so threadComplete can tell whether the report came
        // after the end of the work.
        returned = true;
    }

    // Copies the state at the moment of the report, for the test to check later. The vector keeps
    // every call, so a second report would show up as a second entry.
    void threadComplete (bool interrupted) override
    {
        completions.push_back (interrupted);
        onMessageThread = juce::MessageManager::existsAndIsCurrentThread();
        workHadReturned = returned.load();
    }

    std::function<void (ScriptedTask&)> work;
    // Written on the worker and read on the message thread, hence atomic. The plain members below
    // are set in threadComplete.
    std::atomic<bool> returned { false }, sawStopRequest { false };
    std::vector<bool> completions;
    bool onMessageThread = false, workHadReturned = false;
};

// Runs until asked to stop, sleeping a little per step.
void workUntilStopped (ScriptedTask& task)
{
    for (int step = 0; ! task.isStopRequested(); ++step)
    {
        // Step 250 reports 0.25; from step 1000 on the value is held at 1.0, however long the stop
        // takes to come.
        task.setProgress (std::min (1.0, step / 1000.0));
        juce::Thread::sleep (1);
    }
    // Reached only through a stop request, so the flag proves that the worker saw it.
    task.sawStopRequest = true;
}

class WorkerAlertThreads : public ::testing::Test, protected AlertStage
{
protected:
    static bool alertIsShownModal (KVJuce_AlertWithThread& task)
    {
        // The pointer is tested first because the task has no alert once it has closed.
        return task.alert != nullptr && task.alert->isShowing() && task.alert->isCurrentlyModal();
    }

    // Dismisses the alert without clicking a button. JUCE delivers the result through the message
    // loop, so callers have to pump before they see an effect.
    static void cancelModalComponents() { juce::ModalComponentManager::getInstance()->cancelAllModalComponents(); }
};

TEST_F (WorkerAlertThreads, WorkThatReturnsAtOnceIsShownThenClosedByTheFirstPoll)
{
    // Hidden at the start, so the last check shows that closing the alert leaves the host hidden
    // again.
    host.setVisible (false);
    ScriptedTask task (host.manager, true, 1000, [] (ScriptedTask&) {});
    task.launchThread (5);

    ASSERT_EQ (host.manager.alerts.size(), 1u);
    // Can be read straight after the launch: the message loop has not run yet, so no poll can have
    // closed the alert, even if the work is already done.
    EXPECT_EQ (task.alert->title, "WORKING...");
    // Also ends on a completion, so an alert that closed unseen fails the next check at once and
    // does not use up the wait.
    EXPECT_TRUE (Pump::until ([&] { return alertIsShownModal (task) || ! task.completions.empty(); }));
    EXPECT_TRUE (task.completions.empty()) << "completed before the alert was shown";

    ASSERT_TRUE (Pump::until ([&] { return ! task.completions.empty(); }));
    EXPECT_EQ (task.completions, std::vector<bool> { false });
    EXPECT_TRUE (task.onMessageThread);
    EXPECT_TRUE (host.manager.alerts.empty());
    EXPECT_FALSE (host.isVisible());
}

TEST_F (WorkerAlertThreads, CancellingTheModalAlertsAsksTheWorkerToStop)
{
    ScriptedTask task (host.manager, true, 3000, workUntilStopped);
    task.launchThread (5);
    ASSERT_TRUE (Pump::until ([&] { return alertIsShownModal (task); }));
    // Without a cancel the worker must keep running, which shows that the later stop comes from
    // the cancel and not from the launch.
    Pump::forMilliseconds (250);
    EXPECT_TRUE (task.isThreadRunning());

    cancelModalComponents();
    ASSERT_TRUE (Pump::until ([&] { return ! task.completions.empty(); }));
    EXPECT_EQ (task.completions, std::vector<bool> { true });
    EXPECT_TRUE (task.sawStopRequest);
    EXPECT_TRUE (task.workHadReturned);
    EXPECT_TRUE (host.manager.alerts.empty());
}

TEST_F (WorkerAlertThreads, AWorkerThatOverrunsTheTimeOutFinishesWholeAndIsReportedOnce)
{
    // The time-out of 20 ms is far shorter than the 400 ms the script still needs after the stop
    // request. That leaves a gap of about 380 ms in which the alert is closed and the work still
    // runs.
    ScriptedTask task (host.manager, true, 20, [] (ScriptedTask& t) {
        workUntilStopped (t);
        juce::Thread::sleep (400); // finishing a file the stop request caught mid-way
    });
    task.launchThread (5);
    ASSERT_TRUE (Pump::until ([&] { return alertIsShownModal (task); }));

    cancelModalComponents();
    // The alert closes after the time-out while the work still runs; no report yet.
    ASSERT_TRUE (Pump::until ([&] { return host.manager.alerts.empty(); }));
    EXPECT_TRUE (task.isThreadRunning());
    EXPECT_TRUE (task.completions.empty());

    ASSERT_TRUE (Pump::until ([&] { return ! task.completions.empty(); }));
    EXPECT_TRUE (task.workHadReturned);
    // Keeps the loop running after the report so that a repeated one would be caught.
    Pump::forMilliseconds (300);
    EXPECT_EQ (task.completions, std::vector<bool> { true });
}

TEST_F (WorkerAlertThreads, TheStatusLineShowsAtLaunchAndFollowsTheWorker)
{
    // Declared before the task, so they outlive its thread, which reads them until the task's
    // destructor has joined it. Both loops also end on a stop request, or that join could wait
    // forever after a failed check.
    std::atomic<bool> started { false }, release { false };
    ScriptedTask task (host.manager, true, 1000, [&] (ScriptedTask& t) {
        // The worker's own status waits until the launch status has been seen.
        while (! started && ! t.isStopRequested())
            juce::Thread::sleep (1);
        t.setStatusText ("Patch 2 of 9");
        while (! release && ! t.isStopRequested())
            juce::Thread::sleep (1);
    });
    task.setStatusText ("Starting");
    task.launchThread (5);
    // The worker is held until started is set, so nothing can have replaced the launch text yet.
    EXPECT_EQ (task.alert->message, "Starting");
    started = true;

    EXPECT_TRUE (Pump::until ([&] { return task.alert != nullptr && task.alert->message == "Patch 2 of 9"; }));
    release = true;
    EXPECT_TRUE (Pump::until ([&] { return ! task.completions.empty(); }));
}

TEST_F (WorkerAlertThreads, WithoutABarOnlyTitleAndStatusShow)
{
    std::atomic<bool> release { false };
    ScriptedTask task (host.manager, false, 1000, [&] (ScriptedTask& t) {
        while (! release && ! t.isStopRequested())
            juce::Thread::sleep (1);
    });
    task.setStatusText ("Looking for old patches");
    task.launchThread (5);
    ASSERT_TRUE (Pump::until ([&] { return alertIsShownModal (task); }));

    EXPECT_EQ (task.alert->progressComponent, nullptr);
    // The title and the message are the alert's own fields and not child components, so no child
    // may be visible here.
    for (auto* child : task.alert->getChildren())
        EXPECT_FALSE (child->isVisible()) << child->getName();
    EXPECT_EQ (task.alert->title, "WORKING...");
    EXPECT_EQ (task.alert->message, "Looking for old patches");
    release = true;
    EXPECT_TRUE (Pump::until ([&] { return ! task.completions.empty(); }));
}

// The library's own rescan reporting through the alert, a little slowed per file.
class RescanTask : public KVJuce_AlertWithThread
{
public:
    RescanTask (KVJuce_UPB_AlertManager& manager, KVJuce_UPB_MDL_Manager& libraryToScan, juce::File folderToScan)
        : KVJuce_AlertWithThread ("REFRESHING...", true, false, 3000, {}, manager), library (libraryToScan),
          folder (std::move (folderToScan))
    {
    }

    // Joins the thread while folder and files still exist, since the scan uses both. The library
    // is only referenced, so it has to outlive the task.
    ~RescanTask() override
    {
        signalThreadShouldExit();
        waitForThreadToExit (-1);
    }

    void run() override { library.rescanFromPatchFiles (this, { folder }, files, {}); }

    // Called from the scan on the worker thread. The base call comes first so that the bar gets
    // the value before the pause; at one report per file, 150 patches take at least 1.5 seconds.
    void setProgress (double proportionDone) override
    {
        KVJuce_AlertWithThread::setProgress (proportionDone);
        // Slow enough that the stop lands mid-scan even where a sanitizer or a busy machine
        // delays the bar's timer by a few ticks.
        juce::Thread::sleep (10);
    }

    void threadComplete (bool interrupted) override { completions.push_back (interrupted); }

    // What the bar itself reports to assistive technology: the value it draws.
    double barValue() const
    {
        // Gives -1 when there is no alert or no bar. That is below any real progress, so waits for
        // a higher value simply go on.
        auto* bar = alert != nullptr ? alert->progressComponent.get() : nullptr;
        return bar != nullptr ? bar->getAccessibilityHandler()->getValueInterface()->getCurrentValue() : -1.0;
    }

    KVJuce_UPB_MDL_Manager& library;
    juce::File folder;
    juce::Array<juce::File> files;
    std::vector<bool> completions;
};

TEST_F (WorkerAlertThreads, ALibraryRescanMovesTheBarAndStopsOnRequest)
{
    constexpr int numPatches = 150;
    ScratchFolder scratch;
    for (int i = 0; i < numPatches; ++i)
        PatchFixtures::writePatch (scratch.file ("P/" + juce::String (i) + ".xml"), "Patch " + juce::String (i));
    KVJuce_UPB_MDL_Manager library { nullptr, scratch.file ("lib") };

    RescanTask task (host.manager, library, scratch.file ("P"));
    task.launchThread (5);
    ASSERT_TRUE (Pump::until ([&] { return task.barValue() > 0.05; }, 5000));
    // One reading above 0.05 could be a single jump, so a second and higher one is needed to show
    // that the bar keeps moving.
    const auto shown = task.barValue();
    ASSERT_TRUE (Pump::until ([&] { return task.barValue() > shown; }, 5000));
    // The scan must still be unfinished here, or the cancel below would have nothing to stop.
    EXPECT_LT (task.barValue(), 1.0);

    cancelModalComponents();
    ASSERT_TRUE (Pump::until ([&] { return ! task.completions.empty(); }, 5000));
    EXPECT_EQ (task.completions, std::vector<bool> { true });
    EXPECT_LT (task.progress.load(), 1.0);
    // Waited for separately, as the library's tree may be filled only after the completion has
    // been reported.
    ASSERT_TRUE (Pump::until ([&] { return library.libraryTree.getNumChildren() > 0; }));
    // A stopped scan keeps the patches it had read: more than none, fewer than all 150.
    EXPECT_LT (library.libraryTree.getNumChildren(), numPatches);
}

TEST_F (WorkerAlertThreads, TheRenameCompletionRunsWhetherTheWorkFinishedOrWasStopped)
{
    std::atomic<int> renamed { 0 };
    // The work that is to be stopped runs until it is, so a slow host cannot let it finish first.
    std::atomic<int> steps { 0 };
    ThreadTasks::RenameCollectionTask task ("RENAMING...", true, false, 3000, {}, host.manager);
    // Runs once per launch of the same task, so it starts each time with a new library copy and
    // does not build on the previous run's.
    task.work = [&] {
        task.libraryCopy = juce::ValueTree ("library");
        for (int i = 0; i < steps && ! task.isStopRequested(); ++i)
        {
            ++renamed;
            // The cast avoids integer division, which would give 0 until the last step; with 200
            // steps the first report is 0.005.
            task.setProgress ((i + 1) / (double) steps);
            juce::Thread::sleep (2);
        }
    };
    int completions = 0;
    task.completion = [&] { ++completions; };

    for (const bool stopEarly : { false, true })
    {
        renamed = 0;
        // 200 steps of at least 2 ms last 400 ms or more, long enough for the alert to be seen
        // before the work ends. Both counters are set before the launch because the worker reads
        // them.
        steps = stopEarly ? std::numeric_limits<int>::max() : 200;
        task.launchThread (5);
        ASSERT_TRUE (Pump::until ([&] { return alertIsShownModal (task); }));
        if (stopEarly)
        {
            Pump::forMilliseconds (150);
            cancelModalComponents();
        }

        // The count is not reset between the rounds, so it must be 1 after the finished run and 2
        // after the stopped one.
        ASSERT_TRUE (Pump::until ([&] { return completions == (stopEarly ? 2 : 1); }, 5000)) << stopEarly;
        EXPECT_EQ (task.wasInterrupted, stopEarly);
        // A full run ends with renamed equal to steps, 200 each; a stopped one has done only a
        // small part of its steps.
        EXPECT_EQ (renamed < steps, stopEarly);
        EXPECT_TRUE (task.libraryCopy.isValid());
        EXPECT_TRUE (host.manager.alerts.empty());
    }
}
} // namespace
