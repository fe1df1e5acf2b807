// Start-up cost of the resource archive: opening it (header and index), extracting every entry
// into an empty cache folder, and a second start that finds every entry cached already.

#include "resources/ImageHandler.h"
#include "tools/cpt/CPTWriter.h"

#include <benchmark/benchmark.h>

#include <random>

namespace
{
// The shape of the shipped archive: 215 images, from section backgrounds and film strips down
// to small icons, as incompressible bytes the way PNG data is.
struct ImageGroup
{
    const char* folder;
    int count;
    size_t bytes;
};
// The counts add up to the 215 images and the sizes, which are per image, to 24,551 KiB, about 24
// MiB; the 40 knobs alone hold 14,000 KiB of that.
constexpr ImageGroup shippedShape[] { { "Backgrounds", 6, 1200 * 1024 }, { "Knobs", 40, 350 * 1024 },
                                      { "Switches", 60, 25 * 1024 },      { "Glows", 12, 120 * 1024 },
                                      { "Keyboard", 24, 8 * 1024 },       { "Icons", 73, 3 * 1024 } };

class ShippedArchive
{
public:
    ShippedArchive()
    {
        // createTempFile only picks an unused name and creates nothing, which leaves the name free
        // for the folder made next.
        folder = juce::File::createTempFile("morvex-archive-bench");
        folder.createDirectory();
        // The fixed seed gives the same bytes, and so the same archive content, on every run.
        std::mt19937 random(7);
        kvx::CPTWriter writer;
        for (const auto& group : shippedShape)
        {
            for (int i = 0; i < group.count; ++i)
            {
                juce::MemoryBlock data(group.bytes);
                for (size_t b = 0; b < group.bytes; ++b)
                    static_cast<std::uint8_t*>(data.getData())[b] = static_cast<std::uint8_t>(random());
                // The index is padded to three digits, so the eighth knob becomes
                // "Knobs/Image-007.png".
                const auto path = juce::String(group.folder) + "/Image-" + juce::String(i).paddedLeft('0', 3) + ".png";
                paths.add(path);
                if (writer.Add(path, std::move(data)).failed())
                    std::abort();
            }
        }
        if (writer.Write(file(), kvx::CPTWriter::Form::enciphered).failed())
            std::abort();
    }
    // The cache folders lie inside this folder too, so one deletion takes the archive and whatever
    // was extracted from it.
    ~ShippedArchive() { folder.deleteRecursively(); }

    juce::File file() const { return folder.getChildFile("data.cpt4"); }
    juce::File cache(const juce::String& name) const { return folder.getChildFile(name); }

    juce::StringArray paths;

private:
    juce::File folder;
};

// Built on the first call and kept until the program exits. Each benchmark calls this before its
// timed loop, so the cost of writing the archive stays out of the figures, and the calls inside
// fetchAll find it ready.
const ShippedArchive& shipped()
{
    static const ShippedArchive archive;
    return archive;
}

void fetchAll(ImageHandler& handle)
{
    for (const auto& path : shipped().paths)
        benchmark::DoNotOptimize(handle.archive->GetJuceFileForPath(path));
}

void BM_OpenArchive(benchmark::State& state)
{
    const auto& archive = shipped();
    for (auto _ : state)
    {
        // No entry is requested here, so the time covers only constructing the handler and
        // destroying it at the end of the pass.
        ImageHandler handle(archive.file(), archive.cache("unused"));
        benchmark::DoNotOptimize(handle.archiveMissing);
    }
    state.counters["entries"] = static_cast<double>(ImageHandler(archive.file(), archive.cache("unused")).archive->GetEntries().size());
    state.counters["MiB"] = static_cast<double>(archive.file().getSize()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_OpenArchive)->Unit(benchmark::kMillisecond);

void BM_ExtractEveryEntryIntoAnEmptyCache(benchmark::State& state)
{
    const auto& archive = shipped();
    const auto cache = archive.cache("cold");
    for (auto _ : state)
    {
        state.PauseTiming();
        // Without this, every pass after the first would find the files of the one before and
        // measure a warm cache.
        cache.deleteRecursively();
        state.ResumeTiming();
        ImageHandler handle(archive.file(), cache);
        fetchAll(handle);
    }
    cache.deleteRecursively();
}
BENCHMARK(BM_ExtractEveryEntryIntoAnEmptyCache)->Unit(benchmark::kMillisecond);

void BM_SecondStartWithAWarmCache(benchmark::State& state)
{
    const auto& archive = shipped();
    const auto cache = archive.cache("warm");
    {
        // The inner block destroys this handler before timing starts, so the timed ones share only
        // the files on disk with it.
        ImageHandler first(archive.file(), cache);
        fetchAll(first);
    }
    for (auto _ : state)
    {
        ImageHandler handle(archive.file(), cache);
        fetchAll(handle);
    }
}
BENCHMARK(BM_SecondStartWithAWarmCache)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
