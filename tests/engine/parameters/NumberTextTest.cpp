#include "engine/parameters/NumberText.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
constexpr double infinity = std::numeric_limits<double>::infinity();

struct NumberCase
{
    juce::var stored;
    double read;
};

TEST (NumberText, ReadsAsTheFrameworkDoesAndAnExponentTooLongForItAsItsLimit)
{
    const NumberCase cases[] {
        { "0.5", 0.5 },
        { " 1.5e2", 150.0 },
        { "-2.5E-3", -0.0025 },
        { "7e000000000000002", 700.0 },       // leading zeros are no digits
        { "1e123456789", infinity },          // nine digits: the framework's own limit
        { "0.0212E7659507095814", infinity }, // as a fuzzed patch held it
        { "-3.1e+12345678901", -infinity },
        { "4e-12345678901", 0.0 },
        { "0e99999999999", 0.0 },
        { "abc e99999999999", 0.0 },          // no number: the exponent is never read
        { "1.5x e99999999999", 1.5 },
        { juce::String::repeatedString ("1", 50000) + "e99999999999", infinity },
        { 0.25, 0.25 },
        { 3, 3.0 },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (NumberText::toDouble (c.stored), c.read) << c.stored.toString();
        if (c.stored.isString())
            EXPECT_EQ (NumberText::toDouble (c.stored.toString()), c.read) << c.stored.toString();
    }
}
} // namespace
