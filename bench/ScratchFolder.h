#pragma once

#include <juce_core/juce_core.h>

// A fresh folder under the temporary directory, removed when it goes. Declared before the
// processor that lives in it, it goes last, after the processor has written its properties
// file there.
struct ScratchFolder
{
    ~ScratchFolder() { path.deleteRecursively(); }

    const juce::File path = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getChildFile ("morvex-bench-" + juce::Uuid().toString());
};
