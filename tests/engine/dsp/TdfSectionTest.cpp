/*
 * Sends the same signal through a juce::dsp::IIR::Filter and a TdfSection that read one
 * coefficient object, then compares the results by their bits. Both sides work in place on their
 * own copy of the input, block by block, and keep their state across blocks.
 */
#include "engine/dsp/DistortionCore.h"
#include "engine/dsp/TdfSection.h"

#include <gtest/gtest.h>
#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace
{
using Maker = juce::dsp::IIR::ArrayCoefficients<float>;
using Coefficients = juce::dsp::IIR::Coefficients<float>;

// A loud noise burst, then silence long enough for the states to fall below the flush level.
std::vector<float> burstThenSilence()
{
    // The fixed seed repeats the same burst for each case.
    std::mt19937 gen(3);
    std::uniform_real_distribution<float> dist(-4.0f, 4.0f);
    std::vector<float> x(8192, 0.0f);
    for (size_t i = 0; i < 1024; ++i)
        x[i] = dist(gen);
    return x;
}
} // namespace

// The hand-stepped sections give the framework filter's samples exactly, in blocks of uneven
// length, including the flush of tiny states at each block's end.
TEST(TdfSection, StepsTheFrameworkFiltersBitForBit)
{
    const float rate = 192000.0f;
    const struct
    {
        const char* what;
        // Six values describe a second-order design. A first-order one has four, so that case
        // leaves this empty and is designed in the loop.
        std::array<float, 6> design;
        int order;
    } cases[] {
        { "low shelf", Maker::makeLowShelf(rate, 100.0f, 0.70710677f, 2.0f), 2 },
        { "high shelf cut", Maker::makeHighShelf(rate, 1200.0f, 0.70710677f, 0.03f), 2 },
        { "first-order low-pass", {}, 1 },
    };
    const auto input = burstThenSilence();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A first-order pass-through just to create the object. The design replaces it before the
        // filter is built, so the filter starts with the right order.
        Coefficients::Ptr coefficients = new Coefficients(1.0f, 0.0f, 1.0f, 0.0f);
        if (c.order == 2)
            *coefficients = c.design;
        else
            *coefficients = Maker::makeFirstOrderLowPass(rate, 3000.0f);
        juce::dsp::IIR::Filter<float> framework(coefficients);
        TdfSection section;

        auto expected = input, actual = input;
        int mismatches = 0;
        // The lengths run 37, 50, 63, 15, 28 and so on, between 13 and 73.
        for (size_t start = 0, length = 37; start < input.size(); start += length, length = length % 61 + 13)
        {
            const size_t n = std::min(length, input.size() - start);
            float* channel[] = { expected.data() + start };
            juce::dsp::AudioBlock<float> block(channel, 1, n);
            framework.process(juce::dsp::ProcessContextReplacing<float>(block));
            // JUCE stores these already divided by a0 and without it: five values for second
            // order, three for first.
            const float* raw = coefficients->getRawCoefficients();
            for (size_t i = start; i < start + n; ++i)
                actual[i] = c.order == 2 ? section.stepSecondOrder(raw, actual[i]) : section.stepFirstOrder(raw, actual[i]);
            section.flush();
        }
        // Comparing bytes also tells -0.0 from 0.0, which == would treat as equal.
        for (size_t i = 0; i < input.size(); ++i)
            mismatches += std::memcmp(&expected[i], &actual[i], sizeof(float)) != 0;
        EXPECT_EQ(mismatches, 0);
        EXPECT_EQ(actual.back(), 0.0f); // flushed to zero, not left denormal
    }
}
