#pragma once

// One processor for a whole run, prepared for short blocks, and what a block of it must give.
#include "processor/PluginProcessor.h"

namespace fuzz
{
Morvex3AudioProcessor& processor();

// Renders one block with a note starting in it; checks the output is finite.
void renderOneBlock();
} // namespace fuzz
