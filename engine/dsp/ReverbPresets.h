#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <array>

// The reverb's five factory presets, parsed from the embedded "savedParams" files.
// Each tree holds "PARAM" children whose "id" and "value" give a reverb parameter
// and its plain (not normalised) value.
namespace ReverbPresets
{
inline constexpr int count = 5;

// Parses the embedded files; slot i is preset i. Message thread.
std::array<juce::ValueTree, count> load();
} // namespace ReverbPresets
