// Costs of the save page and the collection files over large libraries: rebuilding the
// save page's pickers and auto-fill menus from 10,000 patches (at most 50 ms), and the
// export and the import of a collection of 1,000 patches.
#include "bench/PatchLibraryStage.h"
#include "browser/shell/CollectionFiles.h"
#include "browser/shell/KVJuce_UPB_Saving.h"
#include "browser/shell/KVJuce_UniversalPatchBrowser.h"
#include "patches/KV_GzipHandler.h"
#include "patches/PatchFile.h"
#include "patches/PatchIdentifiers.h"
#include "patches/PatchTree.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
namespace ids = Constants::PatchIdentifiers;

// The shared stage, with the user folder that imports write to; each benchmark fills the library.
class Stage : public PatchLibraryStage
{
public:
    juce::File userFolder() const { return folder.getChildFile ("user-patches"); }
};

// Tags and names from pools of realistic size: 40 collections, 25 categories, 150 types and
// 150 timbres, 80 authors; up to three types and three timbres a patch.
juce::ValueTree libraryNode (int i, juce::Random& random)
{
    juce::ValueTree node (ids::LibraryNode);
    node.setProperty (ids::Name, "Patch " + juce::String (i), nullptr);
    node.setProperty (ids::Author, "Author " + juce::String (random.nextInt (80)), nullptr);
    node.setProperty (ids::Collection, "Collection " + juce::String (random.nextInt (40)), nullptr);
    node.setProperty (ids::Category, "Category " + juce::String (random.nextInt (25)), nullptr);
    for (int n = 0; n < 3; ++n)
    {
        node.setProperty ("types" + juce::String (n), "Type " + juce::String (random.nextInt (150)), nullptr);
        node.setProperty ("timbres" + juce::String (n), "Timbre " + juce::String (random.nextInt (150)), nullptr);
    }
    for (int m = 1; m <= 4; ++m)
        node.setProperty ("macro_label" + juce::String (m), "Macro " + juce::String (random.nextInt (60)), nullptr);
    return node;
}

void BM_SetSaveMenuVTs (benchmark::State& state)
{
    Stage stage;
    stage.fillLibrary ((int) state.range (0), 11, libraryNode);

    auto guiProperties = KVJuce_UniversalPatchBrowser::generateDefaultGUIProperties (stage.manager.patchDirectories);
    KVJuce_UPB_Saving page (stage.manager.patchDirectories, guiProperties, stage.manager, stage.alerts);
    page.setBounds (0, 0, 1880, 576);

    for (auto _ : state)
        page.setSaveMenuVTs();
    benchmark::DoNotOptimize (page.getTagPickers()[2]->getNumRows());
}

// A collection of `count` patch files with full parameter data in the user folder, listed
// in the library and its stored file.
void writeCollectionPatches (Stage& stage, int count)
{
    auto& library = stage.manager.mdlManager;
    library.libraryTree.removeAllChildren (nullptr);
    auto patch = PatchTree::createPatchTemplate();
    patch.getChildWithName (ids::ParameterData).copyPropertiesAndChildrenFrom (stage.manager.getNormalisedValueTreeState(), nullptr);
    auto metadata = patch.getChildWithName (ids::Metadata);
    metadata.setProperty (ids::Collection, "Big", nullptr);
    for (int i = 0; i < count; ++i)
    {
        metadata.setProperty (ids::Name, "Big " + juce::String (i), nullptr);
        const auto file = stage.folder.getChildFile ("source").getChildFile ("Big " + juce::String (i) + ".xml");
        PatchFile::write (patch, file);
        library.libraryTree.appendChild (KVJuce_UPB_MDL_Manager::parsePatchMetadata (PatchFile::read (file), file.getFullPathName()), nullptr);
    }
    library.writeToFile();
}

void BM_ExportCollection (benchmark::State& state)
{
    Stage stage;
    writeCollectionPatches (stage, (int) state.range (0));
    const auto target = stage.folder.getChildFile ("Big.mvx3Col");

    for (auto _ : state)
    {
        const auto files = CollectionFiles::gatherPatchFiles (stage.manager.mdlManager, "Big");
        benchmark::DoNotOptimize (CollectionFiles::writeCollection (files, target).written);
    }
    state.counters["file_kB"] = (double) target.getSize() / 1024.0;
    state.counters["patches"] = KV_GzipHandler::getValueTreeFromFile (target).getNumChildren();
}

void BM_ImportCollection (benchmark::State& state)
{
    Stage stage;
    writeCollectionPatches (stage, (int) state.range (0));
    const auto target = stage.folder.getChildFile ("Big.mvx3Col");
    CollectionFiles::writeCollection (CollectionFiles::gatherPatchFiles (stage.manager.mdlManager, "Big"), target);
    // Imported into a library that holds none of them.
    stage.manager.mdlManager.libraryTree.removeAllChildren (nullptr);

    for (auto _ : state)
    {
        state.PauseTiming();
        stage.userFolder().deleteRecursively();
        stage.userFolder().createDirectory();
        state.ResumeTiming();

        const auto check = CollectionFiles::checkForImport (target, stage.manager.mdlManager, stage.userFolder());
        const auto counts = CollectionFiles::importPatches (check.root, stage.manager, stage.userFolder());
        benchmark::DoNotOptimize (counts.imported);
        state.counters["imported"] = counts.imported;
    }
}

BENCHMARK (BM_SetSaveMenuVTs)->Arg (10000)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ExportCollection)->Arg (1000)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ImportCollection)->Arg (1000)->Unit (benchmark::kMillisecond);
} // namespace
