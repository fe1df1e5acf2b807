#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class KVJuce_UniversalPatchManager;
class KVJuce_UPB_AlertManager;
class KVJuce_UPB_PatchList;

// The browse page's sixth column: the 128 program-change slots of the patch
// manager's slot tree, one row each with the assigned patch or "Empty". Rows
// take patches dragged from the patch list, one or several, and other slots
// dragged onto them; a drop that would overwrite an assigned slot asks first,
// unless the user chose never to be asked. The list edits the tree in place
// and keeps no copy of it.
class KVJuce_UPB_ProgramChangeList : public juce::ListBox, private juce::ListBoxModel, public juce::AsyncUpdater
{
public:
    using SourceDetails = juce::DragAndDropTarget::SourceDetails;

    KVJuce_UPB_ProgramChangeList (juce::ValueTree& slotTree, KVJuce_UniversalPatchManager& patchManager,
                                  KVJuce_UPB_AlertManager& alertManager);
    ~KVJuce_UPB_ProgramChangeList() override;

    void resized() override;
    void handleAsyncUpdate() override;
    // Always 128, whatever the tree holds.
    int getNumRows() override;

    // Replaces the slot by a free one.
    void clearRow (int row);
    // True when the slot exists and holds a patch.
    bool testForRowOverwritten (int row) const;
    // The three drops a row takes: one patch, the marked patches, another slot.
    void assignToSlot (const SourceDetails& details, int row);
    void assignToMultipleSlots (const SourceDetails& details, int row);
    void reorderSlots (const SourceDetails& details, int row);

    juce::ValueTree& slotTree;
    KVJuce_UPB_AlertManager& alertManager;
    KVJuce_UniversalPatchManager& patchManager;

private:
    enum class DropKind
    {
        single,
        multiple,
        reorder
    };

    // What the answer to the overwrite question needs, taken at the drop: rows
    // are reused as the lists scroll or refill, so the source component may show
    // another patch or slot by then. The marked patches are read at the answer.
    // A source component that has gone by then cancels the drop.
    struct PendingDrop
    {
        DropKind kind = DropKind::single;
        int row = -1;
        juce::Component::SafePointer<juce::Component> source;
        juce::String patchName, patchPath;
        int sourceSlot = -1;
        juce::Component::SafePointer<KVJuce_UPB_PatchList> patchList;
    };

    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool isSelected) override;
    juce::Component* refreshComponentForRow (int row, bool isSelected, juce::Component* existing) override;

    void updateRowHeight();
    bool asksBeforeOverwriting() const;
    void askBeforeOverwriting();
    void answered (int result);
    void carryOut (const PendingDrop& drop);
    void assign (int row, const juce::String& name, const juce::String& path);

    PendingDrop pendingDrop;

    JUCE_DECLARE_WEAK_REFERENCEABLE (KVJuce_UPB_ProgramChangeList)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KVJuce_UPB_ProgramChangeList)
};
