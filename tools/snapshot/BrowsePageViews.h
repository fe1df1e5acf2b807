#pragma once

#include "tools/snapshot/SnapshotStage.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The browse page on its own over the stage's library, under the browser look of a skin
// (0 MKI, 1 MKII, 2 MKIII), with a collection chosen, a patch current and a few program
// changes assigned: "<skin>-browse-page.png" without the program-change column and
// "<skin>-browse-page-program-change.png" with it.
bool renderBrowsePageViews (SnapshotStage& stage, int skin, const juce::String& skinName, const juce::File& out,
                            const std::function<bool (const juce::Image&, const juce::File&)>& write);
