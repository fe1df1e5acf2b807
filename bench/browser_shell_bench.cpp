#include "bench/EditorBenchmarks.h"
#include "engine/parameters/StateNodes.h"
#include "gui/editor/Morvex_Main_Section.h"
#include "patches/PatchFile.h"
#include "patches/PatchIdentifiers.h"
#include "patches/PatchTree.h"
#include "processor/Paths.h"
#include "tests/browser/support/ScriptedPlatform.h"
#include "tests/gui/harness/DesktopWindow.h"
#include "tools/snapshot/SnapshotStage.h"

#include <benchmark/benchmark.h>

#include <chrono>

// The editor with the patch browser open over a library of 10,000 patches, on a real processor
// over the built archive: painting, opening, idling, marking, saving and renaming. Needs a display: run under the virtual one, as the tests do.

namespace
{
namespace Nodes = Constants::StateNodes;
namespace ids = Constants::PatchIdentifiers;
constexpr int patchCount = 10000;

// A stage whose library holds patchCount nodes in twenty collections, each pointing at one
// real patch file of the user folder, in place before the editor is built.
struct LargeLibraryStage
{
    LargeLibraryStage()
    {
        const auto file = Paths::getUserPresetsFolder().getChildFile("Bench.xml");
        auto patch = PatchTree::createPatchTemplate();
        patch.getChildWithName(ids::Metadata).setProperty(ids::Name, "Bench", nullptr);
        PatchFile::write(patch, file);

        auto& library = manager().mdlManager.libraryTree;
        library.removeAllChildren(nullptr);
        for (int i = 0; i < patchCount; ++i)
        {
            juce::ValueTree node(ids::LibraryNode);
            node.setProperty(ids::Name, i == 0 ? juce::String("Bench") : "Patch " + juce::String(i).paddedLeft('0', 5), nullptr);
            node.setProperty(ids::Path, file.getFullPathName(), nullptr);
            node.setProperty(ids::Collection, "Collection " + juce::String(i % 20), nullptr);
            node.setProperty(ids::Category, "Category " + juce::String(i % 7), nullptr);
            node.setProperty("types0", "Type " + juce::String(i % 11), nullptr);
            node.setProperty("timbres0", "Timbre " + juce::String(i % 13), nullptr);
            node.setProperty(ids::Favourite, 0, nullptr);
            node.setProperty(ids::Selected, false, nullptr);
            library.appendChild(node, nullptr);
        }
        manager().mdlManager.writeToFile();
    }

    KVJuce_UniversalPatchManager& manager() { return *stage.getProcessor().getPatchManager(); }
    KVJuce_UniversalPatchBrowser& browser() { return stage.editor().getRootComponent().getMainSection().getPatchBrowser(); }

    void openBrowser()
    {
        stage.settings().setProperty(Nodes::PatchBrowserIsOpen, true, nullptr);
        browser().showLoadMenu();
    }

    SnapshotStage stage { { juce::File(MORVEX_BUILT_ARCHIVE), juce::File(MORVEX_FACTORY_PATCH_DIR), 2, false } };
};

void BM_fullRepaintWithBrowser(benchmark::State& state)
{
    LargeLibraryStage big;
    auto& editor = big.stage.editor();
    big.openBrowser();
    // The collapsed editor as tall as a 1920 x 1080 screen.
    editor.setSize(1704, 1080);
    EditorBenchmarks::measureFullRepaints(state, editor);
    state.SetLabel((juce::String(editor.getWidth()) + " x " + juce::String(editor.getHeight())).toStdString());
}

// From createEditor to the first complete paint, the browser open and its state restored.
void BM_openEditorWithBrowser(benchmark::State& state)
{
    LargeLibraryStage big;
    big.stage.editor();
    big.openBrowser();
    big.browser().showSaveMenu();
    big.browser().showLoadMenu();
    big.stage.render();
    big.stage.dropEditor();
    for (auto _ : state)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor(big.stage.getProcessor().createEditor());
        auto image = editor->createComponentSnapshot(editor->getLocalBounds(), true, 1.0f);
        benchmark::DoNotOptimize(image.getPixelAt(10, 10));
        state.PauseTiming();
        editor = nullptr;
        state.ResumeTiming();
    }
}

// The share of one core the process spends while the editor sits in a window and the message
// loop runs, reported as "core_percent"; with the browser shown (1) or closed (0) for comparison.
void BM_idleWithBrowserShown(benchmark::State& state)
{
    LargeLibraryStage big;
    auto& editor = big.stage.editor();
    DesktopWindow window({ 0, 0, editor.getWidth(), editor.getHeight() });
    window.addAndMakeVisible(editor);
    if (state.range(0) != 0)
        big.openBrowser();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(2000);

    double percent = 0.0;
    for (auto _ : state)
    {
        const auto cpuBefore = EditorBenchmarks::processCpuSeconds();
        const auto wallBefore = std::chrono::steady_clock::now();
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5000);
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallBefore;
        percent = 100.0 * (EditorBenchmarks::processCpuSeconds() - cpuBefore) / wall.count();
    }
    state.counters["core_percent"] = percent;
    state.SetLabel(state.range(0) != 0 ? "browser shown" : "browser closed");
}

// A heart on a row: the patch file and the library file of 10,000 nodes rewritten.
void BM_heartClick(benchmark::State& state)
{
    LargeLibraryStage big;
    big.stage.editor();
    big.openBrowser();
    auto row = big.manager().mdlManager.libraryTree.getChild(0).createCopy();
    bool on = false;
    for (auto _ : state)
    {
        on = ! on;
        big.browser().setPatchFavState(on, row);
    }
}

// Save-as from the dialog's answer to the lists restored; the answer alternates between two names.
void BM_saveAsFromTheDialog(benchmark::State& state)
{
    LargeLibraryStage big;
    ScriptedPlatform platform { Paths::getUserPresetsFolder().getSiblingFile("Trash") };
    big.stage.editor();
    big.openBrowser();
    auto& browser = big.browser();
    browser.getSavePage().saveFolder = Paths::getUserPresetsFolder();
    int round = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        browser.showSaveMenu();
        browser.doSaveAs();
        const auto chosen = Paths::getUserPresetsFolder().getChildFile("Saved " + juce::String(round++ % 2) + ".xml");
        state.ResumeTiming();
        platform.finishChooser(chosen);
    }
}

// Quick save over the current patch's file, without the question.
void BM_quickSave(benchmark::State& state)
{
    LargeLibraryStage big;
    big.stage.editor();
    big.openBrowser();
    auto& manager = big.manager();
    manager.mdlManager.selectPatch("Bench", true);
    manager.qsConfimationState.setProperty("state", false, nullptr);
    auto& browser = big.browser();
    browser.getSavePage().getEditedMetadata().setProperty(ids::Name, "Bench", nullptr);
    for (auto _ : state)
        browser.doQuickSave();
    if (browser.isAlertOpen())
        state.SkipWithError("the quick save asked or warned instead of saving");
}

// A collection of 1,000 patch files renamed, from the request to the lists rebuilt.
void BM_renameCollection(benchmark::State& state)
{
    LargeLibraryStage big;
    auto& library = big.manager().mdlManager.libraryTree;
    for (int i = 0; i < 1000; ++i)
    {
        auto patch = PatchTree::createPatchTemplate();
        auto metadata = patch.getChildWithName(ids::Metadata);
        const auto name = "Renamed " + juce::String(i);
        metadata.setProperty(ids::Name, name, nullptr);
        metadata.setProperty(ids::Collection, "Old", nullptr);
        const auto file = Paths::getUserPresetsFolder().getChildFile("Rename").getChildFile(name + ".xml");
        PatchFile::write(patch, file);
        library.getChild(i).setProperty(ids::Name, name, nullptr);
        library.getChild(i).setProperty(ids::Path, file.getFullPathName(), nullptr);
        library.getChild(i).setProperty(ids::Collection, "Old", nullptr);
    }
    big.manager().mdlManager.writeToFile();
    big.stage.editor();
    big.openBrowser();
    auto& browser = big.browser();
    bool renamed = false;
    for (auto _ : state)
    {
        renamed = ! renamed;
        browser.renameCollection(renamed ? "New" : "Old", renamed ? "Old" : "New");
        while (browser.renameTask.isThreadRunning() || browser.isAlertOpen())
            juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
    }
}

BENCHMARK(BM_fullRepaintWithBrowser)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_openEditorWithBrowser)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_idleWithBrowserShown)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_heartClick)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_saveAsFromTheDialog)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_quickSave)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_renameCollection)->Unit(benchmark::kMillisecond)->Iterations(4);
} // namespace
