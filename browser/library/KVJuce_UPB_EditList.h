#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <unordered_set>

class KVJuce_UniversalPatchManager;
class KVJuce_UPB_MDL_Manager;

// A tag picker of the save page (collection, category, types, timbres): a list
// box over its own tree of every distinct value of one metadata attribute in
// the library, row 0 "NO TAG". Its selection is mirrored into the rows'
// "selected" properties, which the save page listens to; a multiple-choice
// picker takes at most ten tags, and a rebuild keeps the chosen tags that
// still exist.
class KVJuce_UPB_EditList : public juce::ListBox,
                            public juce::ListBoxModel,
                            public juce::AsyncUpdater,
                            public juce::ValueTree::Listener
{
public:
    KVJuce_UPB_EditList (juce::Identifier treeType, KVJuce_UniversalPatchManager& patchManager,
                         KVJuce_UPB_MDL_Manager* libraryManager);
    ~KVJuce_UPB_EditList() override;

    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool isSelected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void selectedRowsChanged (int lastRowSelected) override;
    void handleAsyncUpdate() override;

    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override { triggerAsyncUpdate(); }
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override { triggerAsyncUpdate(); }

    // Rebuilds the rows from the library's nodes: "attribute" itself, or with
    // multiple "attribute0" to "attribute9". "Init" never becomes a row.
    void setDataList (const juce::ValueTree& library, juce::String attribute, bool multiple);
    void sortData();
    void setToNoTag();
    // Selects a row from code and marks it "selected"; the last flag is unused.
    void setToValue (int row, bool deselectOthers, bool);
    // Selects the remembered tags again, leaving the rows' properties alone.
    void updatePaintedRows();
    void doRowSelected (int row);
    juce::Array<juce::var> getSelectedRowsAsInts() const;

    static constexpr int maximumTags = 10;

    int focusPosition = 0;
    KVJuce_UniversalPatchManager& patchManager;
    KVJuce_UPB_MDL_Manager* const libraryManager;
    bool multipleChoice = false;
    juce::ValueTree pickerTree;
    bool selectingFromCode = false;
    juce::StringArray rememberedTags { juce::String() };

private:
    void updateRowHeight();
    juce::StringArray selectedTexts() const;
    void appendUnlessListed (const juce::String& tag, std::unordered_set<juce::String>& listed);
    void moveNoTagFirst();
    void selectOnly (int row);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KVJuce_UPB_EditList)
};
