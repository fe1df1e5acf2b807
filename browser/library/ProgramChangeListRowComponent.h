#pragma once

#include "gui/toolkit/TransformablePopup.h"

#include <juce_gui_basics/juce_gui_basics.h>

class KVJuce_UPB_ProgramChangeList;

// One row of the program-change list: takes dropped patches and slots, drags
// its own assignment elsewhere ("Reorder"), lights up while a drag is over it
// or its menu is open, and offers "Clear" on a right click.
class ProgramChangeListRowComponent : public juce::Component, public juce::DragAndDropTarget, private juce::AsyncUpdater
{
public:
    explicit ProgramChangeListRowComponent (KVJuce_UPB_ProgramChangeList& list);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragMove (const SourceDetails&) override {}
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;

    void setRowNumber (int row);
    int getRowNumber() const noexcept { return rowNumber; }
    bool isHighlighted() const noexcept { return highlight; }

    TransformablePopup rowMenu;

private:
    void handleAsyncUpdate() override { repaint(); }
    void initPopup();
    void setHighlight (bool shouldHighlight);
    juce::Image createDragImage (const juce::String& patchName) const;

    KVJuce_UPB_ProgramChangeList& list;
    bool highlight = false;
    int rowNumber = -1;
    const juce::String dragDescription { "Reorder" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgramChangeListRowComponent)
};
