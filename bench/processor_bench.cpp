// The whole instrument on its factory patches: the default patch holding a 16-key chord
// with every effect on, as a share of one core (voices and effects apart too), and the
// worst block when 16 keys start, with and without a second full factory patch loading
// just before them, as a share of the block's time budget.
#include "engine/parameters/ParameterIDs.h"
#include "processor/Paths.h"
#include "processor/PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <numeric>
#include <vector>

namespace
{
constexpr int chordSize = 16;
const juce::String defaultPatch { "Morvex 3 Persuader.xml" };
const juce::String secondPatch { "Glass Pad.xml" };

// CPU time of this thread in microseconds: a block's own cost, without preemption.
double threadMicroseconds()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec * 1e6 + (double) t.tv_nsec * 1e-3;
}

juce::MidiBuffer chord(bool on)
{
    juce::MidiBuffer midi;
    for (int i = 0; i < chordSize; ++i)
        midi.addEvent(on ? juce::MidiMessage::noteOn(1, 36 + i * 3, (juce::uint8) 100)
                         : juce::MidiMessage::noteOff(1, 36 + i * 3),
                      0);
    return midi;
}

// A processor under scratch folders whose factory folder holds the factory patches, so
// it starts on the default patch as the application does.
class Instrument
{
public:
    Instrument(double sampleRate, int blockSize, bool effects) : rate(sampleRate), block(blockSize), buffer(2, blockSize)
    {
        const juce::File factory(MORVEX_FACTORY_PATCH_DIR);
        const juce::File presets(Paths::getPathToPresetsFolder());
        presets.createDirectory();
        for (const auto& file : factory.findChildFiles(juce::File::findFiles, false, "*.xml"))
            file.copyFileTo(presets.getChildFile(file.getFileName()));
        processor = std::make_unique<Morvex3AudioProcessor>();
        setEffects(effects);
        processor->prepareToPlay(rate, blockSize);
        playBlock();
    }

    ~Instrument()
    {
        processor.reset();
        folder.deleteRecursively();
    }

    void setEffects(bool on)
    {
        for (const auto* id : { &ParameterIDs::DistortionState, &ParameterIDs::DelayState, &ParameterIDs::ReverbState })
            if (auto* parameter = processor->getValueTreeState().getParameter(*id))
                parameter->setValueNotifyingHost(on ? 1.0f : 0.0f);
    }

    void setLadderLanes(bool on) { processor->getSynthesiser().setLadderLanes(on); }

    // Message thread: a factory patch, its asynchronous change notices delivered, effects on.
    void loadFactoryPatch(const juce::String& name)
    {
        processor->getPatchManager()->loadPatch(
            juce::File(Paths::getPathToPresetsFolder()).getChildFile(name).getFullPathName());
        juce::MessageManager::getInstance()->runDispatchLoopUntil(2);
        setEffects(true);
    }

    // One block; returns its thread CPU time in microseconds.
    double playBlock(const juce::MidiBuffer& events = {})
    {
        midi = events;
        const double before = threadMicroseconds();
        processor->processBlock(buffer, midi);
        return threadMicroseconds() - before;
    }

    double blockMicroseconds() const { return 1e6 * block / rate; }

    const double rate;
    const int block;

private:
    juce::File folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                            .getChildFile("morvex-bench-" + juce::Uuid().toString());
    Paths::ScopedRoots roots { { folder.getChildFile("user"), folder.getChildFile("machine") } };
    std::unique_ptr<Morvex3AudioProcessor> processor;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
};

// Arguments: sample rate, block size, keys (0 or 16), effects (0 or 1), ladder lanes (0: each
// voice renders alone, 1: the voices' ladder paths run together). core_pct is the share of
// one core; the voices' share is the difference to the run without effects, the effects'
// share the run without keys.
void BM_DefaultPatch(benchmark::State& state)
{
    Instrument instrument((double) state.range(0), (int) state.range(1), state.range(3) != 0);
    instrument.setLadderLanes(state.range(4) != 0);
    if (state.range(2) != 0)
        instrument.playBlock(chord(true));
    // Past the attacks, into the held chord.
    for (int b = 0; b < (int) (0.5 * instrument.rate) / instrument.block; ++b)
        instrument.playBlock();

    double spent = 0.0;
    for (auto _ : state)
        spent += instrument.playBlock();
    state.counters["core_pct"] = 100.0 * spent / ((double) state.iterations() * instrument.blockMicroseconds());
}

// Argument: whether a second full factory patch loads before the 16 note-ons. Each round
// releases the chord, lets it fade, then starts it again; the worst of the note-on block
// and the three after it counts. The rounds' median shows the engine; their worst also
// shows what else the machine ran.
void BM_WorstBlockAsKeysStart(benchmark::State& state)
{
    const bool load = state.range(0) != 0;
    Instrument instrument(96000.0, 64, true);
    std::vector<double> roundWorsts;
    for (auto _ : state)
    {
        instrument.playBlock(chord(false));
        for (int b = 0; b < 300; ++b)
            instrument.playBlock();
        if (load)
            instrument.loadFactoryPatch(roundWorsts.size() % 2 == 0 ? secondPatch : defaultPatch);
        double roundWorst = instrument.playBlock(chord(true));
        for (int b = 0; b < 3; ++b)
            roundWorst = std::max(roundWorst, instrument.playBlock());
        roundWorsts.push_back(roundWorst);
    }
    std::sort(roundWorsts.begin(), roundWorsts.end());
    const double worst = roundWorsts.back();
    const double mean = std::accumulate(roundWorsts.begin(), roundWorsts.end(), 0.0) / (double) roundWorsts.size();
    const auto percent = [&instrument](double us) { return 100.0 * us / instrument.blockMicroseconds(); };
    state.counters["worst_block_us"] = worst;
    state.counters["worst_budget_pct"] = percent(worst);
    state.counters["mean_worst_budget_pct"] = percent(mean);
    state.counters["median_worst_budget_pct"] = percent(roundWorsts[roundWorsts.size() / 2]);
}
} // namespace

BENCHMARK(BM_DefaultPatch)
    ->ArgNames({ "rate", "block", "keys", "effects", "lanes" })
    ->Args({ 48000, 512, chordSize, 1, 1 })
    ->Args({ 48000, 512, chordSize, 1, 0 })
    ->Args({ 48000, 512, chordSize, 0, 1 })
    ->Args({ 48000, 512, 0, 1, 1 })
    ->Args({ 96000, 64, chordSize, 1, 1 })
    ->Args({ 96000, 64, chordSize, 1, 0 })
    ->Args({ 96000, 64, chordSize, 0, 1 })
    ->Args({ 96000, 64, 0, 1, 1 })
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorstBlockAsKeysStart)->ArgName("load")->Arg(0)->Arg(1)->Iterations(40)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI framework;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
