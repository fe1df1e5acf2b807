#include "bench/EditorBenchmarks.h"
#include "engine/parameters/StateNodes.h"
#include "tools/snapshot/SnapshotStage.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// The editor on a real processor over the built archive and the factory patches. Needs a
// display: run under the virtual one, as the tests do.

namespace
{
namespace Nodes = Constants::StateNodes;

SnapshotStage::Options options(bool extended = false)
{
    return { juce::File(MORVEX_BUILT_ARCHIVE), juce::File(MORVEX_FACTORY_PATCH_DIR), 2, extended };
}

// The standalone application, started with a scratch home and temporary folder, left alone with
// no mouse and no audio: the share of one core it spends, read from the kernel's accounting of
// the process, reported as "core_percent".
long processTicks(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
    {
        if (i == 14)
            utime = std::stol(field);
        if (i == 15)
            stime = std::stol(field);
    }
    return utime + stime;
}

void BM_standaloneAppIdle(benchmark::State& state)
{
    const auto scratch = juce::File::getSpecialLocation(juce::File::tempDirectory)
                             .getChildFile("morvex-idle-" + juce::String(juce::Random::getSystemRandom().nextInt64()));
    const auto home = scratch.getChildFile("home"), tmp = scratch.getChildFile("tmp");
    home.createDirectory();
    tmp.createDirectory();
    std::vector<std::string> env { "HOME=" + home.getFullPathName().toStdString(),
                                   "TMPDIR=" + tmp.getFullPathName().toStdString() };
    for (const char* name : { "DISPLAY", "PATH", "XAUTHORITY" })
        if (const char* value = std::getenv(name))
            env.push_back(std::string(name) + "=" + value);
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string path = MORVEX3_APP_PATH;
    char* argv[] = { path.data(), nullptr };
    pid_t pid = -1;
    if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
    {
        state.SkipWithError("the application did not start");
        return;
    }
    std::this_thread::sleep_for(std::chrono::seconds(5));

    const auto ticksPerSecond = static_cast<double>(sysconf(_SC_CLK_TCK));
    double percent = 0.0;
    for (auto _ : state)
    {
        const auto before = processTicks(pid);
        std::this_thread::sleep_for(std::chrono::seconds(10));
        percent = 100.0 * static_cast<double>(processTicks(pid) - before) / ticksPerSecond / 10.0;
    }
    state.counters["core_percent"] = percent;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    scratch.deleteRecursively();
}

// From createEditor to the first complete paint of the default editor. Warm: the archive open
// and its images extracted and decoded before. Cold: a new extraction folder and no decoded images.
void BM_createEditorToFirstPaint(benchmark::State& state)
{
    const bool cold = state.range(0) != 0;
    SnapshotStage stage(options());
    stage.render();
    stage.dropEditor();
    for (auto _ : state)
    {
        state.PauseTiming();
        std::unique_ptr<Paths::ScopedImages> fresh;
        if (cold)
        {
            juce::ImageCache::releaseUnusedImages();
            const auto cache = juce::File::getSpecialLocation(juce::File::tempDirectory)
                                   .getChildFile("morvex-bench-cache-" + juce::String(juce::Random::getSystemRandom().nextInt64()));
            fresh = std::make_unique<Paths::ScopedImages>(juce::File(MORVEX_BUILT_ARCHIVE), cache);
        }
        state.ResumeTiming();

        std::unique_ptr<juce::AudioProcessorEditor> editor(stage.getProcessor().createEditor());
        auto image = editor->createComponentSnapshot(editor->getLocalBounds(), true, 1.0f);
        benchmark::DoNotOptimize(image.getPixelAt(10, 10));

        state.PauseTiming();
        editor = nullptr;
        fresh = nullptr;
        state.ResumeTiming();
    }
    state.SetLabel(cold ? "cold" : "warm");
}

// One full repaint of the editor at a size.
void BM_fullRepaint(benchmark::State& state)
{
    const bool extended = state.range(2) != 0;
    SnapshotStage stage(options(extended));
    auto& editor = stage.editor();
    editor.setSize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    EditorBenchmarks::measureFullRepaints(state, editor);
    state.SetLabel((juce::String(editor.getWidth()) + " x " + juce::String(editor.getHeight())
                    + (extended ? " extended" : " collapsed")).toStdString());
}

// A skin change through the user settings, and the repaint of the whole editor that follows.
void BM_skinSwitch(benchmark::State& state)
{
    SnapshotStage stage(options(true));
    auto& editor = stage.editor();
    juce::Image image(juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
    juce::Graphics g(image);
    int skin = 0;
    for (auto _ : state)
    {
        skin = (skin + 1) % 3;
        stage.settings().setProperty(Nodes::EditorSkin, skin, nullptr);
        editor.paintEntireComponent(g, true);
    }
    benchmark::DoNotOptimize(image.getPixelAt(10, 10));
}

BENCHMARK(BM_standaloneAppIdle)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_createEditorToFirstPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_fullRepaint)
    ->Args({ 1704, 1080, 0 })
    ->Args({ 1372, 1080, 1 })
    ->Args({ 2607, 2052, 1 })
    ->Args({ 2607, 1652, 0 })
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_skinSwitch)->Unit(benchmark::kMillisecond);
} // namespace
