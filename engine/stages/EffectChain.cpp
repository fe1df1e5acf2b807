/*
 * Cuts an audio block into short steps for three effects in series, then runs the output stage
 * over the whole block at once.
 */
#include "engine/stages/EffectChain.h"

#include "engine/stages/KV_DelayStage.h"
#include "engine/stages/KV_DistortionStage.h"
#include "engine/stages/KV_OutputAmpStage.h"
#include "engine/stages/KV_ReverbStage.h"

#include <algorithm>

EffectChain::EffectChain(KV_DistortionStage& d, KV_DelayStage& e, KV_ReverbStage& r, KV_OutputAmpStage& o) noexcept
    : distortion(d), delay(e), reverb(r), output(o)
{
}

void EffectChain::setSubBlockSetting(int setting) noexcept
{
    // A setting of 2 gives 8 << 2 = 32; -1 gives 8.
    subBlockSize.store(smallestSubBlock << std::clamp(setting, 0, 3));
}

void EffectChain::process(juce::AudioBuffer<float>& buffer, int n) noexcept
{
    const juce::ScopedNoDenormals noDenormals;
    n = std::min(n, buffer.getNumSamples());
    // Read once, so a change made meanwhile waits for the next block.
    const int s = std::clamp(subBlockSize.load(), smallestSubBlock, largestSubBlock);
    for (int q = 0; q < n; q += s)
    {
        // With n = 100 and s = 64 the lengths are 64 and 36.
        const int length = std::min(n - q, s);
        distortion.processSubBlock(buffer, q, length);
        delay.processSubBlock(buffer, q, length);
        reverb.processSubBlock(buffer, q, length);
    }
    output.processBlock(buffer, n);
}
