#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The list of the library's collections on the collection panel: one row per
// child of the collection-list tree, its type the collection name; a clicked
// row's name goes to the row callback. Single selection.
class ExportListBox : public juce::ListBox, public juce::ListBoxModel, public juce::AsyncUpdater
{
public:
    explicit ExportListBox (juce::ValueTree& collections);
    ~ExportListBox() override;

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool isSelected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void backgroundClicked (const juce::MouseEvent&) override;
    void handleAsyncUpdate() override;

    std::function<void (juce::String)> onRowClicked;

private:
    void updateRowHeight();

    juce::ValueTree& collections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExportListBox)
};
