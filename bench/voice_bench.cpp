// Cost of whole voices per output sample (ns_per_sample, printed as an inverted rate with an
// "s" suffix) and as a share of one core (core_percent): one sounding voice per filter model
// and the worst case at 44.1, 48 and 96 kHz; 16 voices at rest; 16 sounding voices whose
// blocks are cut into short sub-blocks after an early LFO half cycle.
#include "processor/Paths.h"
#include "tests/engine/voice/VoiceRig.h"
#include "tests/support/UniqueTempFolder.h"

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

namespace
{
namespace ID = ParameterIDs;
constexpr int block = 512;

// The instrument's folders point into a scratch folder while a benchmark runs.
struct ScratchRoots
{
    ScratchRoots() : folder (createUniqueTempFolder ("morvex-bench-")), roots ({ folder.getChildFile ("user"), folder.getChildFile ("machine") }) {}
    ~ScratchRoots() { folder.deleteRecursively(); }
    juce::File folder;
    Paths::ScopedRoots roots;
};

void report (benchmark::State& state, double outputSamples, double sampleRate)
{
    const double samples = (double) state.iterations() * outputSamples;
    state.counters["ns_per_sample"] = benchmark::Counter (samples * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Seconds of work per second of output, in percent.
    state.counters["core_percent"] = benchmark::Counter (samples / sampleRate / 100.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

enum Patch { model4075 = 0, model4035 = 1, model4023 = 2, worstCase = 3 };

void setUp (VoiceRig& rig, int patch)
{
    rig.plainSaw();
    rig.set (ID::VCFFreq, 2000.0f);
    rig.set (ID::VCFType, (float) (patch == worstCase ? 0 : patch));
    if (patch == worstCase)
    {
        rig.set (ID::VCOSync, 1.0f);
        rig.set (ID::VCO2Amp, 1.0f);
        rig.set (ID::SubOscAmp, 1.0f);
        rig.set (ID::NoiseAmp, 0.5f);
        rig.set (ID::VCO2FmLfoShape, 0.0f);
        rig.set (ID::VCO2FmLfoDepth, 0.5f);
        rig.set (ID::SHLevel1, 0.5f);
        rig.set (ID::KeyboardTrackSwitch, 0.0f);
        rig.set (ID::KeyboardTracking, 0.5f);
        rig.set (ID::VCO1PulseWidthModDepth, 0.5f);
        rig.set (ID::VCO1FmLfoDepth, 0.1f);
        rig.set (ID::VCAVelocity, 0.5f);
    }
}

// One sounding voice, rendered and added to a host buffer as the synthesiser does.
void BM_Voice (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    ScratchRoots scratch;
    const int patch = (int) state.range (0);
    const auto fs = (float) state.range (1);
    VoiceRig rig (fs);
    setUp (rig, patch);
    rig.settle();
    rig.noteOn (48);
    juce::AudioBuffer<float> host (2, block);

    int type = 0;
    for (auto _ : state)
    {
        // The worst case keeps a filter crossfade running.
        if (patch == worstCase && ! rig.voice().mixer.getCore().isCrossfading())
            rig.set (ID::VCFType, (float) (type = (type + 1) % 3));
        rig.voice().renderBlock (block);
        rig.voice().addOutputTo (host, 0, block);
        benchmark::DoNotOptimize (host.getReadPointer (0));
    }
    report (state, block, fs);
    const char* names[] { "4075", "4035", "4023", "worst" };
    state.SetLabel (names[patch]);
}

// Sixteen voices at rest: their control sections run and they render silence.
void BM_IdleVoices (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    ScratchRoots scratch;
    const auto fs = (float) state.range (0);
    VoiceRig rig (fs, 16);
    for (int i = 0; i < 16; ++i)
        rig.voice (i).renderBlock (block);
    juce::AudioBuffer<float> host (2, block);
    for (auto _ : state)
        for (auto& v : rig.voices)
        {
            v->renderBlock (block);
            v->addOutputTo (host, 0, block);
        }
    report (state, block, fs);
}

// Sixteen sounding voices whose every block starts k samples before an LFO half cycle, so
// the rest of the block runs in sub-blocks of k samples.
void BM_ShortSubBlocks (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    ScratchRoots scratch;
    const auto k = (long) state.range (0);
    const float fs = 48000.0f;
    const float lfoHertz = 20.0f;
    VoiceRig rig (fs, 16);
    rig.plainSaw();
    rig.set (ID::LFOFreq, lfoHertz);
    for (int i = 0; i < 16; ++i)
    {
        rig.noteOn (36 + 3 * i, 100, i);
        rig.voice (i).renderBlock (block);
    }
    juce::AudioBuffer<float> host (2, block);
    const auto samplesPerRadian = (float) ((double) fs / (lfoHertz * 2.0 * M_PI));

    for (auto _ : state)
    {
        state.PauseTiming();
        for (auto& v : rig.voices)
        {
            const double phase = v->control.getCore().getLfoPhase();
            const double boundary = phase <= M_PI ? M_PI : 2.0 * M_PI;
            const auto distance = (long) std::floor (samplesPerRadian * (boundary - phase));
            if (distance > k)
                v->renderBlock ((int) (distance - k));
        }
        state.ResumeTiming();
        for (auto& v : rig.voices)
        {
            v->renderBlock (block);
            v->addOutputTo (host, 0, block);
        }
    }
    report (state, block, fs);
}
} // namespace

BENCHMARK (BM_Voice)->ArgsProduct ({ { model4075, model4035, model4023, worstCase }, { 44100, 48000, 96000 } });
BENCHMARK (BM_IdleVoices)->Arg (44100)->Arg (48000)->Arg (96000);
BENCHMARK (BM_ShortSubBlocks)->Arg (1)->Arg (5)->Arg (32);
BENCHMARK_MAIN();
