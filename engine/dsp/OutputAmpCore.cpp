/*
 * Scales a block in place by the trim, then by the level.
 */
#include "engine/dsp/OutputAmpCore.h"

void OutputAmpCore::process(juce::AudioBuffer<float>& buffer, int n) noexcept
{
    buffer.applyGain(0, n, trim);

    if (previousGain == gain)
    {
        if (gain != 1.0f)
            buffer.applyGain(0, n, gain);
    }
    else if (n > 0 && ! buffer.hasBeenCleared())
    {
        // Cleared samples are all zero, so ramping them would change nothing.
        buffer.applyGainRamp(0, n, previousGain, gain);
    }
    previousGain = gain;
}
