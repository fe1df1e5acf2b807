// Costs of the browser's patch list over a large library: filling and sorting it for each
// sort order (at most 50 ms), and one scroll step with the visible rows and their row
// components repainted (at most 16 ms a frame).
#include "bench/PatchLibraryStage.h"
#include "browser/library/KVJuce_UPB_PatchList.h"
#include "gui/toolkit/KVJuce_UPB_LookAndFeel.h"
#include "patches/PatchIdentifiers.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
namespace ids = Constants::PatchIdentifiers;
constexpr int patchCount = 10000;

// A processor over scratch folders, whose library holds 10,000 patches; every hundredth
// name repeats an earlier one, a tenth are favourites, a twentieth carry an alpha rank.
class LargeLibrary : public PatchLibraryStage
{
public:
    LargeLibrary()
    {
        fillLibrary (patchCount, 7, [this] (int i, juce::Random& random) {
            const int number = i % 100 == 99 ? random.nextInt (i) : i;
            juce::ValueTree node ("Patch");
            node.setProperty ("name", "Patch " + juce::String (number) + (number % 3 == 0 ? " Pad" : " Lead"), nullptr);
            node.setProperty ("path", folder.getChildFile ("p" + juce::String (i) + ".xml").getFullPathName(), nullptr);
            node.setProperty ("favourite", i % 10 == 0 ? 1 : 0, nullptr);
            if (i % 20 == 0)
                node.setProperty ("alpha", random.nextInt (50), nullptr);
            return node;
        });
    }

    void fill (KVJuce_UPB_PatchList& list, int sortChoice)
    {
        list.listTree.removeAllChildren (nullptr);
        list.triggerAsyncUpdate();
        for (const auto& node : manager.mdlManager.libraryTree)
            list.setPatchData (node[ids::Name], node[ids::Path], node[ids::Favourite], node.getProperty (ids::Alpha, -1));
        list.sortPatchData (sortChoice);
    }

    std::shared_ptr<juce::ValueTree> guiProperties = std::make_shared<juce::ValueTree> ("GUIProperties");
};

// Argument: the sort choice, 1 A to Z, 2 Z to A, 3 favourites, 4 alpha patches; 0 keeps the
// library order and so measures the filling alone.
void BM_FillAndSortPatchList (benchmark::State& state)
{
    LargeLibrary library;
    KVJuce_UPB_PatchList list ("Patch_VT", library.guiProperties, "patchLBState", library.manager,
                               &library.manager.mdlManager, library.alerts);
    for (auto _ : state)
        library.fill (list, (int) state.range (0));
    benchmark::DoNotOptimize (list.listTree.getNumChildren());
    state.counters["rows"] = list.listTree.getNumChildren();
}

// One step of the scroll wheel: the view moves a row and the list paints what it shows.
void BM_PatchListScrollStep (benchmark::State& state)
{
    LargeLibrary library;
    KVJuce_UPB_LookAndFeel look;
    KVJuce_UPB_PatchList list ("Patch_VT", library.guiProperties, "patchLBState", library.manager,
                               &library.manager.mdlManager, library.alerts);
    list.setLookAndFeel (&look);
    list.setBounds (0, 0, 395, 700);
    library.fill (list, 1);
    list.handleUpdateNowIfNeeded();
    juce::Image frame (juce::Image::ARGB, list.getWidth(), list.getHeight(), true);
    int step = 0;

    for (auto _ : state)
    {
        auto* viewport = list.getViewport();
        viewport->setViewPosition (0, (step++ % 5000) * list.getRowHeight());
        juce::Graphics g (frame);
        list.paintEntireComponent (g, false);
    }
    benchmark::DoNotOptimize (frame.getPixelAt (200, 300));
    list.setLookAndFeel (nullptr);
}

BENCHMARK (BM_FillAndSortPatchList)->ArgName ("sort")->DenseRange (0, 4)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_PatchListScrollStep)->Unit (benchmark::kMillisecond);
} // namespace
