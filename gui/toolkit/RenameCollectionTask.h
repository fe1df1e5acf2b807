#pragma once

#include "gui/toolkit/KVJuce_AlertWithThread.h"

#include <juce_data_structures/juce_data_structures.h>

#include <functional>

namespace ThreadTasks
{
// Renames a collection behind a progress alert: `work` runs on the worker thread,
// `completion` on the message thread once the work has ended, whether it finished
// or was asked to stop. The patch writers replace each file through a temporary
// file, so a stopped rename leaves every patch file whole, renamed or not.
class RenameCollectionTask : public KVJuce_AlertWithThread
{
public:
    using KVJuce_AlertWithThread::KVJuce_AlertWithThread;
    ~RenameCollectionTask() override;

    void run() override;
    void threadComplete (bool wasInterrupted) override;

    std::function<void()> work;
    std::function<void()> completion;
    juce::String newName, oldName;
    juce::ValueTree libraryCopy;
};
} // namespace ThreadTasks
