// Cost of one voice's control, generator, sample-and-hold and mixer stages per output
// sample at 48 kHz, for a plain saw patch and for the worst case: sync, VCO2 following
// the sample-and-hold mix sample by sample, audio-rate cutoff and a filter-type crossfade.
#include "engine/parameters/ParameterIDs.h"
#include "tests/engine/stages/VoiceStagesHarness.h"

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

namespace
{
namespace ID = ParameterIDs;
constexpr int subBlock = 32;

void runVoice (benchmark::State& state, bool worst)
{
    juce::ScopedJuceInitialiser_GUI juce;
    VoiceStagesHarness voice;
    voice.set (ID::VCO1Amp, 1.0f);
    voice.set (ID::VCAGain, 1.0f);
    voice.set (ID::VCFFreq, 2000.0f);
    if (worst)
    {
        voice.set (ID::VCOSync, 1.0f);
        voice.set (ID::VCO2Amp, 1.0f);
        voice.set (ID::VCO2FmLfoShape, 0.0f);
        voice.set (ID::VCO2FmLfoDepth, 0.5f);
        voice.set (ID::SHLevel1, 0.5f);
        voice.set (ID::KeyboardTrackSwitch, 0.0f);
        voice.set (ID::KeyboardTracking, 0.5f);
    }
    voice.settle();
    voice.noteOn (48.0);

    int type = 0;
    for (auto _ : state)
    {
        // Keep a crossfade running: a new type as soon as the last fade ended.
        if (worst && ! voice.mixer.getCore().isCrossfading())
            voice.mixer.getCore().selectFilterType (type = (type + 1) % 3);
        benchmark::DoNotOptimize (voice.renderSubBlock (subBlock));
        benchmark::DoNotOptimize ((*voice.bank)[14][0]);
    }
    state.SetItemsProcessed (state.iterations() * subBlock);
    // Percent of one core at 48 kHz: seconds per sample x 48000 x 100.
    state.counters["core_percent_at_48k"] = benchmark::Counter (
        (double) state.iterations() * subBlock / (48000.0 * 100.0), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void PlainSaw (benchmark::State& state) { runVoice (state, false); }
void WorstCase (benchmark::State& state) { runVoice (state, true); }
} // namespace

BENCHMARK (PlainSaw);
BENCHMARK (WorstCase);
BENCHMARK_MAIN();
