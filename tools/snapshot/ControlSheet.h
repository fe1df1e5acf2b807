#pragma once

#include <juce_graphics/juce_graphics.h>

// One sheet of the toolkit's controls in a skin (0 MKI, 1 MKII, 2 MKIII), drawn from the images
// in scope: knobs at their first, middle and last frames with glow, focus and corona, sliders
// with thumb, glow and corona, the rocker family on and off, the ten waveform buttons and the
// value displays. Shared by the control review test and the snapshot tool's gallery.
juce::Image drawControlSheet(int skin);
