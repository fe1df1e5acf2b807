#pragma once

#include "tests/support/UniqueTempFolder.h"

#include <juce_core/juce_core.h>

// A fresh folder under the temporary folder, deleted with everything in it when
// the test ends; tests never touch the user's real folders.
class ScratchFolder
{
public:
    ScratchFolder()
        : folder (createUniqueTempFolder ("morvex-test-"))
    {
    }

    ~ScratchFolder() { folder.deleteRecursively(); }

    ScratchFolder (const ScratchFolder&) = delete;
    ScratchFolder& operator= (const ScratchFolder&) = delete;

    juce::File file (const juce::String& relativePath) const { return folder.getChildFile (relativePath); }
    const juce::File& path() const { return folder; }

    // Every file below the folder, hidden ones included.
    juce::Array<juce::File> allFiles() const
    {
        return folder.findChildFiles (juce::File::findFiles, true, "*", juce::File::FollowSymlinks::no);
    }

private:
    juce::File folder;
};
