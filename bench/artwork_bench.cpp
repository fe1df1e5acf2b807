// The artwork step of the build and the shipped archive: drawing and encoding the control
// images, packing them, opening the built archive and extracting the whole set.
#include "resources/CPTFile.h"
#include "tests/support/UniqueTempFolder.h"
#include "tools/artwork/ArtCollection.h"

#include <benchmark/benchmark.h>

namespace
{
void BM_DrawAndEncodeControlArt (benchmark::State& state)
{
    for (auto _ : state)
    {
        // A new collection for each pass makes every pass draw the whole set; its destruction is
        // timed as well.
        ArtCollection art;
        drawControlArt (art);
        benchmark::DoNotOptimize (art.entries().data());
    }
}
BENCHMARK (BM_DrawAndEncodeControlArt)->Unit (benchmark::kMillisecond)->Iterations (3);

void BM_PackControlArt (benchmark::State& state)
{
    ArtCollection art;
    // Drawn once ahead of the loop, so that only the packing is timed.
    drawControlArt (art);
    const auto folder = createUniqueTempFolder ("morvex-artwork-bench-");
    const auto archive = folder.getChildFile ("data.cpt4");
    for (auto _ : state)
        if (art.packInto (archive).failed())
            state.SkipWithError ("packing failed");
    // The size is read after the last pass has written the file and before the folder is deleted.
    // Every pass writes to this same path, so from the second one on the file already exists.
    state.counters["archive_bytes"] = (double) archive.getSize();
    folder.deleteRecursively();
}
BENCHMARK (BM_PackControlArt)->Unit (benchmark::kMillisecond)->Iterations (5);

void BM_OpenShippedArchive (benchmark::State& state)
{
    for (auto _ : state)
    {
        // Opened without the cache folder that the extraction benchmark passes, since only the
        // list of entries is read.
        kvx::CPTFile archive (MORVEX_BUILT_ARCHIVE);
        benchmark::DoNotOptimize (archive.GetEntries().size());
    }
    state.counters["archive_bytes"] = (double) juce::File (MORVEX_BUILT_ARCHIVE).getSize();
}
BENCHMARK (BM_OpenShippedArchive)->Unit (benchmark::kMillisecond);

// Every entry extracted into an empty folder, as on a machine's first start.
void BM_ExtractWholeSet (benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        // A new folder for each pass keeps the files of an earlier pass from being found again;
        // creating it is not timed.
        const auto cache = createUniqueTempFolder ("morvex-artwork-extract-");
        state.ResumeTiming();
        // Opening the archive counts towards the time, together with the extraction.
        kvx::CPTFile archive (MORVEX_BUILT_ARCHIVE, cache);
        // Folder entries are passed over, as only files are extracted.
        for (const auto& entry : archive.GetEntries())
            if (! entry.isFolder)
                benchmark::DoNotOptimize (archive.GetJuceFileForPath (entry.path));
        state.PauseTiming();
        cache.deleteRecursively();
        state.ResumeTiming();
    }
}
BENCHMARK (BM_ExtractWholeSet)->Unit (benchmark::kMillisecond)->Iterations (10);
}

BENCHMARK_MAIN();
