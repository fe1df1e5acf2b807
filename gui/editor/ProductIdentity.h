#pragma once

#include <juce_core/juce_core.h>

// What the application calls itself, shared by the application object and the settings
// dialogue's title.
namespace ProductIdentity
{
inline const juce::String name { "Morvex3" };
inline const juce::String buildType { "Standalone" };
inline const juce::String version { "1.0.1" };
} // namespace ProductIdentity
