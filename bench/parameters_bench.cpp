// Cost of handing host parameter changes to the audio side: queue pushes,
// drains and follower ticks.

#include "engine/parameters/RampedParameter.h"
#include "engine/parameters/RampedQueueableParameter.h"
#include "engine/parameters/StaticParameter.h"
#include "tests/engine/parameters/ParameterTestRig.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <deque>

namespace
{
using namespace ParameterTestRig;

/** N followers of one kind on "Level", each with a setter that keeps the last value. */
template <typename Follower>
struct Bench
{
    explicit Bench (int count)
    {
        stage->setSampleRate (48000.0f);
        for (int i = 0; i < count; ++i)
            stage->initialiseParameter (followers.emplace_back(), [this] (float v) { sink = v; }, "Level");
        stage->updateParameters (32);
    }

    Tree tree;
    MacroManager registry;
    std::unique_ptr<Stage> stage = std::make_unique<Stage> (tree.state, 48000.0f, registry);
    std::deque<Follower> followers;
    float sink = 0.0f;
};

struct Probe : Parameter
{
    void parameterValueChanged (int, float) override {}
    void tick (float) override {}
};

void queuePushAndDrain (benchmark::State& state)
{
    auto queue = std::make_unique<ParameterChangeQueue>();
    Probe probe;
    const auto count = (int) state.range (0);
    int handled = 0;

    for (auto _ : state)
    {
        for (int i = 0; i < count; ++i)
            queue->push (&probe);
        queue->drain ([&] (Parameter&) { ++handled; });
    }

    benchmark::DoNotOptimize (handled);
    state.SetItemsProcessed (state.iterations() * count);
}

// One host change on the message thread reaching every static follower, then one drain.
void staticChangeAndDrain (benchmark::State& state)
{
    Bench<StaticParameter> bench ((int) state.range (0));
    int i = 0;

    for (auto _ : state)
    {
        bench.tree.setHostValue ("Level", (float) (++i & 1));
        bench.stage->processParameterChangeQueue (32);
    }

    benchmark::DoNotOptimize (bench.sink);
    state.SetItemsProcessed (state.iterations() * state.range (0));
}

// A queueable follower's whole ramp: the change, then the drains that take its four steps.
void queueableRampToTarget (benchmark::State& state)
{
    Bench<RampedQueueableParameter> bench ((int) state.range (0));
    int i = 0;

    for (auto _ : state)
    {
        bench.tree.setHostValue ("Level", (float) (++i & 1));
        for (int drain = 0; drain < 3; ++drain)
            bench.stage->processParameterChangeQueue (32);
    }

    benchmark::DoNotOptimize (bench.sink);
    state.SetItemsProcessed (state.iterations() * state.range (0));
}

// What a sub-block pays when nothing changed: two empty drains.
void idleDrain (benchmark::State& state)
{
    Bench<StaticParameter> bench (64);

    for (auto _ : state)
        bench.stage->processParameterChangeQueue (32);
}

// updateParameters over idle ramped followers: one flag test each.
void idleUpdateParameters (benchmark::State& state)
{
    Bench<RampedParameter> bench ((int) state.range (0));

    for (auto _ : state)
        bench.stage->updateParameters (32);

    state.SetItemsProcessed (state.iterations() * state.range (0));
}
} // namespace

BENCHMARK (queuePushAndDrain)->Arg (1)->Arg (64)->Arg (4096);
BENCHMARK (staticChangeAndDrain)->Arg (1)->Arg (64);
BENCHMARK (queueableRampToTarget)->Arg (1)->Arg (64);
BENCHMARK (idleDrain);
BENCHMARK (idleUpdateParameters)->Arg (64);

int main (int argc, char** argv)
{
    // The benchmark thread is the message thread, as the GUI thread is in the program.
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
