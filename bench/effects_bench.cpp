// Cost of the global effects: ns per sample for each effect core and for the
// chain through the stages, and the longest block that a tail clear can cause.
#include "engine/dsp/DelayLine.h"
#include "engine/dsp/DistortionCore.h"
#include "engine/dsp/MatrixReverb.h"
#include "tests/support/EffectTestLayout.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <random>
#include <vector>

namespace
{
// Samples per timed call in the benches of single effect cores, the same sub-block length that
// BM_EffectChain uses.
constexpr int subBlock = 32;

// The seed is fixed, so equal lengths give equal samples: the left and right buffers filled by two
// calls are identical, and runs can be compared.
std::vector<float> noise(size_t length)
{
    std::mt19937 gen(1);
    std::uniform_real_distribution<float> dist(-0.5f, 0.5f);
    std::vector<float> x(length);
    for (auto& v : x)
        v = dist(gen);
    return x;
}

// CPU time of this thread in microseconds: a block's own cost, without preemption.
double threadMicroseconds()
{
    // Meaningful as a difference of two readings on the same thread. A reading of 2 s and 500000
    // ns is 2000500 microseconds.
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec * 1e6 + (double) t.tv_nsec * 1e-3;
}

// The inverted rate is time per count, and the 1e-9 makes it nanoseconds: a million iterations of
// 32 samples scale to 0.032, and 0.16 s spent on them reads as 5 ns.
void perSample(benchmark::State& state, int64_t samplesPerIteration)
{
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
        // The drive is advanced by the same number of samples that process then handles; the two
        // counts must stay equal.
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
            // A chunk is limited by what is left of the sub-block and by what either line allows,
            // so both lines move on by the same amount. If one allowed 20 samples and the other
            // 32, the sub-block would go through as 20 and then 12. The loop ends because a chunk
            // is at least one sample; a begin_block that returned 0 would hang it.
            const long chunk = std::min<long>({ subBlock - p, left.begin_block(), right.begin_block() });
            left.read_block(readR.data(), chunk); // ping-pong: crossed routing
            right.read_block(readL.data(), chunk);
            // Each line is finished with what the other one read, so both reads must come before
            // either finish.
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
        // The wet signal goes to buffers of its own, so the input noise is the same in each
        // iteration.
        reverb.process(in, wet, 2, subBlock, s);
        benchmark::DoNotOptimize(wetL.data());
    }
    perSample(state, subBlock);
}

// A second of sound into the reverb, so every line and predelay ring holds signal to clear.
void fillWithSound(MatrixReverb& reverb, float rate)
{
    MatrixReverb::Settings s;
    s.size = 1.0f;
    s.decay = 0.6f;
    s.predelaySeconds = 0.5f;
    const auto input = noise(MatrixReverb::maxChunk);
    std::vector<float> wetL(MatrixReverb::maxChunk), wetR(MatrixReverb::maxChunk);
    const float* in[] = { input.data(), input.data() };
    float* wet[] = { wetL.data(), wetR.data() };
    // The comparison with <= makes the input at least one full second. The predelay takes half of
    // it before sound leaves the ring, which leaves the other half to fill the lines.
    for (int done = 0; done <= (int) rate; done += MatrixReverb::maxChunk)
        reverb.process(in, wet, 2, MatrixReverb::maxChunk, s);
}

// The whole reverb cleared at once, as a single sub-block would do without spreading.
void BM_ReverbClearAtOnce(benchmark::State& state)
{
    const float rate = (float) state.range(0);
    MatrixReverb reverb;
    reverb.setSampleRate(rate);
    for (auto _ : state)
    {
        // A clear empties the reverb, so it has to be filled again for each iteration, with the
        // clock stopped.
        state.PauseTiming();
        fillWithSound(reverb, rate);
        state.ResumeTiming();
        reverb.startClear();
        // The step is far larger than a sub-block, to get through the work in as few calls as
        // possible; the loop goes on until clearStep reports the end.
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
        // The refill isn't between the two clock readings, but it does count in the benchmark's
        // own time column. Read the counters for the cost of the clear.
        fillWithSound(reverb, rate);
        reverb.startClear();
        bool done = false;
        while (! done)
        {
            const double start = threadMicroseconds();
            for (int q = 0; q < 64; q += 8)
            {
                // The clear moves on by one sub-block at a time, and the reverb processes sound
                // again from the sub-block in which it ends. The block where that happens
                // therefore holds both kinds of work. Later sub-blocks call clearStep again, and
                // the outer loop relies on it still returning true.
                done = reverb.clearStep(8);
                if (done)
                {
                    const float* i[] = { in.data() };
                    float* w[] = { wet.data() };
                    reverb.process(i, w, 1, 8, s);
                }
            }
            worst = std::max(worst, threadMicroseconds() - start);
        }
    }
    // The time a block lasts as audio: 64 samples at 96 kHz are about 667 microseconds, so a worst
    // block of 100 would be 15 percent.
    const double budget = 64.0 / rate * 1e6;
    state.counters["worst_block_us"] = worst;
    state.counters["budget_share_pct"] = 100.0 * worst / budget;
}
// The chain through the stages at 48 kHz, 512-sample blocks, 32-sample sub-blocks,
// with the effects given by the mask: 1 distortion, 2 delay, 4 reverb.
void BM_EffectChain(benchmark::State& state)
{
    const int mask = (int) state.range(0);
    EffectTestRig rig(48000.0f);
    rig.chain.setSubBlockSetting(2);
    namespace ID = ParameterIDs;
    rig.host.set(ID::DistortionState, (mask & 1) ? 1.0f : 0.0f);
    rig.host.set(ID::DistortionGain, 0.7f);
    rig.host.set(ID::DelayState, (mask & 2) ? 1.0f : 0.0f);
    rig.host.set(ID::DelayTimeL, 0.75f);
    rig.host.set(ID::DelayTimeR, 0.5f);
    rig.host.set(ID::DelayFeedback, 0.5f);
    rig.host.set(ID::DelayPPMode, 1.0f);
    rig.host.set(ID::ReverbState, (mask & 4) ? 1.0f : 0.0f);
    rig.host.set(ID::ReverbMix, 0.4f);

    constexpr int block = 512;
    const auto source = noise(block);
    juce::AudioBuffer<float> buffer(2, block);
    for (auto _ : state)
    {
        // The chain works in place, so the buffer is filled with the source again each time. This
        // copy is part of the measured time.
        for (int c = 0; c < 2; ++c)
            buffer.copyFrom(c, 0, source.data(), block);
        rig.chain.process(buffer, block);
        benchmark::DoNotOptimize(buffer.getReadPointer(0));
    }
    perSample(state, block);
    // Time spent per second of audio, in percent. 1000 iterations are 512000 samples or 10.67 s of
    // audio, scaled to 0.1067; 0.2133 s of work on them reads as 2 percent.
    state.counters["core_share_pct"] = benchmark::Counter(
        (double) (state.iterations() * block) / 48000.0 * 1e-2, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The longest 64-sample block at 96 kHz (8-sample sub-blocks, everything on)
// from a tail clear of the delay and the reverb to the end of the spread clear.
void BM_ClearRequestWorstBlock(benchmark::State& state)
{
    const float rate = 96000.0f;
    EffectTestRig rig(rate);
    rig.chain.setSubBlockSetting(0);
    namespace ID = ParameterIDs;
    rig.host.set(ID::DistortionState, 1.0f);
    rig.host.set(ID::DelayTimeL, 2.0f);
    rig.host.set(ID::DelayFeedback, 0.7f);
    rig.host.set(ID::ReverbMix, 0.4f);
    rig.host.set(ID::ReverbSize, 2.0f);

    constexpr int block = 64;
    const auto source = noise(block);
    juce::AudioBuffer<float> buffer(2, block);
    // Returns the cost of the chain alone, as the buffer is filled before the first clock reading.
    const auto runBlock = [&] {
        for (int c = 0; c < 2; ++c)
            buffer.copyFrom(c, 0, source.data(), block);
        const double start = threadMicroseconds();
        rig.chain.process(buffer, block);
        return threadMicroseconds() - start;
    };
    // 1500 blocks, one second of sound, run before measuring so that the clear meets effects that
    // are already carrying signal.
    for (int i = 0; i < 96000 / block; ++i)
        runBlock();

    // The same number of blocks with and without a clear, so both maxima see the same noise.
    constexpr int blocksPerRun = 4000 / block; // longer than the spread clear takes
    double worst = 0.0, normal = 0.0;
    for (auto _ : state)
    {
        for (int i = 0; i < blocksPerRun; ++i)
            normal = std::max(normal, runBlock());
        // These calls are outside the measured blocks; the clearing itself shows up in the process
        // calls that follow.
        rig.delay.requestClear();
        rig.reverb.requestClear();
        for (int i = 0; i < blocksPerRun; ++i)
            worst = std::max(worst, runBlock());
    }
    const double budget = block / rate * 1e6;
    state.counters["block_without_clear_us"] = normal;
    state.counters["worst_block_us"] = worst;
    state.counters["budget_share_pct"] = 100.0 * worst / budget;
    // The extra cost of the clear over an ordinary block: a worst of 100 against 80 is 20 of 667
    // microseconds, or 3 percent. Timing noise can put the ordinary maximum higher, so the
    // difference is held at 0.
    state.counters["clear_share_pct"] = 100.0 * std::max(0.0, worst - normal) / budget;
}
} // namespace

BENCHMARK(BM_EffectChain)->Arg(1)->Arg(2)->Arg(4)->Arg(7);
// The counters are maxima, and a maximum tends to grow with the number of tries. A fixed iteration
// count keeps runs comparable.
BENCHMARK(BM_ClearRequestWorstBlock)->Iterations(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DistortionCore)->Arg(48000);
BENCHMARK(BM_DelayLines)->Arg(48000);
BENCHMARK(BM_MatrixReverb)->Arg(48000);
BENCHMARK(BM_ReverbClearAtOnce)->Arg(48000)->Arg(96000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReverbClearWorstBlock)->Arg(96000)->Unit(benchmark::kMillisecond)->Iterations(20);

BENCHMARK_MAIN();
