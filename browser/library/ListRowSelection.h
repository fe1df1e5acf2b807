#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Selection steps shared by the browser's tag lists and pickers, whose rows are
// the children of one tree.
namespace ListRowSelection
{
// Selects the row in the list box and marks its tree child "selected".
void selectAndMark (juce::ListBox& list, juce::ValueTree& rows, int row, bool deselectOthers);

// The selected row numbers, as the list's stored state keeps them.
juce::Array<juce::var> selectedRows (const juce::ListBox& list);
} // namespace ListRowSelection
