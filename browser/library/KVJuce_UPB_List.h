#pragma once

#include "gui/toolkit/TransformablePopup.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class KVJuce_UniversalPatchManager;
class KVJuce_UPB_MDL_Manager;
class KVJuce_UPB_AlertManager;

// A filter column of the browse page (collection, category, types, timbres) and
// the base of the patch list: a list box over its own tree, one child per row
// with the row text as its type, row 0 "ALL". The list box selection is mirrored
// into the rows' "selected" properties, which the browse page listens to, and
// stored in the browser's GUI state under the list's key. The collection list
// also has a row menu to export or rename the lowest selected collection.
class KVJuce_UPB_List : public juce::ListBox, public juce::ListBoxModel, public juce::AsyncUpdater
{
public:
    KVJuce_UPB_List (juce::Identifier treeType, std::shared_ptr<juce::ValueTree>& guiProperties,
                     juce::Identifier listStateKey, KVJuce_UniversalPatchManager& patchManager,
                     KVJuce_UPB_MDL_Manager* libraryManager, KVJuce_UPB_AlertManager& alertManager);
    ~KVJuce_UPB_List() override;

    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool isSelected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void selectedRowsChanged (int lastRowSelected) override;
    void handleAsyncUpdate() override;

    // "ALL" and one row per tag ("Init" left out), sorted, "ALL" selected.
    void setDataList (juce::Array<juce::String> tags);
    // One row for the tag unless the list holds it; nothing is sorted.
    void setData (juce::String tag);
    // 1 A to Z, 2 Z to A; the collection list always sorts by factory order.
    void sortData (int sortType);
    // Selects a row from code and marks it "selected"; the last flag is unused.
    void setToValue (int row, bool deselectOthers, bool);
    juce::Array<juce::var> getSelectedRowsAsInts() const;

    virtual void doRowSelected (int row);
    virtual void selectPrev (bool extend);
    virtual void selectNext (bool extend);
    // Fills the row menu; the browse page calls it on the collection list only.
    virtual void initListPopup();

    // The text of row index, empty when there is no such row.
    juce::String rowText (int row) const;
    // The lowest selected row's text, empty when nothing is selected.
    juce::String firstSelectedText() const;
    int findRow (const juce::String& text) const;

    std::function<void (juce::String)> exportCallback;
    std::function<void (juce::Identifier newName, juce::Identifier oldName)> renameCallback;
    juce::String pendingNewName;
    std::shared_ptr<juce::ValueTree>& guiProperties;
    const juce::Identifier listStateKey;
    juce::ValueTree listTree;
    KVJuce_UniversalPatchManager& patchManager;
    KVJuce_UPB_AlertManager& alertManager;
    KVJuce_UPB_MDL_Manager* const libraryManager;
    int sortType = 1;
    // -1 first in the page's left/right focus chain, 1 last, 0 between.
    int focusPosition = 0;
    bool selectingFromCode = false;
    TransformablePopup listPopup;

    static constexpr int renameItemId = 2;

protected:
    void updateRowHeight();
    void storeSelection();
    // The left/right arrow focus chain; false for any other key.
    bool moveFocusAlongChain (const juce::KeyPress&);
    // Up and Down stepping of a tag list; `step` -1 or 1.
    void stepSelection (int step, bool extend);
    void showRowMenu();

private:
    void showRenameDialogue();
    void setRenameEnabled (bool enabled);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KVJuce_UPB_List)
};
