/*
 * Shows a tree's children as list rows and passes the type name of a clicked one to a callback.
 * The object is its own model and reads the referenced tree on each count, paint and click, so the
 * tree must outlive it. After the tree changes, triggerAsyncUpdate leads to one refresh of height,
 * rows and pixels.
 */
#include "browser/shell/ExportListBox.h"

#include "gui/toolkit/KVJuce_UPB_LookAndFeel.h"
#include "gui/toolkit/UPB_StyleSheet.h"

ExportListBox::ExportListBox (juce::ValueTree& collectionsToShow) : collections (collectionsToShow)
{
    setModel (this);
    updateRowHeight();
}

ExportListBox::~ExportListBox()
{
    cancelPendingUpdate();
    // The model base is destroyed before the list base, so the list must let go of it here.
    setModel (nullptr);
}

void ExportListBox::updateRowHeight()
{
    // Truncation comes before doubling: a multiplier of 0.5 gives 17.5, then 17, then 34.
    setRowHeight (juce::jmax (1, 2 * static_cast<int> (35.0f * UPB_StyleSheet::fontSizeMultiplier)));
}

int ExportListBox::getNumRows()
{
    return collections.getNumChildren();
}

void ExportListBox::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool isSelected)
{
    const auto child = collections.getChild (row);
    if (auto* look = dynamic_cast<KVJuce_UPB_LookAndFeel*> (&getLookAndFeel()); look != nullptr && child.isValid())
        look->drawListboxRow (row, g, width, height, child.getType().toString(), isSelected);
}

void ExportListBox::listBoxItemClicked (int row, const juce::MouseEvent&)
{
    if (const auto child = collections.getChild (row); child.isValid() && onRowClicked)
        onRowClicked (child.getType().toString());
}

void ExportListBox::backgroundClicked (const juce::MouseEvent&)
{
    deselectAllRows();
}

void ExportListBox::handleAsyncUpdate()
{
    updateRowHeight();
    updateContent();
    repaint();
}
