// The whole instrument on its factory patches at polyphony 16: the default patch holding a
// 16-key chord with every effect on, as a share of one core (voices and effects apart too),
// and the worst block when 16 keys start, with and without a second full factory patch
// loading just before them, and when a patch loads under 16 held keys, as a share of the
// block's time budget. Every case checks that 16 voices sound before it counts.
#include "engine/parameters/ParameterIDs.h"
#include "processor/Paths.h"
#include "processor/PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <condition_variable>
#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <numeric>
#include <thread>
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

// The thread the blocks play on, apart from the message thread as in a host, so that a patch
// the message thread loads does not run on the audio thread's core and caches.
class AudioThread
{
public:
    AudioThread() : thread([this] { serve(); }) {}

    ~AudioThread()
    {
        run({});
        thread.join();
    }

    // Runs the job there and waits for it; an empty job ends the thread.
    void run(std::function<void()> job)
    {
        std::unique_lock lock(mutex);
        pending = std::move(job);
        handedOver = true;
        changed.notify_all();
        changed.wait(lock, [this] { return ! handedOver; });
    }

private:
    void serve()
    {
        for (;;)
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [this] { return handedOver; });
            const bool last = ! pending;
            if (pending)
                pending();
            handedOver = false;
            changed.notify_all();
            if (last)
                return;
        }
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::function<void()> pending;
    bool handedOver = false;
    std::thread thread;
};

// A factory patch as it would be with polyphony 16 and every effect on: the factory patches
// play 8 voices or fewer, and some keep an effect off.
void copyAtFullPolyphony(const juce::File& patch, const juce::File& copy)
{
    auto xml = juce::parseXML(patch);
    jassert(xml != nullptr);
    if (auto* parameters = xml->getChildByName("parameter_data"))
        for (auto* p : parameters->getChildIterator())
        {
            const auto id = p->getStringAttribute("id");
            if (id == ParameterIDs::Polyphony || id == ParameterIDs::DistortionState || id == ParameterIDs::DelayState
                || id == ParameterIDs::ReverbState)
                p->setAttribute("value", 1.0);
        }
    xml->writeTo(copy);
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
            copyAtFullPolyphony(file, presets.getChildFile(file.getFileName()));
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

    int activeVoices()
    {
        auto& synth = processor->getSynthesiser();
        int active = 0;
        for (int i = 0; i < synth.getNumVoices(); ++i)
            active += synth.getVoice(i)->isVoiceActive() ? 1 : 0;
        return active;
    }

    void setLadderLanes(bool on) { processor->getSynthesiser().setLadderLanes(on); }

    // Message thread: a factory patch, its asynchronous change notices delivered.
    void loadFactoryPatch(const juce::String& name)
    {
        processor->getPatchManager()->loadPatch(
            juce::File(Paths::getPathToPresetsFolder()).getChildFile(name).getFullPathName());
        juce::MessageManager::getInstance()->runDispatchLoopUntil(2);
    }

    // One block on the audio thread; returns its thread CPU time in microseconds.
    double playBlock(const juce::MidiBuffer& events = {})
    {
        midi = events;
        double spent = 0.0;
        audio.run([&]
                  {
                      const double before = threadMicroseconds();
                      processor->processBlock(buffer, midi);
                      spent = threadMicroseconds() - before;
                  });
        return spent;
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
    AudioThread audio;
};

// Arguments: sample rate, block size, keys (0 or 16), effects (0 or 1), ladder lanes (0: each
// voice renders alone, 1: the voices' ladder paths run together). core_pct is the share of
// one core; the voices' share is the difference to the run without effects, the effects'
// share the run without keys.
void BM_DefaultPatch(benchmark::State& state)
{
    const int keys = (int) state.range(2);
    Instrument instrument((double) state.range(0), (int) state.range(1), state.range(3) != 0);
    instrument.setLadderLanes(state.range(4) != 0);
    if (keys != 0)
        instrument.playBlock(chord(true));
    // Past the attacks, into the held chord.
    for (int b = 0; b < (int) (0.5 * instrument.rate) / instrument.block; ++b)
        instrument.playBlock();
    if (instrument.activeVoices() != keys)
    {
        state.SkipWithError("the chord does not sound on one voice per key");
        return;
    }

    double spent = 0.0;
    for (auto _ : state)
        spent += instrument.playBlock();
    state.counters["core_pct"] = 100.0 * spent / ((double) state.iterations() * instrument.blockMicroseconds());
}

// The worst of a round's blocks, over the rounds: the median shows the engine, the slowest
// also what else the machine ran.
void reportRoundWorsts(benchmark::State& state, std::vector<double> roundWorsts, double blockMicroseconds)
{
    std::sort(roundWorsts.begin(), roundWorsts.end());
    const double worst = roundWorsts.back();
    const double mean = std::accumulate(roundWorsts.begin(), roundWorsts.end(), 0.0) / (double) roundWorsts.size();
    const auto percent = [blockMicroseconds](double us) { return 100.0 * us / blockMicroseconds; };
    state.counters["worst_block_us"] = worst;
    state.counters["worst_budget_pct"] = percent(worst);
    state.counters["mean_worst_budget_pct"] = percent(mean);
    state.counters["median_worst_budget_pct"] = percent(roundWorsts[roundWorsts.size() / 2]);
}

// The block in which something happens and the three after it, the worst of them.
template <typename Start>
double worstOfFourBlocks(Instrument& instrument, Start&& start)
{
    double worst = start();
    for (int b = 0; b < 3; ++b)
        worst = std::max(worst, instrument.playBlock());
    return worst;
}

// Argument: whether a second full factory patch loads before the 16 note-ons. Each round
// releases the chord, lets it fade, then starts it again.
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
        roundWorsts.push_back(worstOfFourBlocks(instrument, [&] { return instrument.playBlock(chord(true)); }));
        if (instrument.activeVoices() != chordSize)
        {
            state.SkipWithError("the chord does not sound on one voice per key");
            return;
        }
    }
    reportRoundWorsts(state, std::move(roundWorsts), instrument.blockMicroseconds());
}

// A full factory patch loads under a held 16-key chord, whose voices glide to it; each round
// loads the other patch.
void BM_WorstBlockAsPatchLoadsUnderHeldKeys(benchmark::State& state)
{
    Instrument instrument(96000.0, 64, true);
    instrument.playBlock(chord(true));
    std::vector<double> roundWorsts;
    for (auto _ : state)
    {
        for (int b = 0; b < 300; ++b)
            instrument.playBlock();
        if (instrument.activeVoices() != chordSize)
        {
            state.SkipWithError("the chord does not sound on one voice per key");
            return;
        }
        instrument.loadFactoryPatch(roundWorsts.size() % 2 == 0 ? secondPatch : defaultPatch);
        roundWorsts.push_back(worstOfFourBlocks(instrument, [&] { return instrument.playBlock(); }));
    }
    reportRoundWorsts(state, std::move(roundWorsts), instrument.blockMicroseconds());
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
    ->UseRealTime() // the blocks' own time is core_pct; this thread only waits for them
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorstBlockAsKeysStart)->ArgName("load")->Arg(0)->Arg(1)->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorstBlockAsPatchLoadsUnderHeldKeys)->Iterations(40)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI framework;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
