// Reading and checking the 64 programs of a legacy bank: one load of the bank for all of
// them against a reload of the bank for every program.

#include "patches/legacy/LegacyStateConverter.h"

#include <benchmark/benchmark.h>

namespace
{
// A bank of 64 passing records of 697 values each, written once per process.
struct BenchBank
{
    BenchBank()
    {

        // One slot serves all 64 records, so the programs differ only in their position in the
        // bank.
        vaxo::ProgramSlot slot;
        slot.params.assign(697, 0.5f);
        // The array holds 4 tag bytes, 4 length bytes ending in 8, and the 8 characters that
        // length counts. The subtraction below drops the literal's terminating null, leaving 16
        // bytes; the embedded zeros stay because the range is taken by size, not by string length.
        const char chunks[] = "PIID\0\0\0\x08MVXL0001";
        slot.chunks.assign(chunks, chunks + sizeof(chunks) - 1);

        // The block starts zeroed, and since records are written only behind the header, the
        // header bytes stay zero in the file.
        juce::MemoryBlock bank(Morvex_LegacyStateConverter::bankSize, true);
        for (int i = 0; i < Morvex_LegacyStateConverter::programsPerBank; ++i)
            slot.write_to_memory(static_cast<char*>(bank.getData()) + Morvex_LegacyStateConverter::bankHeaderSize
                                     + (size_t) i * vaxo::ProgramSlot::recordSize,
                                 vaxo::ProgramSlot::recordSize);
        file.replaceWithData(bank.getData(), bank.getSize());
    }

    ~BenchBank() { file.deleteFile(); }

    // As a member initialiser this runs before the constructor body, which needs the path to write
    // to.
    const juce::File file = juce::File::getSpecialLocation(juce::File::tempDirectory)
                                .getNonexistentChildFile("bench-bank", ".pbk");
};

const juce::File& bankFile()
{
    // Built on the first call and destroyed at process exit, which deletes the file; both
    // benchmarks therefore read the same one.
    static const BenchBank bank;
    return bank.file;
}

void BankLoadedOnce(benchmark::State& state)
{
    Morvex_LegacyStateConverter reader;
    for (auto _ : state)
    {
        const auto bank = Morvex_LegacyStateConverter::loadBank(bankFile());
        int passed = 0;
        for (int i = 0; i < Morvex_LegacyStateConverter::programsPerBank; ++i)
            passed += reader.readLegacyProgram(Morvex_LegacyStateConverter::getRecord(bank, i)).has_value() ? 1 : 0;
        benchmark::DoNotOptimize(passed);
    }
}
BENCHMARK(BankLoadedOnce)->Unit(benchmark::kMicrosecond);

void BankReloadedPerProgram(benchmark::State& state)
{
    Morvex_LegacyStateConverter reader;
    for (auto _ : state)
    {
        int passed = 0;
        for (int i = 0; i < Morvex_LegacyStateConverter::programsPerBank; ++i)
        {
            // Loading inside the inner loop makes one iteration cost 64 loads, against one in
            // BankLoadedOnce.
            const auto bank = Morvex_LegacyStateConverter::loadBank(bankFile());
            passed += reader.readLegacyProgram(Morvex_LegacyStateConverter::getRecord(bank, i)).has_value() ? 1 : 0;
        }
        benchmark::DoNotOptimize(passed);
    }
}
BENCHMARK(BankReloadedPerProgram)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
