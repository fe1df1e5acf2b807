/*
 * Pins down the contents of the notch lists and the lookup from a beat count to its text. Values
 * are compared as exact floats, so the tests also fix how fractions are rounded.
 */
#include "engine/parameters/TimebaseNotches.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
bool holds (const std::vector<float>& list, float value)
{
    // Exact comparison: the caller must form the fraction with the same rounding as the list, as
    // 1.0f / 92 does.
    return std::find (list.begin(), list.end(), value) != list.end();
}

TEST (TimebaseNotches, ListsAreAscendingWithTheirCounts)
{
    const std::pair<const std::vector<float>*, size_t> lists[] = {
        { &TimebaseNotches::DelayTimeNotchList, 13 }, { &TimebaseNotches::LfoFreqNotchList, 24 },
        { &TimebaseNotches::XLfoPeriodNotchList, 31 }, { &TimebaseNotches::XLfoDelayNotchList, 27 },
        { &TimebaseNotches::XAdsrEnvNotchList, 36 },
    };

    for (const auto& [list, count] : lists)
    {
        EXPECT_EQ (list->size(), count);
        EXPECT_TRUE (std::is_sorted (list->begin(), list->end()));
        // is_sorted accepts equal neighbours, so this second check rules out duplicates; together
        // they prove a strictly ascending list.
        EXPECT_EQ (std::adjacent_find (list->begin(), list->end()), list->end());
    }
}

TEST (TimebaseNotches, EnvelopeListHoldsOneNinetySecondNotNinetySixthOrFortyEighth)
{
    const auto& list = TimebaseNotches::XAdsrEnvNotchList;
    EXPECT_TRUE (holds (list, 1.0f / 92));
    EXPECT_FALSE (holds (list, 1.0f / 96));
    EXPECT_FALSE (holds (list, 1.0f / 48));
}

TEST (TimebaseNotches, ThirdsAreTheNearestSinglePrecisionValues)
{
    // The division is done in double and rounded to float once, which gives the single-precision
    // value closest to the fraction.
    EXPECT_EQ (TimebaseNotches::DelayTimeNotchList[5], (float) (1.0 / 3.0));
    EXPECT_EQ (TimebaseNotches::DelayTimeNotchList[8], (float) (2.0 / 3.0));
    EXPECT_TRUE (holds (TimebaseNotches::LfoFreqNotchList, (float) (4.0 / 3.0)));
}

TEST (TimebaseNotches, BeatTexts)
{
    EXPECT_EQ (TimebaseNotches::TimeToStringMap.size(), 21u);
    EXPECT_EQ (TimebaseNotches::findBeatText (1.5f), juce::String ("1 1/2"));
    EXPECT_EQ (TimebaseNotches::findBeatText (1.0f / 10), juce::String ("1/10"));
    EXPECT_EQ (TimebaseNotches::findBeatText (10.0f), juce::String ("10"));
    // A value without an entry yields an empty optional rather than the nearest text, both between
    // entries (0.3) and at 12.
    EXPECT_FALSE (TimebaseNotches::findBeatText (0.3f).has_value());
    EXPECT_FALSE (TimebaseNotches::findBeatText (12.0f).has_value());
}
} // namespace
