#pragma once

#include "processor/MidiCCManager.h"
#include "tests/gui/harness/Pump.h"
#include "tests/support/realtime/RealtimeProbe.h"

#include <initializer_list>
#include <thread>
#include <utility>

// The rig of the learnt-controller audio-thread tests: controllers bound as a loaded patch
// binds them, and a burst of controller moves on a thread of its own, counted by the probe.
namespace LearntControllers
{
// Binds each parameter to its controller number, then lets the listeners settle.
inline void bind(MidiCCManager& midi, std::initializer_list<std::pair<const char*, int>> bindings)
{
    for (const auto& [id, cc] : bindings)
        midi.mappingTree.appendChild(juce::ValueTree("MAPPING", { { "id", id }, { "cc", cc } }), nullptr);
    Pump::forMilliseconds(20);
}

// Runs the moves on another thread, as the audio thread would, and answers its heap calls.
template <typename Moves>
long heapCallsOnAudioThread(Moves moves)
{
    long heapCalls = 0;
    std::thread audio([&] {
        RealtimeProbe::Recording recording;
        moves();
        recording.stop();
        heapCalls = recording.heapCalls();
    });
    audio.join();
    return heapCalls;
}
} // namespace LearntControllers
