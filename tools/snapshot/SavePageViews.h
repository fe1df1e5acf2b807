#pragma once

#include "tools/snapshot/SnapshotStage.h"

#include <functional>

// The browser's save page filled from a "Warm Pad" patch and the directories page
// with an extra folder and a chosen row, for review; `shoot` renders the editor
// under a view name. The browser is left on its browse page.
void shootSavePageViews (SnapshotStage& stage, const std::function<void (const juce::String& view)>& shoot);
