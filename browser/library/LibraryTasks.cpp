#include "browser/library/LibraryTasks.h"

namespace ThreadTasks
{
LibraryTask::~LibraryTask()
{
    // The body reads members of the page that owns this task, so it must end first.
    signalThreadShouldExit();
    waitForThreadToExit (-1);
}

void LibraryTask::run()
{
    if (body)
        body();
}

void LibraryTask::threadComplete (bool)
{
    // A rescan on the worker hands its library to the message thread through a
    // posted message, which the poll may overtake; posting the completion after
    // the worker ended puts it behind that message.
    juce::MessageManager::callAsync ([task = juce::WeakReference<LibraryTask> (this)] {
        if (task != nullptr && task->completion)
            task->completion();
    });
}
} // namespace ThreadTasks
