#include "bench/EditorBenchmarks.h"
#include "gui/panels/Morvex_Env_Panel.h"
#include "gui/panels/Morvex_Mixer_Filter_Panel.h"
#include "gui/panels/Morvex_SampleHold_LFO_Panel.h"
#include "gui/panels/Morvex_SubOsc_Panel.h"
#include "gui/panels/Morvex_VCO_Panel.h"
#include "tools/snapshot/SnapshotStage.h"

#include <benchmark/benchmark.h>

#include <chrono>

// The main-section synth panels inside the real editor on a real processor, over the built
// archive and the factory patches. Needs a display: run under the virtual one, as the tests do.
// The idle figure is the application's own, with these panels in it: gui_editor_bench.

namespace
{
SnapshotStage::Options options(bool extended)
{
    return { juce::File(MORVEX_BUILT_ARCHIVE), juce::File(MORVEX_FACTORY_PATCH_DIR), 2, extended };
}

double elapsedMs(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

// One full repaint of the editor with every synth panel in place, at 1920 x 1080.
void BM_fullRepaintWithSynthPanels(benchmark::State& state)
{
    const bool extended = state.range(0) != 0;
    SnapshotStage stage(options(extended));
    auto& editor = stage.editor();
    editor.setSize(1920, 1080);
    EditorBenchmarks::measureFullRepaints(state, editor);
    state.SetLabel(extended ? "1920 x 1080 extended" : "1920 x 1080 collapsed");
}

// Building the six synth panel objects (the five panels, both VCOs) once the archive's images
// are decoded; "budget_percent" is their share of the editor's 300 ms opening budget.
void BM_buildSynthPanels(benchmark::State& state)
{
    SnapshotStage stage(options(false));
    auto& editor = stage.editor();
    auto& tree = stage.getProcessor().getValueTreeState();
    auto& xmod = editor.getRootComponent().getFXSection().getXModPanel();
    double totalMs = 0.0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        {
            Morvex_SubOsc_Panel subOsc(tree, editor, xmod);
            Morvex_VCO_Panel vco1(0, tree, editor, xmod), vco2(1, tree, editor, xmod);
            Morvex_SampleHold_LFO_Panel sampleHold(tree, editor, xmod);
            Morvex_Env_Panel envelopes(tree, editor, xmod);
            Morvex_Mixer_Filter_Panel mixerFilter(tree, editor, xmod);
            state.PauseTiming();
            totalMs += elapsedMs(start);
            state.ResumeTiming();
        }
    }
    state.counters["budget_percent"] = 100.0 * totalMs / static_cast<double>(state.iterations()) / 300.0;
}

// The whole editor from createEditor, warm, for the panels' share of it.
void BM_openEditorWarm(benchmark::State& state)
{
    SnapshotStage stage(options(false));
    stage.render();
    stage.dropEditor();
    for (auto _ : state)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor(stage.getProcessor().createEditor());
        benchmark::DoNotOptimize(editor.get());
        state.PauseTiming();
        editor = nullptr;
        state.ResumeTiming();
    }
}

BENCHMARK(BM_fullRepaintWithSynthPanels)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_buildSynthPanels)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_openEditorWarm)->Unit(benchmark::kMillisecond)->Iterations(10);
} // namespace
