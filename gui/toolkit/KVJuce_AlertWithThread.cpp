/*
 * Runs a job on its own thread while a message-thread timer looks after the alert. launchThread
 * starts worker, timer and alert; each tick then refreshes the alert or, when the worker has
 * returned or the alert has gone, winds everything up and calls threadComplete. The worker shares
 * only the atomic progress, the locked status text and the exit flag with the message thread.
 */
#include "gui/toolkit/KVJuce_AlertWithThread.h"

namespace
{
constexpr int pollIntervalMs = 100;

juce::Thread::Priority priorityFromScale (int priority)
{
    // Maps 0 to 10 onto the framework's -2 to 2: 5 gives 0, 7 gives 0.8 and so 1, and 10 gives 2.
    return static_cast<juce::Thread::Priority> (juce::jlimit (-2, 2, juce::roundToInt ((priority - 5) / 2.5)));
}
} // namespace

KVJuce_AlertWithThread::KVJuce_AlertWithThread (juce::String alertTitle, bool withProgressBar, bool, int timeoutMs,
                                                juce::String, KVJuce_UPB_AlertManager& alertManager)
    : juce::Thread ("KVJuce_AlertWithThread"),
      manager (alertManager),
      title (std::move (alertTitle)),
      stopTimeoutMs (timeoutMs),
      hasProgressBar (withProgressBar)
{
}

KVJuce_AlertWithThread::~KVJuce_AlertWithThread()
{
    stopTimer();
    // Killing the worker could leave a file half written or a lock held; it is
    // asked to exit and waited for, however long it takes.
    signalThreadShouldExit();
    waitForThreadToExit (-1);
    closeAlert();
}

void KVJuce_AlertWithThread::setStatusText (const juce::String& text)
{
    const juce::ScopedLock lock (statusLock);
    statusText = text;
}

void KVJuce_AlertWithThread::launchThread (int priority)
{
    awaitingOverrunWorker = false;
    displayedProgress = progress;
    startThread (priorityFromScale (priority));
    startTimer (pollIntervalMs);

    manager.createAndShowAlert ([] (int) {}, title, {}, {}, {}, {}, true, false);
    // Read straight after creation, while the new alert is the last in the list.
    alert = manager.alerts.back().get();

    if (hasProgressBar)
    {
        alert->hasProgressBar = true;
        // The bar keeps a reference to this plain double, so only the message thread may write it.
        alert->progressComponent = std::make_unique<juce::ProgressBar> (displayedProgress);
        alert->addAndMakeVisible (*alert->progressComponent);
        alert->resized();
    }

    copyStatusToAlert();
}

bool KVJuce_AlertWithThread::alertIsOpen() const
{
    // Until its deferred showing the alert is open though not yet modal.
    return alert != nullptr && (alert->isCurrentlyModal (false) || alert->isUpdatePending());
}

void KVJuce_AlertWithThread::copyStatusToAlert()
{
    const juce::ScopedLock lock (statusLock);

    if (alert != nullptr && alert->message != statusText)
    {
        alert->message = statusText;
        alert->repaint();
    }
}

void KVJuce_AlertWithThread::timerCallback()
{
    if (awaitingOverrunWorker)
    {
        finishOnceReturned();
        return;
    }

    // Sampled once: a worker still running at this point means the alert was closed first, which
    // is what wasInterrupted reports.
    const auto workerWasRunning = isThreadRunning();
    displayedProgress = progress;

    if (workerWasRunning && alertIsOpen())
    {
        copyStatusToAlert();
        return;
    }

    stopTimer();
    signalThreadShouldExit();
    // Blocks the message thread for up to the time-out.
    waitForThreadToExit (stopTimeoutMs);
    closeAlert();
    wasInterrupted = workerWasRunning;

    if (isThreadRunning())
    {
        // The work overran the time-out: keep polling until it returns.
        awaitingOverrunWorker = true;
        startTimer (pollIntervalMs);
        return;
    }

    threadComplete (wasInterrupted);
}

void KVJuce_AlertWithThread::finishOnceReturned()
{
    if (isThreadRunning())
        return;

    stopTimer();
    awaitingOverrunWorker = false;
    threadComplete (wasInterrupted);
}

void KVJuce_AlertWithThread::closeAlert()
{
    if (auto* open = alert.getComponent())
    {
        // Cleared first, so that anything dismiss sets off finds no open alert here.
        alert = nullptr;
        open->dismiss();
    }
}
