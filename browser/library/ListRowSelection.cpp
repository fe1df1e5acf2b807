/*
 * Keeps a list box's selection and the marks in its tree in step, and reads the selection back.
 */
#include "browser/library/ListRowSelection.h"

#include "patches/PatchIdentifiers.h"

void ListRowSelection::selectAndMark (juce::ListBox& list, juce::ValueTree& rows, int row, bool deselectOthers)
{
    list.selectRow (row, false, deselectOthers);
    auto child = rows.getChild (row);
    // A row outside the tree has no child to mark. Marks on other children stay, even with
    // deselectOthers.
    if (child.isValid())
        child.setProperty (Constants::PatchIdentifiers::Selected, true, nullptr);
}

juce::Array<juce::var> ListRowSelection::selectedRows (const juce::ListBox& list)
{
    juce::Array<juce::var> rows;
    for (int i = 0; i < list.getNumSelectedRows(); ++i)
        rows.add (list.getSelectedRow (i));
    return rows;
}
