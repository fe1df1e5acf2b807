// Library rescan over synthetic patch folders of growing size; reports the cost
// per file, which should stay flat as the folder grows.
#include "patches/KVJuce_UPB_MDL_Manager.h"
#include "patches/MacroData.h"
#include "patches/PatchIdentifiers.h"
#include "patches/PatchTree.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <map>

namespace ids = Constants::PatchIdentifiers;

namespace
{
constexpr int parametersPerPatch = 1090; // every host parameter, as a saved patch holds them

// A full patch file's text, written once and reused with a different name per file.
juce::String fullPatchXml (const juce::String& name)
{
    auto patch = PatchTree::createPatchTemplate();
    auto metadata = patch.getChildWithName (ids::Metadata);
    metadata.setProperty (ids::Name, name, nullptr);
    metadata.setProperty (ids::Author, "Bench", nullptr);
    metadata.setProperty (ids::Collection, "Synthetic", nullptr);
    metadata.setProperty (ids::Category, "Pad", nullptr);
    metadata.setProperty (ids::Types, "Detuned,Soft,Slow Attack,", nullptr);
    metadata.setProperty (ids::Timbres, "Warm,Dark,", nullptr);

    auto parameters = patch.getChildWithName (ids::ParameterData);

    for (int i = 0; i < parametersPerPatch; ++i)
        parameters.appendChild (juce::ValueTree (ids::Param, { { "id", "Param" + juce::String (i).paddedLeft ('0', 4) },
                                                               { "value", (double) (float) (i % 97) / 97.0 } }),
                                nullptr);

    auto macro = patch.getChildWithName (ids::MacroData).getChild (0);

    for (int i = 0; i < 8; ++i)
        MacroData::appendMapping (macro, "Param" + juce::String (i * 10).paddedLeft ('0', 4), 0.25f);

    return patch.createXml()->toString();
}

// One folder per size, made on first use and removed at exit.
class SyntheticFolders
{
public:
    ~SyntheticFolders()
    {
        for (auto& [size, folder] : folders)
            folder.deleteRecursively();
    }

    const juce::File& get (int numPatches)
    {
        auto& folder = folders[numPatches];

        if (folder == juce::File())
        {
            folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                         .getNonexistentChildFile ("morvex-rescan-bench-", "", false);
            const auto placeholder = juce::String ("@@NAME@@");
            const auto templateText = fullPatchXml (placeholder);

            for (int i = 0; i < numPatches; ++i)
            {
                const auto name = "Patch " + juce::String (i);
                const auto bank = folder.getChildFile ("Bank" + juce::String (i / 500));
                bank.createDirectory();
                bank.getChildFile (name + ".xml").replaceWithText (templateText.replace (placeholder, name));
            }
        }

        return folder;
    }

private:
    std::map<int, juce::File> folders;
};

SyntheticFolders syntheticFolders;

void BM_Rescan (benchmark::State& state)
{
    const auto numPatches = (int) state.range (0);
    const auto& folder = syntheticFolders.get (numPatches);
    const auto libraryFile = folder.getSiblingFile (folder.getFileName() + "-lib");
    juce::Array<juce::File> folders { folder }, files;

    KVJuce_UPB_MDL_Manager manager (nullptr, libraryFile);
    double totalMs = 0.0, totalCpuMs = 0.0;

    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        const auto cpuStart = std::clock();
        manager.rescanFromPatchFiles (nullptr, folders, files, {});
        totalCpuMs += 1000.0 * (double) (std::clock() - cpuStart) / CLOCKS_PER_SEC;
        totalMs += std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();

        if (manager.libraryTree.getNumChildren() != numPatches)
            state.SkipWithError ("rescan missed patches");
    }

    // Wall time includes the one synced store of the library file per rescan; CPU time does not.
    const auto filesScanned = (double) (state.iterations() * (juce::int64) numPatches);
    state.counters["ms_per_file"] = totalMs / filesScanned;
    state.counters["cpu_ms_per_file"] = totalCpuMs / filesScanned;
    state.counters["files"] = numPatches;
    libraryFile.deleteFile();
}
} // namespace

// About as many files per size, so each size is measured as steadily.
BENCHMARK (BM_Rescan)->Arg (100)->Iterations (100)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_Rescan)->Arg (1000)->Iterations (10)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_Rescan)->Arg (10000)->Iterations (2)->Unit (benchmark::kMillisecond);

BENCHMARK_MAIN();
