// Real-time factor of the synthesiser at 48 kHz in 512-sample blocks: 1, 8 and 16 voices
// sounding a held chord, and 16 voices under dense pitch-wheel MIDI (a message every 8
// samples), with the worst block times (max and p99) against the block's time budget.
#include "engine/parameters/ParameterIDs.h"
#include "tests/support/SynthRenderHarness.h"

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace
{
namespace ID = ParameterIDs;
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
// 512 / 48000 is about 10.67 ms, the time a block may take before output falls behind real time.
constexpr double budgetSeconds = blockSize / sampleRate;

// Two open oscillators through the filter and the VCA, in Poly over all 16 voices.
void preparePatch (SynthRenderHarness& h)
{
    h.set (ID::KeyboardMode, 3.0f);
    h.set (ID::Polyphony, 16.0f);
    h.set (ID::VCO1Amp, 1.0f);
    h.set (ID::VCO2Amp, 1.0f);
    h.set (ID::VCFFreq, 4000.0f);
    h.set (ID::VCAEnvDepth, 1.0f);
    // Runs 0.1 s without notes, so the settings have been through the engine before the chord
    // arrives.
    h.render (4800);
}

// Keys lie three semitones apart from 36, so 16 voices reach key 81. No key repeats, and all start
// at sample 0.
juce::MidiBuffer chord (int voices)
{
    juce::MidiBuffer midi;
    for (int k = 0; k < voices; ++k)
        midi.addEvent (juce::MidiMessage::noteOn (1, 36 + 3 * k, (juce::uint8) 100), 0);
    return midi;
}

// Gives 64 messages per block. The value climbs by 56 per message and wraps within 6144 to 10239,
// inside the 14-bit wheel range: block 1 at position 8 gives 520 * 7 = 3640, hence 9784.
juce::MidiBuffer wheelEvery8Samples (int block)
{
    juce::MidiBuffer midi;
    midi.ensureSize (2048);
    for (int pos = 0; pos < blockSize; pos += 8)
        midi.addEvent (juce::MidiMessage::pitchWheel (1, 8192 + ((block * blockSize + pos) * 7) % 4096 - 2048), pos);
    return midi;
}

void run (benchmark::State& state, int voices, bool denseWheel)
{
    // Declared before the harness so that JUCE is still initialised when the harness is destroyed.
    juce::ScopedJuceInitialiser_GUI juce;
    SynthRenderHarness h (sampleRate, blockSize);
    preparePatch (h);
    h.render (chord (voices), blockSize * 8);

    // A cycle of pre-built MIDI blocks, so building them costs nothing inside the loop.
    std::vector<juce::MidiBuffer> midi (denseWheel ? 64 : 1);
    // Without the wheel the single buffer stays empty and the chord just holds. The wheel pattern
    // repeats every 8 blocks, so going from block 63 back to 0 makes no jump.
    for (size_t b = 0; denseWheel && b < midi.size(); ++b)
        midi[b] = wheelEvery8Samples ((int) b);

    juce::AudioBuffer<float> out (2, blockSize);
    std::vector<double> blockSeconds;
    // Reserved up front, and the loop stops recording at capacity, so the vector never reallocates
    // between timed blocks. Later blocks are still rendered but left out of the statistics.
    blockSeconds.reserve (1 << 20);
    size_t b = 0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        h.renderBlock (out, midi[b]);
        const auto end = std::chrono::steady_clock::now();
        // Comes after the end time is taken, so reading the output is not charged to the block.
        benchmark::DoNotOptimize (out.getReadPointer (0)[blockSize - 1]);
        if (blockSeconds.size() < blockSeconds.capacity())
            blockSeconds.push_back (std::chrono::duration<double> (end - start).count());
        b = (b + 1) % midi.size();
    }

    // Counted after the loop, so a voice that fell silent during the measurement also marks the
    // run as failed.
    int sounding = 0;
    for (int i = 0; i < SynthRenderHarness::voiceCount; ++i)
        sounding += h.voice (i).isVoiceActive() ? 1 : 0;
    if (sounding != voices)
        state.SkipWithError ("the chord did not sound on every voice asked for");

    // The percentile and the maximum below are read by position, so they depend on this order.
    std::sort (blockSeconds.begin(), blockSeconds.end());
    double total = 0.0;
    for (double s : blockSeconds)
        total += s;
    const double mean = total / (double) blockSeconds.size();
    // The index is truncated: with 1000 blocks, 999 * 0.99 = 989.01 picks element 989.
    const double p99 = blockSeconds[(size_t) ((double) (blockSeconds.size() - 1) * 0.99)];
    const double worst = blockSeconds.back();

    state.SetItemsProcessed (state.iterations() * blockSize);
    state.counters["voices"] = sounding;
    // Above 1 is faster than real time; a mean block of 1 ms gives about 10.7.
    state.counters["realtime_x"] = budgetSeconds / mean;
    state.counters["max_block_us"] = worst * 1e6;
    state.counters["p99_block_us"] = p99 * 1e6;
    state.counters["max_budget_pct"] = 100.0 * worst / budgetSeconds;
    state.counters["p99_budget_pct"] = 100.0 * p99 / budgetSeconds;
}

void HeldChord (benchmark::State& state) { run (state, (int) state.range (0), false); }
void DensePitchWheel (benchmark::State& state) { run (state, (int) state.range (0), true); }
} // namespace

BENCHMARK (HeldChord)->Arg (1)->Arg (8)->Arg (16)->Unit (benchmark::kMicrosecond);
BENCHMARK (DensePitchWheel)->Arg (16)->Unit (benchmark::kMicrosecond);
BENCHMARK_MAIN();
