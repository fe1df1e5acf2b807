/*
 * Compares two folder lists by full path.
 */
#include "browser/library/PatchFolderChange.h"

bool PatchFolderChange::needsRescan (const juce::Array<juce::File>& snapshot, const juce::Array<juce::File>& present)
{
    // Equal sizes also keep the index below valid in both lists.
    if (snapshot.size() != present.size())
        return true;

    for (int i = 0; i < snapshot.size(); ++i)
        if (! snapshot.getReference (i).getFullPathName().equalsIgnoreCase (present.getReference (i).getFullPathName()))
            return true;

    return false;
}
