#include "gui/toolkit/RenameCollectionTask.h"

namespace ThreadTasks
{
RenameCollectionTask::~RenameCollectionTask()
{
    // The work reads this object's members, so it must end before they go.
    signalThreadShouldExit();
    waitForThreadToExit (-1);
}

void RenameCollectionTask::run()
{
    if (work)
        work();
}

void RenameCollectionTask::threadComplete (bool)
{
    if (completion)
        completion();
}
} // namespace ThreadTasks
