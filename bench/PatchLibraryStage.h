#pragma once

#include "bench/ScratchFolder.h"
#include "gui/toolkit/KVJuce_UPB_AlertManager.h"
#include "processor/Paths.h"
#include "processor/PluginProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The stage the browser benchmarks share: a processor over scratch folders, an alert host for
// the browser's pages, and the filling of the processor's library with synthetic patches.
class PatchLibraryStage
{
public:
    // Replaces the library with `count` nodes made by makeNode (index, random) from one seeded
    // sequence, so every run measures the same library.
    template <typename MakeNode>
    void fillLibrary (int count, juce::int64 seed, MakeNode makeNode)
    {
        auto& library = manager.mdlManager.libraryTree;
        library.removeAllChildren (nullptr);
        juce::Random random (seed);
        for (int i = 0; i < count; ++i)
            library.appendChild (makeNode (i, random), nullptr);
    }

    ScratchFolder scratch;
    const juce::File& folder = scratch.path;
    Paths::ScopedRoots roots { { folder.getChildFile ("user"), folder.getChildFile ("machine") } };
    Morvex3AudioProcessor processor;
    KVJuce_UniversalPatchManager& manager = *processor.getPatchManager();
    juce::Component alertHost;
    KVJuce_UPB_AlertManager alerts { &alertHost };
};
