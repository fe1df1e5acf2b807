// The device selector as the settings dialogue opens it on the test-only null device type: the time
// to build it, and the cost of its 1000-ms poll, given as the share of one core it takes.
#include "standalone/devices/KV_AudioDeviceSelectorComponent.h"
#include "standalone/devices/MidiInputPorts.h"
#include "tests/standalone/NullAudioDevice.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
// Two MIDI inputs, as a user with a keyboard and a pad controller has; the platform's list needs
// a MIDI service this machine may not run.
class TwoMidiInputs : public MidiInputPorts
{
public:
    juce::Array<juce::MidiDeviceInfo> getAvailableInputs() override
    {
        return { juce::MidiDeviceInfo ("Keys", "keys"), juce::MidiDeviceInfo ("Pads", "pads") };
    }
    bool isEnabled (juce::AudioDeviceManager&, const juce::String& identifier) override { return identifier == "keys"; }
    void setEnabled (juce::AudioDeviceManager&, const juce::String&, bool) override {}
};

struct OpenDevices
{
    OpenDevices()
    {
        NullDeviceScript script;
        script.outputChannels = { "Out 1", "Out 2", "Out 3", "Out 4" };
        manager.addAudioDeviceType (std::make_unique<NullAudioDeviceType> (script));
        manager.initialise (0, 2, nullptr, false);
    }

    std::unique_ptr<KV_AudioDeviceSelectorComponent> openSelector()
    {
        // As the settings dialogue builds it: no minimums, MIDI inputs, no MIDI output, stereo pairs.
        auto selector = std::make_unique<KV_AudioDeviceSelectorComponent> (manager, 0, 0, 0, 2, true, false, true, false);
        selector->setBounds (0, 0, 552, 542);
        return selector;
    }

    TwoMidiInputs inputs;
    ScopedMidiInputPorts inputsInUse { inputs };
    juce::AudioDeviceManager manager;
};

/** Runs one poll tick per iteration and reports its cost as the percent of one core that a tick
    every 1000 ms takes. */
template <typename Tick>
void measureTicks (benchmark::State& state, Tick&& tick)
{
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        tick();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    state.counters["core_percent"] = elapsed.count() / (double) state.iterations() * 100.0;
}
} // namespace

static void BM_OpenSelector (benchmark::State& state)
{
    OpenDevices devices;
    for (auto _ : state)
    {
        auto selector = devices.openSelector();
        benchmark::DoNotOptimize (selector->getHeight());
    }
}
BENCHMARK (BM_OpenSelector)->Unit (benchmark::kMicrosecond);

static void BM_PollTick (benchmark::State& state)
{
    OpenDevices devices;
    auto selector = devices.openSelector();
    measureTicks (state, [&] { selector->updateAllControls(); });
}
BENCHMARK (BM_PollTick)->Unit (benchmark::kMicrosecond);

// An upper bound: the tick followed by a paint of the whole selector, where the screen only
// repaints what changed.
static void BM_PollTickWithFullRepaint (benchmark::State& state)
{
    OpenDevices devices;
    auto selector = devices.openSelector();
    measureTicks (state, [&]
    {
        selector->updateAllControls();
        auto image = selector->createComponentSnapshot (selector->getLocalBounds());
        benchmark::DoNotOptimize (image.getWidth());
    });
}
BENCHMARK (BM_PollTickWithFullRepaint)->Unit (benchmark::kMicrosecond);

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
