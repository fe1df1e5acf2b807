#pragma once

#include "tools/snapshot/SnapshotStage.h"

// The XMod editor's snapshots in one skin: the extended view focused on "VCFFreq", the XMod
// editor alone at the canvas's own scale, and (with withOverlay) the editor under its lock
// overlay. Written as <skin>-xmod-*.png; false when a file could not be written.
bool renderXModViews(SnapshotStage& stage, int width, const juce::File& out, const juce::String& skin,
                     bool withOverlay);
