#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// The images built into the program itself rather than into the archive: the maker's logo
// ("KVlogowhiteorangedot.png"), the clear-button icon ("exit_icon.png") and the patch rows'
// icons ("heart_outline_icon.png", "heart_icon.png", "alpha_icon.png"), and the add and
// remove icons ("plus_icon.PNG", "minus_icon.png"). The build writes
// them as PNG files, which the GUI library embeds.
struct BuiltinImage
{
    juce::String fileName;
    juce::Image image;
};

std::vector<BuiltinImage> drawBuiltinImages();
