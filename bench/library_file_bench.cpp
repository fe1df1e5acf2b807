// Reading the metadata library file at start-up: a large real library, and a small file
// that unpacks to thirty million empty nodes, which must be refused at once.
#include "bench/ScratchFolder.h"
#include "patches/KVJuce_UPB_MDL_Manager.h"
#include "patches/KV_GzipHandler.h"
#include "patches/PatchIdentifiers.h"
#include "tests/patches/DamagedInputs.h"

#include <benchmark/benchmark.h>

namespace ids = Constants::PatchIdentifiers;

namespace
{
// A library of patches with the properties a saved patch gives its node.
juce::ValueTree libraryOf (int numPatches, const juce::File& patchFile)
{
    juce::ValueTree library (ids::Library);

    for (int i = 0; i < numPatches; ++i)
    {
        juce::ValueTree node (ids::LibraryNode);
        // The null last argument is the undo manager, so none of these changes is recorded for
        // undo.
        node.setProperty (ids::Name, "Patch " + juce::String (i), nullptr);
        node.setProperty (ids::Author, "Kelvane", nullptr);
        // Patches share forty collections in turn: patch 0 and patch 40 are both in "Collection
        // 0", patch 39 in "Collection 39".
        node.setProperty (ids::Collection, "Collection " + juce::String (i % 40), nullptr);
        node.setProperty (ids::Notes, "Slow attack and release, saws an octave apart, a large room.", nullptr);
        node.setProperty (ids::Category, "Pad", nullptr);
        node.setProperty (ids::Favourite, "0", nullptr);
        node.setProperty (ids::Instrument, "Morvex3", nullptr);
        node.setProperty (ids::Path, patchFile.getFullPathName(), nullptr);
        node.setProperty ("timbres0", "Airy", nullptr);
        node.setProperty ("types0", "Poly", nullptr);
        for (const auto* label : { "macro_label1", "macro_label2", "macro_label3", "macro_label4" })
            node.setProperty (label, "Macro", nullptr);
        library.appendChild (node, nullptr);
    }

    return library;
}

// The range argument is the number of patches. The library is built and written once, before the
// loop, so only reading it back is timed.
void BM_ReadLibrary (benchmark::State& state)
{
    ScratchFolder scratch;
    scratch.path.createDirectory();
    const auto patchFile = scratch.path.getChildFile ("p.xml");
    // Every node's path leads to this one small file, so the paths name a file that exists.
    patchFile.replaceWithText ("x");
    const auto file = scratch.path.getChildFile ("UPB_md_lib.xml");
    KV_GzipHandler::writeValueTreeToFile (libraryOf ((int) state.range (0), patchFile), file);

    for (auto _ : state)
    {
        // The result lives for one iteration, so releasing it counts towards the time as well.
        const auto read = KV_GzipHandler::readFile (file, KVJuce_UPB_MDL_Manager::libraryLimits);
        if (read.tree.getNumChildren() != state.range (0))
            state.SkipWithError ("library not read");
        // Bytes to binary megabytes: 52428800 inflated bytes show as 50. Set anew on each pass, so
        // the last read's figure is reported.
        state.counters["unpacked_MB"] = (double) read.bytesInflated / (1024.0 * 1024.0);
    }

    state.counters["file_MB"] = (double) file.getSize() / (1024.0 * 1024.0);
}

void BM_RefuseNodeBomb (benchmark::State& state)
{
    ScratchFolder scratch;
    scratch.path.createDirectory();
    const auto file = scratch.path.getChildFile ("UPB_md_lib.xml");
    const auto bomb = DamagedInputs::emptyNodesBomb (30'000'000);
    // The bytes go to disk as they are, not through writeValueTreeToFile, which takes a tree.
    file.replaceWithData (bomb.getData(), bomb.getSize());

    for (auto _ : state)
    {
        // A new manager for each pass, so no pass starts from what an earlier one left; its
        // construction is timed too.
        KVJuce_UPB_MDL_Manager library (nullptr, file);
        // Here a true result is the failure: the benchmark holds only while the file is refused.
        if (library.populateVTFromFile())
            state.SkipWithError ("bomb read");
    }

    state.counters["file_KB"] = (double) file.getSize() / 1024.0;
}
} // namespace

BENCHMARK (BM_ReadLibrary)->Arg (10000)->Arg (100000)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_RefuseNodeBomb)->Unit (benchmark::kMillisecond);

BENCHMARK_MAIN();
