// Costs of the browse page over a synthetic library of 10,000 patches in 20 collections with
// about 200 tags: a click on a collection, category, type or timbre row until the patch list
// is filled and sorted (at most 50 ms each), a search keystroke (at most 50 ms), a scroll
// step of the patch list with the page repainted (at most 16 ms a frame), and a rescan of
// 10,000 patch files behind the progress alert, to the lists rebuilt (reported).
#include "bench/PatchLibraryStage.h"
#include "browser/library/KVJuce_UPB_PatchLibrary.h"
#include "gui/toolkit/KVJuce_UPB_LookAndFeel.h"
#include "patches/PatchIdentifiers.h"
#include "patches/PatchTree.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
namespace ids = Constants::PatchIdentifiers;
constexpr int patchCount = 10000;
constexpr int collectionCount = 20, categoryCount = 20, typeCount = 100, timbreCount = 60;

juce::String tagName (const char* kind, int number)
{
    return juce::String (kind) + " " + juce::String (number);
}

// A processor over scratch folders whose library holds 10,000 patches, each in one of 20
// collections and categories with two or three of 100 types and one or two of 60 timbres;
// and the browse page over it, laid out as in a full-screen editor.
class LargeBrowsePage : public PatchLibraryStage
{
public:
    LargeBrowsePage()
    {
        fillLibrary (patchCount, 11, [this] (int i, juce::Random& random) { return makeNode (i, random); });

        page = std::make_unique<KVJuce_UPB_PatchLibrary> (directories, manager, guiProperties, alerts);
        page->setLookAndFeel (&look);
        page->setBounds (0, 0, 1900, 500);
        settle();
    }

    ~LargeBrowsePage()
    {
        page->setLookAndFeel (nullptr);
        page.reset();
    }

    juce::ValueTree makeNode (int i, juce::Random& random) const
    {
        juce::ValueTree node (ids::LibraryNode);
        node.setProperty (ids::Name, "Patch " + juce::String (i), nullptr);
        node.setProperty (ids::Path, folder.getChildFile ("p" + juce::String (i) + ".xml").getFullPathName(), nullptr);
        node.setProperty (ids::Collection, tagName ("Collection", i % collectionCount), nullptr);
        node.setProperty (ids::Category, tagName ("Category", random.nextInt (categoryCount)), nullptr);
        for (int k = 0, n = 2 + random.nextInt (2); k < n; ++k)
            node.setProperty ("types" + juce::String (k), tagName ("Type", random.nextInt (typeCount)), nullptr);
        for (int k = 0, n = 1 + random.nextInt (2); k < n; ++k)
            node.setProperty ("timbres" + juce::String (k), tagName ("Timbre", random.nextInt (timbreCount)), nullptr);
        node.setProperty (ids::Favourite, i % 10 == 0 ? 1 : 0, nullptr);
        if (i % 20 == 0)
            node.setProperty (ids::Alpha, random.nextInt (50), nullptr);
        return node;
    }

    // Delivers the lists' pending refreshes, as the message loop would before the next paint.
    void settle()
    {
        for (auto* list : lists())
            list->handleUpdateNowIfNeeded();
    }

    std::array<KVJuce_UPB_List*, 5> lists()
    {
        return { &page->getCollectionList(), &page->getCategoryList(), &page->getTypesList(), &page->getTimbresList(),
                 &page->getPatchList() };
    }

    std::shared_ptr<juce::ValueTree> guiProperties = std::make_shared<juce::ValueTree> ("GUIProperties");
    juce::Array<juce::File> directories;
    KVJuce_UPB_LookAndFeel look;
    std::unique_ptr<KVJuce_UPB_PatchLibrary> page;
};

// Arguments: the column clicked, 0 collection, 1 category, 2 types, 3 timbres; and the row
// clicked, 1 a tag row with "ALL" selected before, 0 "ALL" with that tag selected before.
// The untimed click in between sets up the next one. A list box selection runs the same
// path as a mouse click on the row.
void BM_TagRowClick (benchmark::State& state)
{
    LargeBrowsePage bench;
    auto& list = *bench.lists()[(size_t) state.range (0)];
    const int tagRow = juce::jmin (3, list.getNumRows() - 1);
    const bool toTag = state.range (1) == 1;
    const auto click = [&] (int row) {
        list.selectRow (row);
        bench.settle();
    };
    for (auto _ : state)
    {
        click (toTag ? tagRow : 0);
        state.PauseTiming();
        click (toTag ? 0 : tagRow);
        state.ResumeTiming();
    }
    state.counters["rows_in_list"] = list.getNumRows();
}

// One key typed into the search field and one taken back, in turn, over the whole library.
void BM_SearchKeystroke (benchmark::State& state)
{
    LargeBrowsePage bench;
    auto& field = bench.page->getPatchHeader().searchField;
    int key = 0;
    for (auto _ : state)
    {
        field.setText (key++ % 2 == 0 ? "Patch 12" : "Patch 1", false);
        bench.page->textEditorTextChanged (field);
        bench.settle();
    }
    state.counters["patch_rows"] = bench.page->getPatchList().getNumRows();
}

// One scroll step of the patch list, then the whole page painted as a frame.
void BM_ScrollFrame (benchmark::State& state)
{
    LargeBrowsePage bench;
    auto& patches = bench.page->getPatchList();
    juce::Image frame (juce::Image::ARGB, bench.page->getWidth(), bench.page->getHeight(), true);
    int step = 0;
    for (auto _ : state)
    {
        patches.getViewport()->setViewPosition (0, (step++ % 5000) * patches.getRowHeight());
        juce::Graphics g (frame);
        bench.page->paintEntireComponent (g, false);
    }
    benchmark::DoNotOptimize (frame.getPixelAt (1500, 300));
}

// 10,000 small patch files in 20 folders, rescanned by the refresh task on its worker
// behind the alert, timed until the completion has rebuilt the lists.
void BM_RefreshTask (benchmark::State& state)
{
    LargeBrowsePage bench;
    const auto patchFolder = bench.folder.getChildFile ("Patches");
    auto patch = PatchTree::createPatchTemplate();
    auto metadata = patch.getChildWithName (ids::Metadata);
    juce::Random random (3);
    for (int i = 0; i < patchCount; ++i)
    {
        const auto node = bench.makeNode (i, random);
        for (auto property : { ids::Name, ids::Collection, ids::Category })
            metadata.setProperty (property, node[property], nullptr);
        metadata.setProperty (ids::Types, node["types0"].toString() + "," + node["types1"].toString(), nullptr);
        metadata.setProperty (ids::Timbres, node["timbres0"], nullptr);
        const auto sub = patchFolder.getChildFile ("Bank " + juce::String (i / 500));
        sub.createDirectory();
        sub.getChildFile (node[ids::Name].toString() + ".xml").replaceWithText (patch.createXml()->toString());
    }
    bench.manager.patchDirectories = { patchFolder };

    bool completed = false;
    auto completion = bench.page->refreshTask.completion;
    bench.page->refreshTask.completion = [&] {
        completion();
        completed = true;
    };
    for (auto _ : state)
    {
        completed = false;
        bench.page->refreshTask.launchThread (5);
        while (! completed)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        bench.settle();
        if (bench.manager.mdlManager.libraryTree.getNumChildren() != patchCount)
            state.SkipWithError ("rescan missed patches");
    }
    state.counters["files"] = patchCount;
}

BENCHMARK (BM_TagRowClick)->ArgNames ({ "column", "tag" })->ArgsProduct ({ { 0, 1, 2, 3 }, { 0, 1 } })->Unit (benchmark::kMillisecond);
BENCHMARK (BM_SearchKeystroke)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ScrollFrame)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_RefreshTask)->Iterations (2)->Unit (benchmark::kMillisecond);
} // namespace
