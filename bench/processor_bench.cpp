// The whole instrument: 16 voices playing a chord through distortion, delay and reverb.
// Reports the real-time factor at 48 kHz in 512-sample blocks, and the worst block at
// 96 kHz in 64-sample blocks over a stretch with patch loads and tail clears, as a share
// of the block's time budget.
#include "engine/parameters/ParameterIDs.h"
#include "patches/PatchFile.h"
#include "patches/PatchIdentifiers.h"
#include "patches/PatchTree.h"
#include "processor/Paths.h"
#include "processor/PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>

namespace
{
constexpr int chordSize = 16;
constexpr int polyMode = 3;

// CPU time of this thread in microseconds: a block's own cost, without preemption.
double threadMicroseconds()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec * 1e6 + (double) t.tv_nsec * 1e-3;
}

// A processor under scratch folders with every effect on, holding a 16-note chord.
class Instrument
{
public:
    Instrument(double sampleRate, int blockSize) : rate(sampleRate), buffer(2, blockSize)
    {
        processor = std::make_unique<Morvex3AudioProcessor>();
        set(ParameterIDs::KeyboardMode, (float) polyMode, true);
        set(ParameterIDs::Polyphony, (float) chordSize, true);
        // An open saw through the VCA, so every stage has signal to work on.
        set(ParameterIDs::VCO1Amp, 1.0f, true);
        set(ParameterIDs::VCFFreq, 4000.0f, true);
        set(ParameterIDs::VCAEnvDepth, 1.0f, true);
        set(ParameterIDs::VCAGain, 0.0f, true);
        for (const auto* id : { &ParameterIDs::DistortionState, &ParameterIDs::DelayState, &ParameterIDs::ReverbState })
            set(*id, 1.0f, false);
        set(ParameterIDs::DelayAmount, 0.4f, false);
        set(ParameterIDs::DelayFeedback, 0.5f, false);
        set(ParameterIDs::ReverbMix, 0.4f, false);
        set(ParameterIDs::DistortionGain, 0.5f, false);
        processor->prepareToPlay(rate, blockSize);

        juce::MidiBuffer chord;
        for (int i = 0; i < chordSize; ++i)
            chord.addEvent(juce::MidiMessage::noteOn(1, 36 + i * 3, (juce::uint8) 100), 0);
        processor->processBlock(buffer, chord);
    }

    ~Instrument()
    {
        processor.reset();
        folder.deleteRecursively();
    }

    void set(const juce::String& id, float value, bool plainValue)
    {
        if (auto* parameter = processor->getValueTreeState().getParameter(id))
            parameter->setValueNotifyingHost(plainValue ? parameter->convertTo0to1(value) : value);
    }

    void playBlock()
    {
        midi.clear();
        processor->processBlock(buffer, midi);
    }

    // A patch file with the filter moved, for loads while the chord sounds.
    juce::String writePatch(const juce::String& name, double filter)
    {
        namespace ids = Constants::PatchIdentifiers;
        auto patch = PatchTree::createPatchTemplate();
        patch.getChildWithName(ids::Metadata).setProperty(ids::Name, name, nullptr);
        patch.getChildWithName(ids::ParameterData)
            .appendChild(juce::ValueTree(ids::Param, { { "id", ParameterIDs::VCFFreq }, { "value", filter } }),
                         nullptr);
        const auto file = folder.getChildFile(name + ".xml");
        PatchFile::write(patch, file);
        return file.getFullPathName();
    }

    Morvex3AudioProcessor& get() { return *processor; }
    const double rate;

private:
    juce::File folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                            .getChildFile("morvex-bench-" + juce::Uuid().toString());
    Paths::ScopedRoots roots { { folder.getChildFile("user"), folder.getChildFile("machine") } };
    std::unique_ptr<Morvex3AudioProcessor> processor;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
};

void BM_ChordThroughAllEffects(benchmark::State& state)
{
    const int blockSize = (int) state.range(0);
    Instrument instrument(48000.0, blockSize);
    for (auto _ : state)
        instrument.playBlock();

    const double audioSeconds = (double) state.iterations() * blockSize / instrument.rate;
    state.counters["realtime_factor"] = benchmark::Counter(audioSeconds, benchmark::Counter::kIsRate);
}

// Patch loads (message thread, between blocks as the framework's lock would order them)
// and the tail clears they cause land on blocks of a sounding chord.
void BM_WorstBlockWithPatchLoads(benchmark::State& state)
{
    const int blockSize = (int) state.range(0);
    Instrument instrument(96000.0, blockSize);
    const juce::String patches[] { instrument.writePatch("Dark", 0.3), instrument.writePatch("Bright", 0.8) };
    // Keys up, so each load clears the tails.
    juce::MidiBuffer release;
    for (int i = 0; i < chordSize; ++i)
        release.addEvent(juce::MidiMessage::noteOff(1, 36 + i * 3), 0);
    juce::AudioBuffer<float> scratch(2, blockSize);
    instrument.get().processBlock(scratch, release);

    const double budget = 1e6 * blockSize / instrument.rate;
    double worst = 0.0;
    double worstAfterLoad = 0.0; // the first blocks after a load: the tail clear and the new chord
    double total = 0.0;
    int blocks = 0;
    int load = 0;
    for (auto _ : state)
    {
        instrument.get().getPatchManager()->loadPatch(patches[load++ % 2]);
        juce::MidiBuffer chord;
        for (int i = 0; i < chordSize; ++i)
            chord.addEvent(juce::MidiMessage::noteOn(1, 36 + i * 3, (juce::uint8) 100), 0);
        for (int b = 0; b < 200; ++b)
        {
            const double before = threadMicroseconds();
            instrument.get().processBlock(scratch, b == 0 ? chord : release);
            const double spent = threadMicroseconds() - before;
            worst = std::max(worst, spent);
            if (b < 4)
                worstAfterLoad = std::max(worstAfterLoad, spent);
            total += spent;
            ++blocks;
            if (b == 0)
                release.clear();
        }
        for (int i = 0; i < chordSize; ++i)
            release.addEvent(juce::MidiMessage::noteOff(1, 36 + i * 3), 0);
    }
    state.counters["worst_block_us"] = worst;
    state.counters["worst_after_load_us"] = worstAfterLoad;
    state.counters["mean_block_us"] = total / std::max(1, blocks);
    state.counters["worst_budget_pct"] = 100.0 * worst / budget;
}
} // namespace

BENCHMARK(BM_ChordThroughAllEffects)->Arg(512)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorstBlockWithPatchLoads)->Arg(64)->Iterations(20)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI framework;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
