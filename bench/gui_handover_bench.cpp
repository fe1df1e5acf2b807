// The GUI's hand-over from other threads: the cost on the calling (audio or host) thread of
// one change of a parameter bound to a product slider through its attachment, against the
// same change with nothing of the GUI bound; and the cost of one tick of the GUI's poll with
// 100 bound controls idle, and with all 100 delivering.
#include "engine/parameters/KV_ProcessorParameterFloat.h"
#include "gui/toolkit/KVJuce_Slider.h"
#include "engine/parameters/MessageThreadPoll.h"
#include "gui/toolkit/SliderAttachment.h"
#include "tests/support/ParameterTreeHost.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <thread>
#include <vector>

namespace
{
constexpr int controlCount = 100;

juce::AudioProcessorValueTreeState::ParameterLayout hundredParameters()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    for (int i = 0; i < controlCount; ++i)
        layout.add(std::make_unique<KV_ProcessorParameterFloat>("p" + juce::String(i), "P " + juce::String(i),
                                                                0.0f, 1.0f, 0.5f));
    return layout;
}

// 100 parameters, each bound to a product slider, as a panel binds them.
struct BoundControls
{
    explicit BoundControls(bool bind)
    {
        if (! bind)
            return;
        for (int i = 0; i < controlCount; ++i)
        {
            sliders.push_back(std::make_unique<KVJuce_Slider>());
            attachments.push_back(std::make_unique<SliderAttachment>(host.tree.getParameter("p" + juce::String(i)),
                                                                     *sliders.back(), nullptr, false, true));
        }
    }

    ~BoundControls()
    {
        attachments.clear();
        sliders.clear();
    }

    juce::RangedAudioParameter& parameter(int i) { return *host.tree.getParameter("p" + juce::String(i)); }

    ParameterTreeHost host { hundredParameters() };
    std::vector<std::unique_ptr<KVJuce_Slider>> sliders;
    std::vector<std::unique_ptr<SliderAttachment>> attachments;
};

// Runs the timed loop on a thread other than the message thread, as the audio thread would.
template <typename Body>
void onAnotherThread(benchmark::State& state, Body body)
{
    std::thread other([&] {
        for (auto _ : state)
            body();
    });
    other.join();
}

void changeOnAnotherThread(benchmark::State& state, bool bound)
{
    BoundControls controls { bound };
    auto& parameter = controls.parameter(0);
    float value = 0.0f;
    onAnotherThread(state, [&] {
        value = value > 0.5f ? 0.25f : 0.75f;
        parameter.setValueNotifyingHost(value);
    });
}

void BM_ParameterChangeWithNothingBound(benchmark::State& state)
{
    changeOnAnotherThread(state, false);
}

void BM_ParameterChangeBoundToASlider(benchmark::State& state)
{
    changeOnAnotherThread(state, true);
}

void BM_PollWithHundredIdleControls(benchmark::State& state)
{
    BoundControls controls { true };
    juce::SharedResourcePointer<MessageThreadPoll> poll;
    for (auto _ : state)
        poll->poll();
}

void BM_PollDeliveringToHundredControls(benchmark::State& state)
{
    BoundControls controls { true };
    juce::SharedResourcePointer<MessageThreadPoll> poll;
    float value = 0.0f;
    for (auto _ : state)
    {
        state.PauseTiming();
        value = value > 0.5f ? 0.25f : 0.75f;
        std::thread([&] {
            for (int i = 0; i < controlCount; ++i)
                controls.parameter(i).setValueNotifyingHost(value);
        }).join();
        state.ResumeTiming();
        poll->poll();
    }
}
} // namespace

BENCHMARK(BM_ParameterChangeWithNothingBound)->UseRealTime();
BENCHMARK(BM_ParameterChangeBoundToASlider)->UseRealTime();
BENCHMARK(BM_PollWithHundredIdleControls);
BENCHMARK(BM_PollDeliveringToHundredControls);
