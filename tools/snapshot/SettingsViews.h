#pragma once

#include "tools/snapshot/SnapshotStage.h"

// The settings dialogue as the cog opens it, into PNG files: the options alone (an editor outside
// the application's window), and inside the application's own window over the tests' null device
// type with two MIDI inputs, once at the top (the device block) and once scrolled to the options.
bool renderSettingsViews(const SnapshotStage::Options& options, const juce::File& out);
