#pragma once

#include "gui/toolkit/KVJuce_UPB_AlertManager.h"
#include "patches/KV_TaskProgress.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

// A long job on a worker thread behind a modal in-window alert showing a title, a
// status line and optionally a progress bar. A 100 ms poll on the message thread
// copies progress and status into the alert and, once the work has returned or the
// alert was closed from outside, closes the alert and reports through
// threadComplete. A worker is never killed: one that overruns the stop time-out is
// waited for, and reported once it returns.
class KVJuce_AlertWithThread : public juce::Thread, public KV_TaskProgress, private juce::Timer
{
public:
    // The second flag and the second text are accepted for the callers' sake and
    // have no effect: the alert never has a button.
    KVJuce_AlertWithThread (juce::String title, bool hasProgressBar, bool hasCancelButton, int stopTimeoutMs,
                            juce::String text, KVJuce_UPB_AlertManager& manager);
    ~KVJuce_AlertWithThread() override;

    // Starts the work and shows the alert; `priority` on the scale 0 to 10, 5 normal.
    void launchThread (int priority);

    // For the worker: the stop request, the fraction done, the status line.
    bool isStopRequested() const override { return threadShouldExit(); }
    void setProgress (double proportionDone) override { progress = proportionDone; }
    void setStatusText (const juce::String& text);

    // Runs on the message thread once the work has ended; true when it was asked to stop.
    virtual void threadComplete (bool wasInterrupted) {}

    KVJuce_UPB_AlertManager& manager;
    // Written by the worker; the poll copies it into the value the progress bar reads.
    std::atomic<double> progress { 0.0 };
    juce::Component::SafePointer<KVJuce_UPB_Alert> alert;
    const juce::String title;
    juce::String statusText;
    juce::CriticalSection statusLock;
    const int stopTimeoutMs;
    bool wasInterrupted = false;
    const bool hasProgressBar;

protected:
    void timerCallback() override;

private:
    bool alertIsOpen() const;
    void copyStatusToAlert();
    void closeAlert();
    void finishOnceReturned();

    double displayedProgress = 0.0;
    bool awaitingOverrunWorker = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KVJuce_AlertWithThread)
};
