#pragma once

#include "tools/snapshot/SnapshotStage.h"

#include <functional>

// Close views of the global strip, the macro panel with MIDI learn off and on, and the three
// effect panels with the delay locked, cut from the extended editor at full canvas size and
// handed to `shoot` with a view name. Leaves learning and the lock as it found them.
bool renderGlobalPanelViews(SnapshotStage& stage,
                            const std::function<bool(const juce::Image& image, const juce::String& view)>& shoot);
