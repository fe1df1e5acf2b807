#pragma once

#include "tools/snapshot/SnapshotStage.h"

#include <functional>

// The XMod editor's snapshots in one skin, each handed to save under a view name: the extended
// view focused on "VCFFreq" ("xmod-extended"), the XMod editor alone at the canvas's own scale
// ("xmod-panel") and, with withOverlay, the editor under its lock overlay ("xmod-locked").
// False when save failed for any.
bool renderXModViews(SnapshotStage& stage, int width, bool withOverlay,
                     const std::function<bool(const juce::Image&, const juce::String& view)>& save);
