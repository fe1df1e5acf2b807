// Cost of one stage's XMod parameters per sub-block: draining the stage's change queues
// and ticking what waits there, for the 14 parameters of the mixer stage.
#include "tests/support/ParameterTreeHost.h"
#include "tests/support/XModTestLayout.h"

#include <benchmark/benchmark.h>

namespace
{
// Base names, to which modulateAll() appends suffixes such as "LfoDepth". The label in
// runSubBlocks() spells out the count of 14, so a change here has to be made there too.
const juce::StringArray mixerStageIDs { "VCFResonance", "VCAGain", "KbrdTrack", "VCFLfoModDepth", "VCFEnvModDepth",
                                        "VCFVelocity", "VCAVelocity", "VCO1Amp", "VCO2Amp", "SubOscAmp",
                                        "NoiseAmp", "VCAModAmount", "VCFFreq", "HPFCutoff" };

struct MixerStage
{
    MixerStage()
    {
        // The layout is given 11 of the 14 ids as extras, while all 14 are added to the stage.
        juce::StringArray extra = mixerStageIDs;
        extra.removeString ("VCFFreq");
        extra.removeString ("VCFResonance");
        extra.removeString ("VCO1Amp");
        host = std::make_unique<ParameterTreeHost> (makeXModTestLayout (timeUnit, extra));
        stage = std::make_unique<RecordingXModStage> (host->tree, 48000.0f, timeUnit, macros);
        for (const auto& id : mixerStageIDs)
            stage->add (id);
        settle();
    }

    void modulateAll (bool lfo, bool envelope)
    {
        for (const auto& id : mixerStageIDs)
        {
            host->set (id + "LfoShape", 0.0f);
            host->set (id + "LfoRate", 0.5f);
            host->set (id + "LfoDepth", lfo ? 0.3f : 0.0f);
            host->set (id + "EnvAttack", 4.0f);
            host->set (id + "EnvAmp", envelope ? 0.5f : 0.0f);
        }
        settle();
        // The note follows settle(), so the stage has had its passes over the new settings before
        // the envelopes start.
        stage->noteOn (60, 1.0f);
    }

    void settle()
    {
        // Eight passes of 32 samples, 256 in all, keep the work on the setup's own changes out of
        // the timed loop.
        for (int i = 0; i < 8; ++i)
            stage->processParameterChangeQueue (32);
    }

    // Members are destroyed in reverse order: the stage goes before the host, macros and time unit
    // it was built with, and the framework's initialiser goes last.
    juce::ScopedJuceInitialiser_GUI juce;
    vaxo::TimeUnit timeUnit;
    MacroManager macros;
    std::unique_ptr<ParameterTreeHost> host;
    std::unique_ptr<RecordingXModStage> stage;
};

void runSubBlocks (benchmark::State& state, MixerStage& s)
{
    const int subBlock = (int) state.range (0);
    for (auto _ : state)
    {
        s.stage->processParameterChangeQueue (subBlock);
        // Makes the compiler assume memory is read here, so the stage's writes cannot be optimised
        // away.
        benchmark::ClobberMemory();
    }
    state.SetLabel ("14 XMod parameters, " + std::to_string (subBlock) + "-sample sub-block");
}

void BM_XModStageQuiet (benchmark::State& state)
{
    MixerStage s;
    runSubBlocks (state, s);
}

void BM_XModStageLfoModulating (benchmark::State& state)
{
    MixerStage s;
    s.modulateAll (true, false);
    runSubBlocks (state, s);
}

void BM_XModStageLfoAndEnvelopeModulating (benchmark::State& state)
{
    MixerStage s;
    s.modulateAll (true, true);
    runSubBlocks (state, s);
}
} // namespace

BENCHMARK (BM_XModStageQuiet)->Arg (32);
BENCHMARK (BM_XModStageLfoModulating)->Arg (32);
// Three lengths let the fixed cost of a sub-block be told from its cost per sample.
BENCHMARK (BM_XModStageLfoAndEnvelopeModulating)->Arg (8)->Arg (32)->Arg (64);

BENCHMARK_MAIN();
