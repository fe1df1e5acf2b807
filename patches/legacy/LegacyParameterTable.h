#pragma once

#include <juce_core/juce_core.h>
#include <map>

namespace vaxo
{
/** Legacy index -> today's stored parameter ID. */
using LegacyParameterMap = std::map<int, juce::String>;

/** Number of values a legacy program carries: keys 0 to 696. */
inline constexpr int legacyParameterCount = 697;

/** The pan position of the legacy instrument; no parameter of today answers to it. */
inline const juce::String legacyPanPositionID { "PI_PAN_POS" };

/** Builds the table that tells which parameter each value of a legacy program belongs to. */
LegacyParameterMap makeLegacyParameterMap();
} // namespace vaxo
