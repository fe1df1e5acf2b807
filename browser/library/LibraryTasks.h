#pragma once

#include "gui/toolkit/KVJuce_AlertWithThread.h"

#include <functional>

namespace ThreadTasks
{
// A library job behind a progress alert: `body` runs on the worker thread,
// `completion` on the message thread after the work has ended and after every
// message the work posted there, so a rescan's swapped-in library is what the
// completion reads.
class LibraryTask : public KVJuce_AlertWithThread
{
public:
    using KVJuce_AlertWithThread::KVJuce_AlertWithThread;
    ~LibraryTask() override;

    void run() override;
    void threadComplete (bool wasInterrupted) override;

    std::function<void()> body;
    std::function<void()> completion;

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (LibraryTask)
};

// Rescans the patch folders into the metadata library.
class RefreshPatchesClass : public LibraryTask
{
public:
    using LibraryTask::LibraryTask;
};

// Converts the legacy banks the last rescan found into patch files.
class ScanLegacyPatchesClass : public LibraryTask
{
public:
    using LibraryTask::LibraryTask;
};
} // namespace ThreadTasks
