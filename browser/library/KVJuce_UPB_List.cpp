/*
 * Keeps one browser list in step in three places: the rows of listTree, the selection of the list
 * box and the row numbers stored in the shared GUI properties. A click or arrow key changes the
 * list box selection; its callback stores the rows and then writes the selected properties that
 * tree listeners react to. Selections from code go through setToValue, which leaves the marking to
 * ListRowSelection. Refills change the tree first and trigger an asynchronous update that brings
 * row count, row height and default selection up to date.
 */
#include "browser/library/KVJuce_UPB_List.h"

#include "browser/library/ListRowSelection.h"
#include "browser/library/ListboxSorter.h"
#include "gui/toolkit/KVJuce_UPB_AlertManager.h"
#include "gui/toolkit/KVJuce_UPB_LookAndFeel.h"
#include "gui/toolkit/TextBar.h"
#include "gui/toolkit/UPB_StyleSheet.h"
#include "patches/KVJuce_UniversalPatchManager.h"
#include "patches/PatchIdentifiers.h"

namespace ids = Constants::PatchIdentifiers;

// guiProperties refers to the owner's own pointer, which must outlive the list and may be null
// when it is read. The type given to listTree matters later, as sortData recognises the collection
// list by it.
KVJuce_UPB_List::KVJuce_UPB_List (juce::Identifier treeType, std::shared_ptr<juce::ValueTree>& sharedGuiProperties,
                                  juce::Identifier stateKey, KVJuce_UniversalPatchManager& manager,
                                  KVJuce_UPB_MDL_Manager* library, KVJuce_UPB_AlertManager& alerts)
    : guiProperties (sharedGuiProperties),
      listStateKey (stateKey),
      listTree (treeType),
      patchManager (manager),
      alertManager (alerts),
      libraryManager (library)
{
    setModel (this);
    setWantsKeyboardFocus (true);
    updateRowHeight();
    updateContent();
}

KVJuce_UPB_List::~KVJuce_UPB_List()
{
    cancelPendingUpdate();
    // The ListBox base is destroyed after the ListBoxModel base, so it has to let go of the model
    // while that still exists.
    setModel (nullptr);
}

void KVJuce_UPB_List::updateRowHeight()
{
    setRowHeight (juce::jmax (1, static_cast<int> (35.0f * UPB_StyleSheet::fontSizeMultiplier)));
}

juce::String KVJuce_UPB_List::rowText (int row) const
{
    const auto child = listTree.getChild (row);
    return child.isValid() ? child.getType().toString() : juce::String();
}

juce::String KVJuce_UPB_List::firstSelectedText() const
{
    return getNumSelectedRows() > 0 ? rowText (getSelectedRow (0)) : juce::String();
}

int KVJuce_UPB_List::findRow (const juce::String& text) const
{
    if (text.isEmpty())
        return -1;
    return listTree.indexOf (listTree.getChildWithName (text));
}

int KVJuce_UPB_List::getNumRows()
{
    return listTree.getNumChildren();
}

void KVJuce_UPB_List::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool isSelected)
{
    if (auto* look = dynamic_cast<KVJuce_UPB_LookAndFeel*> (&getLookAndFeel()))
        look->drawListboxRow (row, g, width, height, rowText (row), isSelected);
}

void KVJuce_UPB_List::resized()
{
    juce::ListBox::resized();
    getViewport()->setScrollBarThickness (static_cast<int> (0.03 * getWidth()));
}

// An arrow key at the end of the chain still counts as used: left on a list with focusPosition -1
// moves nothing, yet returns true, so the key does not travel on to a parent.
bool KVJuce_UPB_List::moveFocusAlongChain (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::leftKey)
    {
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

bool KVJuce_UPB_List::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::upKey)
    {
        selectPrev (false);
        return true;
    }
    if (key == juce::KeyPress::downKey)
    {
        selectNext (false);
        return true;
    }
    return moveFocusAlongChain (key);
}

void KVJuce_UPB_List::listBoxItemClicked (int, const juce::MouseEvent& event)
{
    // A command-click on the only selected row takes it out of the selection; row 0 then steps in,
    // and showRowMenu opens nothing for it.
    if (event.mods.isCommandDown() && getNumSelectedRows() == 0)
        setToValue (0, true, false);

    if (event.mods.isRightButtonDown() || event.mods.isCommandDown())
        showRowMenu();
}

void KVJuce_UPB_List::showRowMenu()
{
    const auto text = firstSelectedText();
    if (text.isNotEmpty() && text != ids::All.toString())
        listPopup.showPopupMenu ([] (int) {}, this);
}

void KVJuce_UPB_List::storeSelection()
{
    // An empty selection is not stored, so deselectAllRows leaves the last stored rows in place
    // for a later restore.
    if (getNumSelectedRows() > 0 && guiProperties != nullptr)
        guiProperties->setProperty (listStateKey, getSelectedRowsAsInts(), nullptr);
}

void KVJuce_UPB_List::selectedRowsChanged (int lastRowSelected)
{
    storeSelection();
    // Picking another row drops ALL. deselectRow calls back into this method before it returns, so
    // the rows are stored again without row 0: first 0 and 3, then 3 alone.
    if (isRowSelected (0) && lastRowSelected > 0)
        deselectRow (0);
    doRowSelected (lastRowSelected);
}

void KVJuce_UPB_List::setRenameEnabled (bool enabled)
{
    for (juce::PopupMenu::MenuItemIterator items (listPopup); items.next();)
        if (items.getItem().itemID == renameItemId)
            items.getItem().isEnabled = enabled;
}

void KVJuce_UPB_List::doRowSelected (int row)
{
    // Rename acts on the lowest selected row, so that row decides whether the
    // protected factory collection could be renamed.
    setRenameEnabled (firstSelectedText() != ids::Init.toString());
    if (selectingFromCode)
        return;

    if (row != 0)
    {
        // Deselected rows are reported before selected ones, while the list box already holds the
        // final selection. A row of -1, sent when nothing is selected, also comes this way and
        // clears the marks.
        for (int i = 0; i < listTree.getNumChildren(); ++i)
            if (! isRowSelected (i))
                listTree.getChild (i).setProperty (ids::Selected, false, nullptr);
        for (int i = 0; i < listTree.getNumChildren(); ++i)
            if (isRowSelected (i))
                listTree.getChild (i).setProperty (ids::Selected, true, nullptr);
    }
    else
    {
        for (auto child : listTree)
            child.setProperty (ids::Selected, false, nullptr);
        listTree.getChild (0).setProperty (ids::Selected, true, nullptr);
    }
}

void KVJuce_UPB_List::setToValue (int row, bool deselectOthers, bool)
{
    ListRowSelection::selectAndMark (*this, listTree, row, deselectOthers);
    triggerAsyncUpdate();
}

juce::Array<juce::var> KVJuce_UPB_List::getSelectedRowsAsInts() const
{
    return ListRowSelection::selectedRows (*this);
}

void KVJuce_UPB_List::handleAsyncUpdate()
{
    // Row 0 is the fallback when a refill or deselectAllRows left nothing selected. setToValue
    // queues one more update, which skips this step once a row is selected.
    if (getNumRows() > 0 && getNumSelectedRows() == 0)
        setToValue (0, true, false);
    updateRowHeight();
    updateContent();
    updateContent();
    repaint();
}

void KVJuce_UPB_List::setDataList (juce::Array<juce::String> tags)
{
    listTree.removeAllChildren (nullptr);
    triggerAsyncUpdate();
    listTree.appendChild (juce::ValueTree (ids::All, { { ids::Selected, false } }), nullptr);
    for (const auto& tag : tags)
        if (tag.isNotEmpty() && tag != ids::Init.toString())
            listTree.appendChild (juce::ValueTree (tag, { { ids::Selected, false } }), nullptr);
    // selectRow ignores rows beyond the count the list box last learned, so the new count has to
    // be known before row 0 is selected below.
    updateContent();
    sortData (sortType);
    setToValue (0, true, false);
}

void KVJuce_UPB_List::setData (juce::String tag)
{
    if (tag.isNotEmpty() && ! listTree.getChildWithName (tag).isValid())
        listTree.appendChild (juce::ValueTree (tag, { { ids::Selected, false } }), nullptr);
    triggerAsyncUpdate();
}

void KVJuce_UPB_List::sortData (int newSortType)
{
    if (listTree.getType().toString() != "Col_VT")
    {
        sortType = newSortType;
        if (sortType == 1)
        {
            ListboxSorter::AtoZ order;
            listTree.sort (order, nullptr, false);
        }
        else if (sortType == 2)
        {
            ListboxSorter::ZtoA order;
            listTree.sort (order, nullptr, false);
        }
    }
    else
    {
        ListboxSorter::sortCollections (listTree, patchManager.getFactoryCollectionOrder());
    }
    triggerAsyncUpdate();
}

void KVJuce_UPB_List::stepSelection (int step, bool extend)
{
    const int rows = getNumRows();
    if (rows == 0)
        return;
    const int lastSelected = getLastRowSelected();
    const int last = isRowSelected (lastSelected) ? lastSelected : -1;
    if (last < 0)
    {
        selectRow (0);
        return;
    }
    // The step stops at the ends instead of wrapping: with 5 rows, row 4 plus 1 is limited to 4,
    // and row 0 minus 1 to 0.
    const int target = juce::jlimit (0, rows - 1, last + step);
    if (extend)
        selectRangeOfRows (last, target);
    else
        selectRow (target);
}

void KVJuce_UPB_List::selectPrev (bool extend)
{
    stepSelection (-1, extend);
}

void KVJuce_UPB_List::selectNext (bool extend)
{
    stepSelection (1, extend);
}

void KVJuce_UPB_List::initListPopup()
{
    listPopup.addItem (juce::PopupMenu::Item ("Export").setID (1).setAction ([this] {
        if (exportCallback)
            exportCallback (firstSelectedText());
    }));
    listPopup.addItem (juce::PopupMenu::Item ("Rename").setID (renameItemId).setAction ([this] { showRenameDialogue(); }));
}

void KVJuce_UPB_List::showRenameDialogue()
{
    const auto oldName = firstSelectedText();
    // The alert stays open after this method returns, so its callbacks hold a SafePointer that
    // turns null if the list is deleted first. Result 0 is taken as consent, and the name to
    // replace is the one selected at that moment.
    juce::Component::SafePointer<KVJuce_UPB_List> list (this);
    alertManager.createAndShowAlert (
        [list] (int result) {
            if (list == nullptr || result != 0)
                return;
            // An identifier cannot be empty: a blank field renames nothing.
            const auto newName = list->pendingNewName;
            const auto currentName = list->firstSelectedText();
            if (newName.trim().isEmpty() || currentName.isEmpty() || ! list->renameCallback)
                return;
            list->renameCallback (juce::Identifier (newName), juce::Identifier (currentName));
        },
        "RENAME COLLECTION", "Enter a new name.", "Confirm", "Cancel", juce::String(), false, true);

    // The text field goes into the alert just created, which is expected to be last in alerts, so
    // no other alert may be opened in between. The field is added before its ownership moves, and
    // the layout runs once the alert holds it.
    auto& alert = *alertManager.alerts.back();
    auto field = std::make_unique<TextBar> (false);
    alert.addAndMakeVisible (*field);
    field->setFont (UPB_StyleSheet::getRegularFont());
    field->setText (oldName, true);
    alert.textField = std::move (field);
    alert.resized();
    alert.onTextEntered = [list] (juce::String text) {
        if (list != nullptr)
            list->pendingNewName = text;
    };
}
