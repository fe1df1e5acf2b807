#include "gui/editor/KV_PluginSettingsDialogue.h"
#include "gui/toolkit/DefaultLookAndFeel.h"
#include "tests/standalone/NullAudioDevice.h"
#include "tools/snapshot/SnapshotStage.h"
#include "tools/snapshot/StandaloneStage.h"

#include <benchmark/benchmark.h>

#include <ctime>

// The settings dialogue inside the application's own window, over the tests' null device type
// (its device thread plays the processor at the real pace), and outside it with the options alone.
// Needs a display: run under the virtual one, as the tests do.

namespace
{
void pump(int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}

double cpuSeconds(clockid_t clock)
{
    timespec now {};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1.0e-9;
}

std::unique_ptr<StandaloneStage> makeStandaloneStage()
{
    installDefaultLookAndFeel();
    return std::make_unique<StandaloneStage>(juce::File(MORVEX_BUILT_ARCHIVE), std::make_unique<NullAudioDeviceType>());
}

// From the cog's call to a dialogue laid out in its window, the window before it replaced.
void BM_openSettingsDialogue(benchmark::State& state)
{
    const bool inApplication = state.range(0) != 0;
    std::unique_ptr<StandaloneStage> application;
    std::unique_ptr<SnapshotStage> alone;
    Morvex_Main_Section* section = nullptr;
    if (inApplication)
    {
        application = makeStandaloneStage();
        section = &application->getEditor().getRootComponent().getMainSection();
    }
    else
    {
        alone = std::make_unique<SnapshotStage>(SnapshotStage::Options { juce::File(MORVEX_BUILT_ARCHIVE), {}, 2, false });
        section = &alone->editor().getRootComponent().getMainSection();
    }
    pump(100);
    for (auto _ : state)
    {
        section->showSettingsDialog();
        benchmark::DoNotOptimize(section->getSettingsWindow()->getContentComponent()->getHeight());
        state.PauseTiming();
        pump(5);
        state.ResumeTiming();
    }
    state.SetLabel(inApplication ? "with the device block" : "options only");
}

// The application left alone for 10 s, its editor and settings dialogue open (or the editor alone),
// the dialogue's 1000 ms device poll running: "core_percent" is the whole process's share of one
// core (the device thread's rendering included), "message_thread_percent" the GUI's own.
void BM_idleWithSettingsDialogueOpen(benchmark::State& state)
{
    const bool dialogueOpen = state.range(0) != 0;
    auto application = makeStandaloneStage();
    if (dialogueOpen)
        application->getEditor().getRootComponent().getMainSection().showSettingsDialog();
    pump(3000);

    double process = 0.0, messageThread = 0.0;
    constexpr double seconds = 10.0;
    for (auto _ : state)
    {
        const auto processBefore = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        const auto threadBefore = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        pump(static_cast<int>(seconds * 1000.0));
        process = 100.0 * (cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - processBefore) / seconds;
        messageThread = 100.0 * (cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - threadBefore) / seconds;
    }
    state.counters["core_percent"] = process;
    state.counters["message_thread_percent"] = messageThread;
    state.SetLabel(dialogueOpen ? "dialogue open" : "editor alone");
}

BENCHMARK(BM_openSettingsDialogue)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_idleWithSettingsDialogueOpen)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace
