#include "bench/EditorBenchmarks.h"
#include "engine/parameters/StateNodes.h"
#include "gui/panels/Morvex_XMod_Panel.h"
#include "gui/toolkit/KVJuce_UPB_AlertManager.h"
#include "tests/gui/harness/DesktopWindow.h"
#include "tools/snapshot/SnapshotStage.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

// The XMod editor inside the real editor on a real processor over the built archive and the
// factory patches. Needs a display: run under the virtual one, as the tests do.

namespace
{
namespace Nodes = Constants::StateNodes;

SnapshotStage::Options extendedView(bool extended = true)
{
    return { juce::File(MORVEX_BUILT_ARCHIVE), juce::File(MORVEX_FACTORY_PATCH_DIR), 2, extended };
}

Morvex_XMod_Panel& xmodPanelOf(SnapshotStage& stage)
{
    return stage.editor().getRootComponent().getFXSection().getXModPanel();
}

// A focus change: 13 re-bindings, the shape listener, the rate slider's curve and both read-outs.
void BM_focusChange(benchmark::State& state)
{
    SnapshotStage stage(extendedView());
    auto& panel = xmodPanelOf(stage);
    const char* ids[] { "DelayAmount", "VCFFreq" };
    int next = 0;
    for (auto _ : state)
    {
        panel.updateAttachments(ids[next]);
        next ^= 1;
    }
    juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
}

// An editor only for the panels to refer to.
struct BareEditor : juce::AudioProcessorEditor
{
    explicit BareEditor(juce::AudioProcessor& p) : juce::AudioProcessorEditor(p) {}
    void paint(juce::Graphics&) override {}
};

// Building the XMod editor: both read-outs register with every parent's seven sub-parameters.
void BM_buildXModEditor(benchmark::State& state)
{
    SnapshotStage stage(extendedView());
    auto& processor = stage.getProcessor();
    BareEditor editor(processor);
    KVJuce_UPB_AlertManager alerts(&editor);
    for (auto _ : state)
    {
        Morvex_XMod_Panel panel(processor.getValueTreeState(), editor, processor, processor.getXModClipboard(), alerts);
        benchmark::DoNotOptimize(&panel);
    }
}

// The editor on the desktop, left alone after a change had lit both read-outs: the share of one
// core the process spends over ten seconds, reported as "core_percent". The collapsed view, where
// the XMod editor is hidden, is the reference.
void BM_editorIdle(benchmark::State& state)
{
    const bool extended = state.range(0) != 0;
    SnapshotStage stage(extendedView(extended));
    auto& editor = stage.editor();
    DesktopWindow window({ 0, 0, editor.getWidth(), editor.getHeight() });
    window.place(editor, editor.getLocalBounds());
    auto& tree = stage.getProcessor().getValueTreeState();
    for (const char* id : { "VCFFreqLfoDepth", "VCFFreqEnvAmp" })
        tree.getParameter(id)->setValueNotifyingHost(0.5f);
    juce::MessageManager::getInstance()->runDispatchLoopUntil(5000);

    double percent = 0.0;
    for (auto _ : state)
    {
        percent = EditorBenchmarks::corePercentWhileIdle(10000);
    }
    auto& panel = xmodPanelOf(stage);
    state.counters["core_percent"] = percent;
    state.SetLabel(extended ? "extended" : "collapsed");
    state.counters["readout_timers_running"] = static_cast<double>(panel.getLFOPanel().getReadOut().isTimerRunning())
                                               + static_cast<double>(panel.getADSRPanel().getReadOut().isTimerRunning());
}

// Changes made on a thread other than the message thread, as a learnt controller makes them on
// the audio thread: an iteration is a batch of changes; "ns_per_change" is the time of one.
template <typename Change>
void timeOnAnotherThread(benchmark::State& state, Change change)
{
    constexpr int changesPerIteration = 10000;
    double total = 0.0;
    for (auto _ : state)
    {
        double seconds = 0.0;
        std::thread audio([&] {
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < changesPerIteration; ++i)
                change(i);
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        });
        audio.join();
        state.SetIterationTime(seconds);
        total += seconds;
        juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
    }
    state.counters["ns_per_change"] = 1e9 * total / (static_cast<double>(state.iterations()) * changesPerIteration);
}

// The read-out's own hand-over: the parameter looked up, two atomic stores and the poll's mark.
void BM_readOutHandOver(benchmark::State& state)
{
    SnapshotStage stage(extendedView());
    auto& readOut = xmodPanelOf(stage).getLFOPanel().getReadOut();
    timeOnAnotherThread(state, [&readOut](int i) {
        readOut.parameterChanged("DelayAmountLfoRate", static_cast<float>(i % 64) * 0.25f + 0.1f);
    });
}

// A whole sub-parameter change, with every listener of the open editor, the two read-outs among them.
void BM_subParameterChangeWithEditorOpen(benchmark::State& state)
{
    SnapshotStage stage(extendedView());
    stage.editor();
    auto* rate = stage.getProcessor().getValueTreeState().getParameter("DelayAmountLfoRate");
    timeOnAnotherThread(state, [rate](int i) { rate->setValueNotifyingHost(static_cast<float>(i % 128) / 127.0f); });
}

BENCHMARK(BM_focusChange)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_buildXModEditor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_editorIdle)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_readOutHandOver)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_subParameterChangeWithEditorOpen)->UseManualTime()->Unit(benchmark::kMicrosecond);
} // namespace
