#pragma once

#include <juce_graphics/juce_graphics.h>

// The patch rows' icons, drawn at build in one colour on a transparent ground and
// embedded in the program; the look-and-feel tints them through image-button
// overlays. Each is decoded once through the framework's image cache.
namespace BrowserIcons
{
juce::Image getHeartOutline();
juce::Image getHeart();
juce::Image getAlpha();
// The add and remove buttons' ringed plus and minus.
juce::Image getPlus();
juce::Image getMinus();

// The browse page's buttons: sort menu, library refresh, patch folders, clear program changes.
juce::Image getSort();
juce::Image getRefresh();
juce::Image getFolder();
juce::Image getDelete();
} // namespace BrowserIcons
