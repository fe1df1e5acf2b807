/*
 * Shows the program-change slots and lets patches be dropped on them. The slots are the children
 * of slotTree, and a slot's row is its child index, a link the edits here preserve. The three drop
 * methods store what was dropped in pendingDrop and then either call carryOut at once or, when
 * assigned slots would be overwritten and the question is still switched on, show an alert whose
 * answer reaches carryOut through answered. Only one drop can wait this way, as the next one
 * replaces it.
 */
#include "browser/library/KVJuce_UPB_ProgramChangeList.h"

#include "browser/library/KVJuce_UPB_PatchList.h"
#include "browser/library/PatchListboxRowComponent.h"
#include "browser/library/ProgramChangeListRowComponent.h"
#include "gui/toolkit/KVJuce_UPB_AlertManager.h"
#include "gui/toolkit/KVJuce_UPB_LookAndFeel.h"
#include "gui/toolkit/UPB_StyleSheet.h"
#include "patches/KVJuce_UPB_StateTrees.h"
#include "patches/KVJuce_UniversalPatchManager.h"
#include "patches/PatchIdentifiers.h"

namespace ids = Constants::PatchIdentifiers;
namespace states = KVJuce_UPB_StateTrees;

namespace
{
// hideHint becomes the second line of the alert's message; the other two label its first and
// second buttons.
struct OverwriteQuestion
{
    const char* hideHint;
    const char* keepGoing;
    const char* keepGoingAndHide;
};

// The question each kind of drop asks before it overwrites assigned slots.
const OverwriteQuestion& questionFor (bool singlePatch, bool reorder)
{
    static const OverwriteQuestion questions[] = {
        { "Press OK & Hide to to not show this message again.", "OK", "OK & Hide" },
        { "Press Overwrite and Hide to to not show this message again.", "Overwrite", "Overwrite and Hide" },
        { "Press Overwrite and Hide to to not show this message again when this plugin is reopened.", "Overwrite",
          "Overwrite and Hide" },
    };
    // A single patch takes entry 0, several patches entry 1 and a moved slot entry 2.
    return questions[singlePatch ? 0 : (reorder ? 2 : 1)];
}

// Each channel c becomes 255 - (255 - c) / 1.75, alpha kept.
juce::Colour brightenedForSelection (juce::Colour colour)
{
    // For example, a channel of 45 becomes about 135.
    return colour.brighter (0.75f);
}

// Each channel times 1 / 1.4, alpha kept.
juce::Colour dimmed (juce::Colour colour)
{
    return colour.darker (0.4f);
}
} // namespace

KVJuce_UPB_ProgramChangeList::KVJuce_UPB_ProgramChangeList (juce::ValueTree& slots, KVJuce_UniversalPatchManager& manager,
                                                            KVJuce_UPB_AlertManager& alerts)
    : slotTree (slots), alertManager (alerts), patchManager (manager)
{
    setModel (this);
    updateRowHeight();
}

KVJuce_UPB_ProgramChangeList::~KVJuce_UPB_ProgramChangeList()
{
    cancelPendingUpdate();
    setModel (nullptr);
}

void KVJuce_UPB_ProgramChangeList::updateRowHeight()
{
    // The fraction is cut off, so a multiplier of 1.5 gives 52; the lower limit of 1 keeps a tiny
    // multiplier from giving rows no height.
    setRowHeight (juce::jmax (1, static_cast<int> (35.0f * UPB_StyleSheet::fontSizeMultiplier)));
}

int KVJuce_UPB_ProgramChangeList::getNumRows()
{
    return states::numProgChangeSlots;
}

void KVJuce_UPB_ProgramChangeList::resized()
{
    juce::ListBox::resized();
    getViewport()->setScrollBarThickness (static_cast<int> (0.03 * getWidth()));
}

void KVJuce_UPB_ProgramChangeList::handleAsyncUpdate()
{
    updateRowHeight();
    updateContent();
    repaint();
}

void KVJuce_UPB_ProgramChangeList::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool isSelected)
{
    auto* look = dynamic_cast<KVJuce_UPB_LookAndFeel*> (&getLookAndFeel());
    if (look == nullptr)
        return;

    const auto slot = slotTree.getChild (row);
    const auto patchName = slot[states::AssignedPatch].toString();
    const auto slotName = slot.isValid() ? slot.getType().toString() : juce::String();

    const auto& sheet = *look->styleSheet;
    auto background = row % 2 == 0 ? sheet.backgroundColour : sheet.darkBackgroundColour;
    if (isSelected)
        background = brightenedForSelection (background);
    g.setColour (background);
    g.fillRect (-1, -1, width + 2, height + 2);

    const auto textColour = look->findColour (juce::ListBox::textColourId);
    auto patchColour = textColour;
    // The text of an unassigned slot is dimmed, and twice on a selected row: a channel of 196
    // drops to about 140, then to about 100.
    if (patchName == states::EmptySlot)
        patchColour = isSelected ? dimmed (dimmed (patchColour)) : dimmed (patchColour);

    // The inset is a share of the width: at 0.125 and 240 pixels the patch name starts at 30 and
    // may run to the right edge, while the slot name ends at 210.
    const float inset = look->rowTextInset;
    g.setFont (UPB_StyleSheet::getRegularFont());
    g.setColour (patchColour);
    g.drawText (patchName, (int) (inset * width), 0, (int) ((1.0f - inset) * width), height, juce::Justification::centredLeft, true);
    g.setColour (textColour);
    g.drawText (slotName, (int) (inset * width), 0, (int) ((1.0f - 2.0f * inset) * width), height,
                juce::Justification::centredRight, true);
}

juce::Component* KVJuce_UPB_ProgramChangeList::refreshComponentForRow (int row, bool, juce::Component* existing)
{
    if (row >= slotTree.getNumChildren())
    {
        delete existing;
        return nullptr;
    }
    auto* rowComponent = dynamic_cast<ProgramChangeListRowComponent*> (existing);
    if (rowComponent == nullptr)
    {
        delete existing;
        rowComponent = new ProgramChangeListRowComponent (*this);
    }
    // Set on reused components too, because the list box recycles them for other rows as it
    // scrolls.
    rowComponent->setRowNumber (row);
    return rowComponent;
}

void KVJuce_UPB_ProgramChangeList::clearRow (int row)
{
    if (! juce::isPositiveAndBelow (row, slotTree.getNumChildren()))
        return;
    // The node is replaced, not reset, so no property of the old assignment survives. Putting the
    // new one at the same index, with the type made for that row, keeps the later slots at their
    // own rows.
    slotTree.removeChild (row, nullptr);
    juce::ValueTree freeSlot (states::slotType (row));
    freeSlot.setProperty (states::AssignedPatch, states::EmptySlot, nullptr);
    freeSlot.setProperty (states::SlotPath, juce::String(), nullptr);
    slotTree.addChild (freeSlot, row, nullptr);
    triggerAsyncUpdate();
}

bool KVJuce_UPB_ProgramChangeList::testForRowOverwritten (int row) const
{
    const auto slot = slotTree.getChild (row);
    return slot.isValid() && slot[states::AssignedPatch].toString() != states::EmptySlot;
}

bool KVJuce_UPB_ProgramChangeList::asksBeforeOverwriting() const
{
    return static_cast<bool> (patchManager.progChangeOverwriteState[states::State]);
}

void KVJuce_UPB_ProgramChangeList::assign (int row, const juce::String& name, const juce::String& path)
{
    // Needs a valid slot, so the callers check the row or stop at the end of the tree first. The
    // handle shares its node with slotTree, so setting properties changes the slot itself.
    auto slot = slotTree.getChild (row);
    slot.setProperty (states::AssignedPatch, name, nullptr);
    slot.setProperty (states::SlotPath, path, nullptr);
}

void KVJuce_UPB_ProgramChangeList::assignToSlot (const SourceDetails& details, int row)
{
    pendingDrop = { DropKind::single, row, details.sourceComponent.get() };
    if (auto* source = dynamic_cast<PatchListboxRowComponent*> (details.sourceComponent.get()))
    {
        // Copied now, because the row component may stand for another patch by the time the alert
        // is answered.
        pendingDrop.patchName = source->rowNode.getType().toString();
        pendingDrop.patchPath = source->rowNode[ids::Path].toString();
    }
    if (! slotTree.getChild (row).isValid() || pendingDrop.patchName.isEmpty())
        return;

    if (testForRowOverwritten (row) && asksBeforeOverwriting())
        askBeforeOverwriting();
    else
        carryOut (pendingDrop);
}

void KVJuce_UPB_ProgramChangeList::assignToMultipleSlots (const SourceDetails& details, int row)
{
    pendingDrop = { DropKind::multiple, row, details.sourceComponent.get() };
    if (auto* source = dynamic_cast<PatchListboxRowComponent*> (details.sourceComponent.get()))
        pendingDrop.patchList = &source->patchList;
    if (pendingDrop.patchList == nullptr)
        return;

    const int patches = pendingDrop.patchList->getSortedMultiDragChildren().getNumChildren();
    bool overwrites = false;
    // Patches that would run past the last slot are left out: with 128 slots, five patches dropped
    // on row 126 touch only rows 126 and 127.
    for (int j = 0; j < patches && row + j < slotTree.getNumChildren(); ++j)
        overwrites = overwrites || testForRowOverwritten (row + j);

    if (overwrites && asksBeforeOverwriting())
        askBeforeOverwriting();
    else
        carryOut (pendingDrop);
}

void KVJuce_UPB_ProgramChangeList::reorderSlots (const SourceDetails& details, int row)
{
    pendingDrop = { DropKind::reorder, row, details.sourceComponent.get() };
    if (auto* source = dynamic_cast<ProgramChangeListRowComponent*> (details.sourceComponent.get()))
        pendingDrop.sourceSlot = source->getRowNumber();
    // A slot dropped on itself must not reach the copy and clear of a move, which would empty it.
    if (pendingDrop.sourceSlot < 0 || pendingDrop.sourceSlot == row)
        return;

    if (testForRowOverwritten (row) && asksBeforeOverwriting())
        askBeforeOverwriting();
    else
        carryOut (pendingDrop);
}

void KVJuce_UPB_ProgramChangeList::askBeforeOverwriting()
{
    const auto& question = questionFor (pendingDrop.kind == DropKind::single, pendingDrop.kind == DropKind::reorder);
    const juce::String message = juce::String ("The current drag operation will overwrite pre-existing slots. Do you want to continue?")
                                 + "\n" + question.hideHint;
    // The answer may come after the list is gone, so the callback holds a weak reference and then
    // does nothing.
    alertManager.createAndShowAlert (
        [list = juce::WeakReference<KVJuce_UPB_ProgramChangeList> (this)] (int result) {
            if (list != nullptr)
                list->answered (result);
        },
        "WARNING", message, question.keepGoing, question.keepGoingAndHide, "Cancel", false, false);
}

void KVJuce_UPB_ProgramChangeList::answered (int result)
{
    // Results follow the button order: 0 goes on, 1 goes on and switches the question off for
    // later drops, 2 cancels and leaves the slots as they are.
    if (result == 2)
        return;
    if (result == 1)
        patchManager.progChangeOverwriteState.setProperty (states::State, false, nullptr);
    carryOut (pendingDrop);
}

void KVJuce_UPB_ProgramChangeList::carryOut (const PendingDrop& drop)
{
    // The row is checked again because the slots may have changed while the alert was open.
    if (drop.source == nullptr || ! slotTree.getChild (drop.row).isValid())
        return;

    switch (drop.kind)
    {
        case DropKind::single:
            assign (drop.row, drop.patchName, drop.patchPath);
            break;
        case DropKind::multiple:
        {
            // The marks live in the patch list's tree, so they are read again now.
            if (drop.patchList == nullptr)
                return;
            const auto patches = drop.patchList->getSortedMultiDragChildren();
            // Rows are filled downwards from the drop row in A to Z order: three patches dropped
            // on row 10 take rows 10, 11 and 12.
            for (int j = 0; j < patches.getNumChildren() && drop.row + j < slotTree.getNumChildren(); ++j)
                assign (drop.row + j, patches.getChild (j).getType().toString(), patches.getChild (j)[ids::Path].toString());
            drop.patchList->setAllMultiDragFalse();
            break;
        }
        case DropKind::reorder:
        {
            const auto source = slotTree.getChild (drop.sourceSlot);
            if (! source.isValid() || drop.sourceSlot == drop.row)
                return;
            auto target = slotTree.getChild (drop.row);
            // Only properties are copied, so the target keeps its own type, which is the slot name
            // painted at the right. Moving row 3 to row 7 overwrites 7 and empties 3; the rows
            // between stay put.
            for (int i = 0; i < source.getNumProperties(); ++i)
                target.setProperty (source.getPropertyName (i), source[source.getPropertyName (i)], nullptr);
            clearRow (drop.sourceSlot);
            break;
        }
    }
    // assign requests no refresh itself, so this one covers all the slots changed above.
    triggerAsyncUpdate();
}
