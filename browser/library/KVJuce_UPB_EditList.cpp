/*
 * A list box of tags in which row 0, "NO TAG", excludes the others. setDataList() fills pickerTree
 * from a patch library and sorts it; updatePaintedRows() can then select the remembered tags
 * again. A selection made by the user passes through selectedRowsChanged() to doRowSelected(),
 * which writes the rows' selected marks into the tree and refreshes rememberedTags. Most changes
 * end in triggerAsyncUpdate(), whose handler falls back to "NO TAG" when nothing is selected and
 * brings the list box up to date with the tree.
 */
#include "browser/library/KVJuce_UPB_EditList.h"

#include "browser/library/ListRowSelection.h"
#include "browser/library/ListboxSorter.h"
#include "gui/toolkit/KVJuce_UPB_LookAndFeel.h"
#include "gui/toolkit/UPB_StyleSheet.h"
#include "patches/KVJuce_UniversalPatchManager.h"
#include "patches/PatchIdentifiers.h"

#include <unordered_set>
#include <vector>

namespace ids = Constants::PatchIdentifiers;

namespace
{
const juce::Identifier noTag { "NO TAG" };
}

KVJuce_UPB_EditList::KVJuce_UPB_EditList (juce::Identifier treeType, KVJuce_UniversalPatchManager& manager,
                                          KVJuce_UPB_MDL_Manager* library)
    : patchManager (manager), libraryManager (library), pickerTree (treeType)
{
    setModel (this);
    setWantsKeyboardFocus (true);
    setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);
    updateRowHeight();
    updateContent();
    pickerTree.addListener (this);
}

KVJuce_UPB_EditList::~KVJuce_UPB_EditList()
{
    // Listener and pending update go first so that neither calls into a half-destroyed list. The
    // list is its own model, so the base class must let go of it as well.
    pickerTree.removeListener (this);
    cancelPendingUpdate();
    setModel (nullptr);
}

void KVJuce_UPB_EditList::updateRowHeight()
{
    // Fractions are cut off: a multiplier of 1.5 gives 52.5 and so 52 pixels. The lower bound
    // keeps a tiny multiplier from giving a height of 0.
    setRowHeight (juce::jmax (1, static_cast<int> (35.0f * UPB_StyleSheet::fontSizeMultiplier)));
}

int KVJuce_UPB_EditList::getNumRows()
{
    return pickerTree.getNumChildren();
}

void KVJuce_UPB_EditList::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool isSelected)
{
    const auto child = pickerTree.getChild (row);
    // Row 0 is painted by position, not by its node, which is why moveNoTagFirst() has to follow
    // every sort.
    const auto text = row == 0 ? noTag.toString() : child.isValid() ? child.getType().toString() : juce::String();
    if (auto* look = dynamic_cast<KVJuce_UPB_LookAndFeel*> (&getLookAndFeel()))
        look->drawListboxRow (row, g, width, height, text, isSelected);
}

void KVJuce_UPB_EditList::resized()
{
    juce::ListBox::resized();
    getViewport()->setScrollBarThickness (static_cast<int> (0.03 * getWidth()));
}

void KVJuce_UPB_EditList::handleAsyncUpdate()
{
    if (getNumSelectedRows() == 0)
        setToNoTag();
    updateRowHeight();
    updateContent();
    updateContent();
    repaint();
}

void KVJuce_UPB_EditList::listBoxItemClicked (int, const juce::MouseEvent& event)
{
    // A command-click can deselect the last selected row, which would leave the list without a
    // choice.
    if (event.mods.isCommandDown() && getNumSelectedRows() == 0)
        setToNoTag();
}

void KVJuce_UPB_EditList::selectedRowsChanged (int lastRowSelected)
{
    if (isRowSelected (0) && lastRowSelected > 0)
        deselectRow (0);
    doRowSelected (lastRowSelected);
}

juce::StringArray KVJuce_UPB_EditList::selectedTexts() const
{
    juce::StringArray texts;
    for (int i = 0; i < getNumSelectedRows(); ++i)
        texts.add (pickerTree.getChild (getSelectedRow (i)).getType().toString());
    return texts;
}

void KVJuce_UPB_EditList::doRowSelected (int row)
{
    if (selectingFromCode)
        return;

    // Row is -1 when the last selection went away; this branch then clears every mark and empties
    // rememberedTags.
    if (row != 0)
    {
        if (multipleChoice && getNumSelectedRows() > maximumTags)
        {
            // The nested report of this deselection stores the ten that stay.
            deselectRow (getLastRowSelected());
            return;
        }
        // Clearing comes before marking, so in a single-choice list a tree listener does not see
        // the old and the new row marked together.
        for (int i = 0; i < pickerTree.getNumChildren(); ++i)
            if (! isRowSelected (i))
                pickerTree.getChild (i).setProperty (ids::Selected, false, nullptr);
        for (int i = 0; i < pickerTree.getNumChildren(); ++i)
            if (isRowSelected (i))
                pickerTree.getChild (i).setProperty (ids::Selected, true, nullptr);
        rememberedTags = selectedTexts();
    }
    else
    {
        for (int i = 1; i < pickerTree.getNumChildren(); ++i)
            pickerTree.getChild (i).setProperty (ids::Selected, false, nullptr);
        setToNoTag();
    }
}

void KVJuce_UPB_EditList::setToNoTag()
{
    // Does nothing when row 0 is already the only selected row, which ends the loop of calls
    // between here and doRowSelected().
    selectRow (0);
    auto first = pickerTree.getChild (0);
    if (first.isValid())
        first.setProperty (ids::Selected, true, nullptr);
    triggerAsyncUpdate();
}

void KVJuce_UPB_EditList::setToValue (int row, bool deselectOthers, bool)
{
    ListRowSelection::selectAndMark (*this, pickerTree, row, deselectOthers);
    triggerAsyncUpdate();
}

juce::Array<juce::var> KVJuce_UPB_EditList::getSelectedRowsAsInts() const
{
    return ListRowSelection::selectedRows (*this);
}

void KVJuce_UPB_EditList::appendUnlessListed (const juce::String& tag, std::unordered_set<juce::String>& listed)
{
    // insert() reports false for a tag already listed, so each tag gets one row, placed at its
    // first appearance until the sort.
    if (tag.isNotEmpty() && tag != ids::Init.toString() && listed.insert (tag).second)
        pickerTree.appendChild (juce::ValueTree (tag), nullptr);
}

void KVJuce_UPB_EditList::setDataList (const juce::ValueTree& library, juce::String attribute, bool multiple)
{
    // Must come before the rows are removed, because selectedTexts() reads the tags from the tree.
    rememberedTags = selectedTexts();
    pickerTree.removeAllChildren (nullptr);
    triggerAsyncUpdate();
    pickerTree.addChild (juce::ValueTree (noTag), 0, nullptr);

    // Libraries hold thousands of patches: the slot names are made once and the listed
    // tags kept in a set, so each value costs one lookup.
    std::vector<juce::Identifier> slots;
    // A multiple attribute such as "types" is read from types0, types1 and so on, up to
    // maximumTags slots; a gap in the numbers does not stop the search.
    if (multiple)
        for (int n = 0; n < maximumTags; ++n)
            slots.emplace_back (attribute + juce::String (n));
    else
        slots.emplace_back (attribute);

    std::unordered_set<juce::String> listed;
    for (const auto& node : library)
        for (const auto& slot : slots)
            appendUnlessListed (node[slot].toString(), listed);

    updateContent();
    sortData();
    triggerAsyncUpdate();
}

void KVJuce_UPB_EditList::moveNoTagFirst()
{
    const auto at = pickerTree.indexOf (pickerTree.getChildWithName (noTag));
    // The index is -1 when the row is missing and 0 when it is already in place; neither needs a
    // move.
    if (at > 0)
        pickerTree.moveChild (at, 0, nullptr);
}

void KVJuce_UPB_EditList::sortData()
{
    // Only the collection list follows the factory order; the others run from A to Z.
    if (pickerTree.getType().toString() != "Edit_Col_VT")
    {
        ListboxSorter::AtoZ order;
        pickerTree.sort (order, nullptr, false);
    }
    else
    {
        ListboxSorter::sortCollections (pickerTree, patchManager.getFactoryCollectionOrder());
    }
    moveNoTagFirst();
    triggerAsyncUpdate();
}

void KVJuce_UPB_EditList::updatePaintedRows()
{
    for (const auto& tag : rememberedTags)
    {
        const auto row = tag.isEmpty() ? -1 : pickerTree.indexOf (pickerTree.getChildWithName (tag));
        if (row < 0)
            continue;
        // The list box must know the current rows before one can be selected. Running the update
        // early is allowed only on the message thread.
        if (isUpdatePending() && juce::MessageManager::existsAndIsCurrentThread())
            handleUpdateNowIfNeeded();
        // Without this flag doRowSelected() would assign to rememberedTags while this loop is
        // walking through it.
        selectingFromCode = true;
        // The last argument keeps rows that are already selected, so several tags can be restored
        // one after another.
        selectRow (row, false, false);
        selectingFromCode = false;
    }
    triggerAsyncUpdate();
}

void KVJuce_UPB_EditList::selectOnly (int row)
{
    // Up from row 0 asks for -1 and stays at 0; down from the last row stays there. An empty list
    // gives 0.
    selectRow (juce::jlimit (0, juce::jmax (0, getNumRows() - 1), row));
}

bool KVJuce_UPB_EditList::keyPressed (const juce::KeyPress& key)
{
    const int lastSelected = getLastRowSelected();
    // The last row selected may have been deselected since; the arrow keys then start at row 0.
    const int last = isRowSelected (lastSelected) ? lastSelected : -1;
    if (key == juce::KeyPress::upKey)
    {
        selectOnly (last < 0 ? 0 : last - 1);
        return true;
    }
    if (key == juce::KeyPress::downKey)
    {
        selectOnly (last < 0 ? 0 : last + 1);
        return true;
    }
    if (key == juce::KeyPress::leftKey)
    {
        // A negative focusPosition blocks moves to the left and a positive one moves to the right,
        // while 0 allows both. The key counts as handled either way.
        if (focusPosition >= 0)
            moveKeyboardFocusToSibling (false);
        return true;
    }
    if (key == juce::KeyPress::rightKey)
    {
        if (focusPosition <= 0)
            moveKeyboardFocusToSibling (true);
        return true;
    }
    return false;
}
