#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

class KV_DistortionStage;
class KV_DelayStage;
class KV_ReverbStage;
class KV_OutputAmpStage;

// The frame around the global effects: a block is cut into sub-blocks of
// 8 << "subBlockProcessingSize" samples, each run through distortion, delay and
// reverb in that order (each draining its own parameter queues first); after the
// last sub-block the output amplifier runs once over the whole block.
class EffectChain
{
public:
    static constexpr int smallestSubBlock = 8;
    static constexpr int largestSubBlock = 64;

    EffectChain(KV_DistortionStage& distortion, KV_DelayStage& delay, KV_ReverbStage& reverb,
                KV_OutputAmpStage& output) noexcept;

    // The "subBlockProcessingSize" setting, clamped to 0..3 (8 to 64 samples). Any thread.
    void setSubBlockSetting(int setting) noexcept;
    int getSubBlockSize() const noexcept { return subBlockSize.load(); }

    // Runs the effects in place over the first n samples of a mono or stereo buffer.
    // Audio thread.
    void process(juce::AudioBuffer<float>& buffer, int n) noexcept;

private:
    KV_DistortionStage& distortion;
    KV_DelayStage& delay;
    KV_ReverbStage& reverb;
    KV_OutputAmpStage& output;
    std::atomic<int> subBlockSize { largestSubBlock };
};
