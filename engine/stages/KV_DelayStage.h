#pragma once

#include "engine/dsp/DelayLine.h"
#include "engine/dsp/SwitchCrossfade.h"
#include "engine/parameters/StaticParameter.h"
#include "engine/parameters/XModdedProcessor.h"

#include <atomic>

// The global stereo delay: two delay lines with tempo-synced times in beats,
// wet amount, feedback and a ping-pong mode that cross-routes the lines'
// outputs. It adds its echoes to the effect sub-block in place, and stops
// processing 1.5 s after its wet gain reached 0. A tempo change, a new sample
// rate or a clear request empties both lines.
class KV_DelayStage : public XModdedProcessor
{
public:
    static constexpr float maximumTime = 2.0f; // seconds either line can delay
    static constexpr int leftReadBuffer = 3;   // work-buffer slots used for the lines' outputs
    static constexpr int rightReadBuffer = 2;

    KV_DelayStage(juce::AudioProcessorValueTreeState& tree, float sampleRate, vaxo::TimeUnit& timeUnit,
                  MacroManager& registry);

    // Followers, lines (re-made, so allocating) and routing for rate. Audio stopped.
    void setSampleRate(float rate) override;
    // Takes the shared bank's slots 3 and 2 as the lines' read buffers. Audio stopped.
    void setBuffers(WorkBufferBank& bank) override;
    // Re-reads the tempo, clears the echoes and applies the delay times at the new tempo.
    void tempoChanged(float tempo) override;

    // Asks the next sub-block to empty the delay; any thread.
    void requestClear() noexcept { clearRequest.store(true); }

    // The delay sequence on n samples at offset of every channel, in place.
    void processSubBlock(juce::AudioBuffer<float>& buffer, int offset, int n) noexcept;

private:
    void clearStage() noexcept;
    void applyPendingTimes() noexcept;
    void applyPendingTime(DelayLine& line, std::atomic<bool>& pending, XModParameter& time) noexcept;
    void setWet(float amount) noexcept;

    DelayLine leftLine;
    DelayLine rightLine;
    float* leftRead = nullptr;
    float* rightRead = nullptr;
    XModParameter amount;
    XModParameter leftTime;
    XModParameter rightTime;
    XModParameter feedback;
    dsp::SwitchCrossfade cross;
    StaticParameter pingPongMode;
    StaticParameter timeLink;
    StaticParameter state;
    long idleCounter = 0;
    long idleLength = 0;
    std::atomic<bool> leftTimePending { false };
    std::atomic<bool> rightTimePending { false };
    std::atomic<bool> clearRequest { false };
};
