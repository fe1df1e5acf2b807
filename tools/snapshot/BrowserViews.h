#pragma once

#include "tools/snapshot/SnapshotStage.h"

#include <functional>

// The browser's own alerts over its browse page, for review: a collection rename in
// progress and the quick-save confirmation; `shoot` renders the editor under a view name.
// The browser is left on its browse page with no alert open.
void shootBrowserAlertViews (SnapshotStage& stage, const std::function<void (const juce::String& view)>& shoot);
