#pragma once

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <sys/resource.h>

// The measurements the editor benchmarks share: full repaints of a component, and the share
// of one core this process spends while the message loop idles.
namespace EditorBenchmarks
{
// Times full repaints of the component at its size into one image; the first, which may
// decode and cache images, stays outside the timing.
inline void measureFullRepaints(benchmark::State& state, juce::Component& component)
{
    juce::Image image(juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g(image);
    component.paintEntireComponent(g, true);
    for (auto _ : state)
        component.paintEntireComponent(g, true);
    benchmark::DoNotOptimize(image.getPixelAt(10, 10));
}

// User and system time of the whole process so far.
inline double processCpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec); };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Runs the message loop for the time given and answers the process's share of one core in it.
inline double corePercentWhileIdle(int milliseconds)
{
    const auto before = processCpuSeconds();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
    return 100.0 * (processCpuSeconds() - before) / (milliseconds / 1000.0);
}
} // namespace EditorBenchmarks
