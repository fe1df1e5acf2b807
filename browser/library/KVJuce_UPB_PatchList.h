#pragma once

#include "browser/library/KVJuce_UPB_List.h"
#include "browser/library/RowTextIndex.h"
#include "patches/KVJuce_UPB_MDL_Manager.h"

class PatchListboxRowComponent;

// The browse page's patch column: one row per patch name that passes the
// filters. Selecting a row loads its patch through the metadata library, and
// the list follows the library's selected node, so a patch loaded anywhere else
// shows as the current row. In program-change mode clicks mark rows for
// dragging to the program-change slots instead of loading them.
class KVJuce_UPB_PatchList : public KVJuce_UPB_List, public KVJuce_UPB_MDL_Manager::Listener
{
public:
    KVJuce_UPB_PatchList (juce::Identifier treeType, std::shared_ptr<juce::ValueTree>& guiProperties,
                          juce::Identifier listStateKey, KVJuce_UniversalPatchManager& patchManager,
                          KVJuce_UPB_MDL_Manager* libraryManager, KVJuce_UPB_AlertManager& alertManager);
    ~KVJuce_UPB_PatchList() override;

    void paintOverChildren (juce::Graphics&) override {}
    bool keyPressed (const juce::KeyPress&) override;

    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool isSelected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void selectedRowsChanged (int lastRowSelected) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent&) override;
    juce::Component* refreshComponentForRow (int row, bool isSelected, juce::Component* existing) override;
    void handleAsyncUpdate() override;

    void doRowSelected (int row) override;
    // Load the patch above or below the current one; nothing at either end or
    // when the current patch is not listed. The flag is unused.
    void selectPrev (bool) override;
    void selectNext (bool) override;
    void initListPopup() override;

    void nodeSelected (juce::ValueTree& node) override;

    // Adds a row unless one of that name exists (the first patch of a name wins).
    void setPatchData (juce::String name, juce::String path, int favourite, int alpha);
    // 1 A to Z, 2 Z to A, 3 favourites first, 4 alpha patches first.
    void sortPatchData (int sortChoice);
    // Selects and shows the row of name (empty: the current patch) without loading it.
    void updatePaintedPatchRow (juce::String name);
    void setAllMultiDragFalse();
    // Copies of the rows marked for dragging, A to Z.
    juce::ValueTree getSortedMultiDragChildren() const;
    int countMarkedRows() const;

    int multidragAnchor = -1;
    std::function<void()> doubleClickCallback;
    juce::Random random;
    bool programChangeMode = false;
    int lastClickedRow = -1;
    juce::ValueTree currentNode;

private:
    void stepToNeighbour (int step);
    // Never the "Init" patch; a factory patch only after a question naming it.
    void deleteSelectedPatch();
    void trashPatch (juce::ValueTree node, const juce::File& file);
    void showSelectedPatchFile();

    RowTextIndex rowTexts { listTree };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KVJuce_UPB_PatchList)
};
