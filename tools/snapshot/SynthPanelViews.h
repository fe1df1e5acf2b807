#pragma once

#include "tools/snapshot/SnapshotStage.h"

// The synth panels of the main section one to one, collapsed and extended, in a played state:
// a bend and a vibrato depth showing their bars, the filter on its middle model
// and the aftertouch routed to the LFO rate. Files "<skin>-synth-panels-collapsed.png" and
// "<skin>-synth-panels-extended.png" in `out`; answers whether both were written.
bool renderSynthPanelViews(const SnapshotStage::Options& options, const juce::File& out, const juce::String& skinName);
