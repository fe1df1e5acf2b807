#pragma once

#include "gui/toolkit/TransformablePopup.h"

#include <juce_gui_basics/juce_gui_basics.h>

class KVJuce_UPB_AlertManager;

// The list of the browser's patch folders on the directories page: the factory
// row, the user row and the extra folders, each with its path; the selected
// row is the one the page's buttons act on. A right-click or Command-click
// offers removing an extra folder, showing a folder and counting its patches.
class AddCollectionListBox : public juce::ListBox, public juce::ListBoxModel, public juce::AsyncUpdater
{
public:
    AddCollectionListBox (KVJuce_UPB_AlertManager& alertManager, juce::Array<juce::File>& directories);
    ~AddCollectionListBox() override;

    // Removes the selected extra folder, or empties the selected factory or user row.
    void deleteSelection();
    // The text of a row, "   [EDIT]" added while it is selected.
    juce::String rowText (int row, bool selected) const;

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool isSelected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void backgroundClicked (const juce::MouseEvent&) override;
    void handleAsyncUpdate() override;

    // The first rows, which stay when emptied.
    static constexpr int fixedRows = 2;

    TransformablePopup popup;

private:
    void showRowMenu (int row);
    void showFileCount (const juce::File& folder);
    void updateRowHeight();

    KVJuce_UPB_AlertManager& alertManager;
    juce::Array<juce::File>& directories;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AddCollectionListBox)
};
