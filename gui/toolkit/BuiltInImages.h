#pragma once

#include <juce_graphics/juce_graphics.h>

// The two images built into the program itself rather than the resource archive:
// the maker's logo of the alert boxes and the clear button's icon of the text
// field. Each is decoded once through the framework's image cache.
namespace BuiltInImages
{
juce::Image getLogo();
juce::Image getExitIcon();
} // namespace BuiltInImages
