// Cost of the global effects: ns per sample for each effect core and the
// longest block that a tail clear can cause.
#include "engine/dsp/DelayLine.h"
#include "engine/dsp/DistortionCore.h"
#include "engine/dsp/MatrixReverb.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

namespace
{
constexpr int subBlock = 32;

std::vector<float> noise(size_t length)
{
    std::mt19937 gen(1);
    std::uniform_real_distribution<float> dist(-0.5f, 0.5f);
    std::vector<float> x(length);
    for (auto& v : x)
        v = dist(gen);
    return x;
}

void perSample(benchmark::State& state, int64_t samplesPerIteration)
{
    state.counters["ns_per_sample"] = benchmark::Counter((double) (state.iterations() * samplesPerIteration),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["ns_per_sample"] = benchmark::Counter(
        (double) (state.iterations() * samplesPerIteration) * 1e-9,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_DistortionCore(benchmark::State& state)
{
    const float rate = (float) state.range(0);
    DistortionCore core;
    core.prepare(rate);
    core.setDrive(0.8f);
    core.setTone(0.5f);
    auto left = noise(subBlock), right = noise(subBlock);
    for (auto _ : state)
    {
        float* ch[] = { left.data(), right.data() };
        core.process(ch, 2, subBlock, core.advanceDrive(subBlock), false);
        benchmark::DoNotOptimize(left.data());
    }
    perSample(state, subBlock);
}

void BM_DelayLines(benchmark::State& state)
{
    const float rate = (float) state.range(0);
    DelayLine left, right;
    for (auto* line : { &left, &right })
    {
        line->prepare(rate, 2.0f);
        line->setDelayTime(0.375f);
        line->setWetTarget(0.7f);
        line->setFeedbackTarget(0.5f);
    }
    auto inL = noise(subBlock), inR = noise(subBlock);
    std::vector<float> readL(DelayLine::chunkLength), readR(DelayLine::chunkLength);
    for (auto _ : state)
    {
        int p = 0;
        while (p < subBlock)
        {
            const long chunk = std::min<long>({ subBlock - p, left.begin_block(), right.begin_block() });
            left.read_block(readR.data(), chunk); // ping-pong: crossed routing
            right.read_block(readL.data(), chunk);
            left.finish_block(inL.data() + p, readL.data());
            right.finish_block(inR.data() + p, readR.data());
            p += (int) chunk;
        }
        benchmark::DoNotOptimize(inL.data());
    }
    perSample(state, subBlock);
}

void BM_MatrixReverb(benchmark::State& state)
{
    const float rate = (float) state.range(0);
    MatrixReverb reverb;
    reverb.setSampleRate(rate);
    MatrixReverb::Settings s;
    s.size = 1.0f;
    s.decay = 0.6f;
    s.modulationRate = 1.0f;
    s.modulationDepth = 0.3f;
    s.predelaySeconds = 0.1f;
    auto inL = noise(subBlock), inR = noise(subBlock);
    std::vector<float> wetL(subBlock), wetR(subBlock);
    for (auto _ : state)
    {
        const float* in[] = { inL.data(), inR.data() };
        float* wet[] = { wetL.data(), wetR.data() };
        reverb.process(in, wet, 2, subBlock, s);
        benchmark::DoNotOptimize(wetL.data());
    }
    perSample(state, subBlock);
}

// The whole reverb cleared at once, as a single sub-block would do without spreading.
void BM_ReverbClearAtOnce(benchmark::State& state)
{
    MatrixReverb reverb;
    reverb.setSampleRate((float) state.range(0));
    for (auto _ : state)
    {
        reverb.startClear();
        while (! reverb.clearStep(1 << 20))
        {
        }
    }
}

// The longest 64-sample block while a spread clear runs, sub-blocks of 8 samples.
void BM_ReverbClearWorstBlock(benchmark::State& state)
{
    const float rate = (float) state.range(0);
    MatrixReverb reverb;
    reverb.setSampleRate(rate);
    MatrixReverb::Settings s;
    std::vector<float> in(64, 0.1f), wet(64);
    double worst = 0.0;
    for (auto _ : state)
    {
        reverb.startClear();
        bool done = false;
        while (! done)
        {
            const auto start = std::chrono::steady_clock::now();
            for (int q = 0; q < 64; q += 8)
            {
                done = reverb.clearStep(8);
                if (done)
                {
                    const float* i[] = { in.data() };
                    float* w[] = { wet.data() };
                    reverb.process(i, w, 1, 8, s);
                }
            }
            const auto end = std::chrono::steady_clock::now();
            worst = std::max(worst, std::chrono::duration<double, std::micro>(end - start).count());
        }
    }
    const double budget = 64.0 / rate * 1e6;
    state.counters["worst_block_us"] = worst;
    state.counters["budget_share_pct"] = 100.0 * worst / budget;
}
} // namespace

BENCHMARK(BM_DistortionCore)->Arg(48000);
BENCHMARK(BM_DelayLines)->Arg(48000);
BENCHMARK(BM_MatrixReverb)->Arg(48000);
BENCHMARK(BM_ReverbClearAtOnce)->Arg(48000)->Arg(96000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReverbClearWorstBlock)->Arg(96000)->Unit(benchmark::kMillisecond)->Iterations(20);

BENCHMARK_MAIN();
