#include "bench/EditorBenchmarks.h"
#include "engine/parameters/KV_MacroProcessorParameter.h"
#include "engine/parameters/StateNodes.h"
#include "tests/gui/harness/DesktopWindow.h"
#include "tools/snapshot/SnapshotStage.h"

#include <benchmark/benchmark.h>

// The editor with the global strip, the macro panel and the effect panels in place, on a real
// processor over the built archive and the factory patches. Needs a display: run under the
// virtual one, as the tests do.

namespace
{
namespace Nodes = Constants::StateNodes;

SnapshotStage::Options options(bool extended)
{
    return { juce::File(MORVEX_BUILT_ARCHIVE), juce::File(MORVEX_FACTORY_PATCH_DIR), 2, extended };
}

// Maps up to `count` of the editor's initialised controls to the four macros in turn.
int mapControls(SnapshotStage& stage, int count)
{
    auto& tree = stage.getProcessor().getValueTreeState();
    int mapped = 0;
    std::function<void(juce::Component&)> visit = [&](juce::Component& c) {
        if (auto* base = dynamic_cast<Morvex_GUI_Base*>(&c))
            for (auto* slider : base->initialisedSliders)
                if (mapped < count)
                {
                    const auto number = mapped % 4 + 1;
                    auto* macro = dynamic_cast<KV_MacroProcessorParameter*>(tree.getParameter("macro" + juce::String(number)));
                    macro->getMappingTree().appendChild(
                        juce::ValueTree("Mapping", { { Nodes::ParameterID, slider->getName() }, { Nodes::MacroAmount, 0.3 } }),
                        nullptr);
                    ++mapped;
                }
        for (auto* child : c.getChildren())
            visit(*child);
    };
    visit(stage.editor());
    return mapped;
}

// One full repaint of the editor at 1920 x 1080; with range(1) the coronas of a patch with 20
// mappings shown on every mapped control.
void BM_fullRepaint1920x1080(benchmark::State& state)
{
    const bool extended = state.range(0) != 0;
    const bool coronas = state.range(1) != 0;
    SnapshotStage stage(options(extended));
    auto& editor = stage.editor();
    editor.setSize(1920, 1080);
    int mapped = 0;
    if (coronas)
    {
        mapped = mapControls(stage, 20);
        editor.getRootComponent().getMainSection().getMacroPanel().getMacroGUIState().setProperty(Nodes::MacroCoronas, 5,
                                                                                                  nullptr);
        juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    }
    EditorBenchmarks::measureFullRepaints(state, editor);
    state.SetLabel((juce::String(extended ? "extended" : "collapsed")
                    + (coronas ? ", coronas of " + juce::String(mapped) + " mappings" : juce::String()))
                       .toStdString());
}

// The open editor shown in a window, left alone while the message loop runs (the macro panel's
// corona timer keeps ticking): the share of one core this process spends, as "core_percent".
void BM_openEditorIdle(benchmark::State& state)
{
    SnapshotStage stage(options(true));
    auto& editor = stage.editor();
    DesktopWindow window({ 0, 0, editor.getWidth(), editor.getHeight() });
    window.addAndMakeVisible(editor);
    editor.getRootComponent().getMainSection().getMacroPanel().getMacroGUIState().setProperty(Nodes::MacroCoronas, 1,
                                                                                              nullptr);
    juce::MessageManager::getInstance()->runDispatchLoopUntil(2000);
    double percent = 0.0;
    for (auto _ : state)
    {
        percent = EditorBenchmarks::corePercentWhileIdle(10000);
    }
    state.counters["core_percent"] = percent;
    window.removeAllChildren();
}

BENCHMARK(BM_fullRepaint1920x1080)->Args({ 1, 0 })->Args({ 0, 0 })->Args({ 1, 1 })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_openEditorIdle)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
