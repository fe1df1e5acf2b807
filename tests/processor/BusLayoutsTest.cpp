/*
 * Checks that a layout is accepted when its output bus is mono or stereo, and refused when it is
 * wider, disabled or missing.
 */
#include "processor/BusLayouts.h"

#include <gtest/gtest.h>

namespace
{
TEST(BusLayouts, OnlyMonoOrStereoOutput)
{
    const std::pair<juce::AudioChannelSet, bool> cases[] {
        { juce::AudioChannelSet::mono(), true },
        { juce::AudioChannelSet::stereo(), true },
        { juce::AudioChannelSet::create5point1(), false },
        { juce::AudioChannelSet::quadraphonic(), false },
        { juce::AudioChannelSet::disabled(), false },
    };
    for (const auto& [set, accepted] : cases)
    {
        // Input buses stay empty in each case, so the verdict rests on the output.
        juce::AudioProcessor::BusesLayout layout;
        layout.outputBuses.add(set);
        EXPECT_EQ(BusLayouts::isSupported(layout), accepted) << set.getDescription();
    }
    EXPECT_FALSE(BusLayouts::isSupported({})) << "no output bus";
}
} // namespace
