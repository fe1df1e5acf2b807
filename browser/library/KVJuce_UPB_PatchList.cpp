#include "browser/library/KVJuce_UPB_PatchList.h"

#include "browser/library/BrowserPlatform.h"
#include "browser/library/FactoryContent.h"
#include "browser/library/ListboxSorter.h"
#include "browser/library/PatchListboxRowComponent.h"
#include "browser/library/RevealWithAlert.h"
#include "gui/toolkit/KVJuce_UPB_AlertManager.h"
#include "gui/toolkit/KVJuce_UPB_LookAndFeel.h"
#include "patches/KVJuce_UniversalPatchManager.h"
#include "patches/PatchIdentifiers.h"

#include <algorithm>
#include <vector>

namespace ids = Constants::PatchIdentifiers;

namespace
{
// Sorts the rows as juce::ValueTree::sort does, without keeping the order of equal rows, but
// puts them back in one pass: the framework moves them one at a time, which takes quadratic
// time for thousands of rows arriving in the reverse order (every Z to A sort of a library).
template <typename Comparator>
void sortRows (juce::ValueTree& rows)
{
    // The vector holds reference-counted handles, so the rows outlive their removal from the tree
    // and go back as the same nodes.
    std::vector<juce::ValueTree> sorted (rows.begin(), rows.end());
    std::sort (sorted.begin(), sorted.end(), [] (const juce::ValueTree& first, const juce::ValueTree& second) {
        return Comparator::compareElements (first, second) < 0;
    });
    rows.removeAllChildren (nullptr);
    for (auto& row : sorted)
        rows.appendChild (row, nullptr);
}

// A stored path as a file; relative or empty paths name no file.
juce::File fileAt (const juce::String& path)
{
    // juce::File expects an absolute path; the empty File returned otherwise fails existsAsFile
    // and exists, which is how both callers stop.
    return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
}
} // namespace

KVJuce_UPB_PatchList::KVJuce_UPB_PatchList (juce::Identifier treeType, std::shared_ptr<juce::ValueTree>& guiProperties,
                                            juce::Identifier listStateKey, KVJuce_UniversalPatchManager& manager,
                                            KVJuce_UPB_MDL_Manager* library, KVJuce_UPB_AlertManager& alerts)
    : KVJuce_UPB_List (treeType, guiProperties, listStateKey, manager, library, alerts)
{
    random.setSeedRandomly();
    initListPopup();
    if (libraryManager != nullptr)
        libraryManager->listeners.add (this);
}

KVJuce_UPB_PatchList::~KVJuce_UPB_PatchList()
{
    // Both go before this class's members do: a pending update or a model call arriving later
    // would run on a half-destroyed list.
    cancelPendingUpdate();
    setModel (nullptr);
    if (libraryManager != nullptr)
        libraryManager->listeners.remove (this);
}

bool KVJuce_UPB_PatchList::keyPressed (const juce::KeyPress& key)
{
    if (programChangeMode)
        return moveFocusAlongChain (key);
    return KVJuce_UPB_List::keyPressed (key);
}

void KVJuce_UPB_PatchList::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool isSelected)
{
    if (auto* look = dynamic_cast<KVJuce_UPB_LookAndFeel*> (&getLookAndFeel()))
        look->drawPatchListboxRow (row, g, width, height, programChangeMode ? juce::String() : rowText (row), isSelected);
}

void KVJuce_UPB_PatchList::listBoxItemClicked (int row, const juce::MouseEvent& event)
{
    // The second click of a double click stops here, so it does not load the patch again;
    // listBoxItemDoubleClicked handles it.
    if (event.getNumberOfClicks() > 1)
        return;
    // The selection did not change, so the list box reported nothing: load again.
    if (row == lastClickedRow && event.mods.isLeftButtonDown())
        doRowSelected (row);
    if (! programChangeMode && (event.mods.isRightButtonDown() || event.mods.isCommandDown()))
        listPopup.showPopupMenu ([] (int) {}, this);
    // Stored after the comparison above, so a first click on a row leaves the loading to
    // selectedRowsChanged and only a repeated click loads from here.
    lastClickedRow = row;
    triggerAsyncUpdate();
}

void KVJuce_UPB_PatchList::selectedRowsChanged (int lastRowSelected)
{
    // Also runs for selections made from code and for an emptied selection (row -1); only the
    // loading is held back in those cases.
    storeSelection();
    if (lastRowSelected >= 0)
        doRowSelected (lastRowSelected);
}

void KVJuce_UPB_PatchList::listBoxItemDoubleClicked (int, const juce::MouseEvent&)
{
    if (! programChangeMode && doubleClickCallback)
        doubleClickCallback();
}

// The list box hands over ownership of the existing component and takes that of the returned one,
// so a component that is not reused must be deleted here.
juce::Component* KVJuce_UPB_PatchList::refreshComponentForRow (int row, bool, juce::Component* existing)
{
    if (row >= getNumRows())
    {
        delete existing;
        return nullptr;
    }
    if (auto* rowComponent = dynamic_cast<PatchListboxRowComponent*> (existing))
    {
        rowComponent->update (row);
        return rowComponent;
    }
    delete existing;
    return new PatchListboxRowComponent (*this, row);
}

void KVJuce_UPB_PatchList::handleAsyncUpdate()
{
    updateRowHeight();
    updateContent();
    updateContent();
    repaint();
}

void KVJuce_UPB_PatchList::doRowSelected (int row)
{
    const auto name = rowText (row);
    // selectingFromCode breaks the circle in which selectPatch leads to nodeSelected, that to
    // selectRow, and that back to here.
    if (selectingFromCode || libraryManager == nullptr || name.isEmpty())
        return;
    libraryManager->selectPatch (name, true);
}

void KVJuce_UPB_PatchList::stepToNeighbour (int step)
{
    if (! currentNode.isValid() || libraryManager == nullptr)
        return;
    const auto current = findRow (currentNode[ids::Name].toString());
    if (current < 0)
        return;
    // Steps from the loaded patch, not from the selected row. At row 0 a step of -1 asks for child
    // -1, which is an invalid tree, so nothing loads; the same holds one past the last row.
    const auto neighbour = listTree.getChild (current + step);
    if (neighbour.isValid())
        libraryManager->selectPatch (neighbour.getType().toString(), true);
}

void KVJuce_UPB_PatchList::selectPrev (bool)
{
    stepToNeighbour (-1);
}

void KVJuce_UPB_PatchList::selectNext (bool)
{
    stepToNeighbour (1);
}

void KVJuce_UPB_PatchList::nodeSelected (juce::ValueTree& node)
{
    if (static_cast<bool> (node[ids::Selected]))
    {
        currentNode = node;
        updatePaintedPatchRow ({});
    }
}

void KVJuce_UPB_PatchList::updatePaintedPatchRow (juce::String name)
{
    if (! currentNode.isValid())
        return;
    if (name.isEmpty())
        name = currentNode[ids::Name].toString();
    const auto row = findRow (name);

    // selectRow ignores rows beyond the count the list box last read, so a refill still waiting
    // for its update is taken in first; that may only run on the message thread.
    if (isUpdatePending() && juce::MessageManager::existsAndIsCurrentThread())
        handleUpdateNowIfNeeded();

    selectingFromCode = true;
    if (row >= 0)
        selectRow (row);
    else
        deselectAllRows();
    selectingFromCode = false;

    triggerAsyncUpdate();
    // A current patch that is not listed leaves no row selected and the list scrolled to the top.
    if (row >= 0)
        scrollToEnsureRowIsOnscreen (row);
    else
        setVerticalPosition (0.0);
}

void KVJuce_UPB_PatchList::setPatchData (juce::String name, juce::String path, int favourite, int alpha)
{
    if (name.isEmpty())
        return;
    const juce::Identifier text (name);
    if (rowTexts.contains (text))
        return;
    juce::ValueTree row (text, { { ids::Path, path }, { ids::Favourite, favourite } });
    // A negative alpha leaves the property off the row.
    if (alpha >= 0)
        row.setProperty (ids::Alpha, alpha, nullptr);
    listTree.appendChild (row, nullptr);
}

void KVJuce_UPB_PatchList::sortPatchData (int sortChoice)
{
    sortType = sortChoice;
    switch (sortChoice)
    {
        case 1: sortRows<ListboxSorter::AtoZ> (listTree); break;
        case 2: sortRows<ListboxSorter::ZtoA> (listTree); break;
        case 3: sortRows<ListboxSorter::Fav> (listTree); break;
        case 4: sortRows<ListboxSorter::Alpha> (listTree); break;
        default: break;
    }
    // The list box remembers selected rows by index, so once the rows have moved the current patch
    // must be looked up and selected again.
    updatePaintedPatchRow ({});
}

void KVJuce_UPB_PatchList::setAllMultiDragFalse()
{
    for (auto row : listTree)
        row.setProperty (ids::MultiDrag, false, nullptr);
    multidragAnchor = -1;
    triggerAsyncUpdate();
}

int KVJuce_UPB_PatchList::countMarkedRows() const
{
    int marked = 0;
    for (const auto& row : listTree)
        marked += static_cast<bool> (row[ids::MultiDrag]) ? 1 : 0;
    return marked;
}

juce::ValueTree KVJuce_UPB_PatchList::getSortedMultiDragChildren() const
{
    juce::ValueTree marked ("multidragVT");
    // A node can have only one parent, so copies are collected; appending the rows themselves
    // would take them out of the list.
    for (const auto& row : listTree)
        if (static_cast<bool> (row[ids::MultiDrag]))
            marked.appendChild (row.createCopy(), nullptr);
    // A to Z whatever the list's own order; a multiple drop fills its slots in this order.
    ListboxSorter::AtoZ order;
    marked.sort (order, nullptr, false);
    return marked;
}

void KVJuce_UPB_PatchList::initListPopup()
{
    listPopup.addItem (juce::PopupMenu::Item ("Delete Patch").setID (1).setAction ([this] { deleteSelectedPatch(); }));
    listPopup.addItem (juce::PopupMenu::Item ("Show Patch File").setID (2).setAction ([this] { showSelectedPatchFile(); }));
}

void KVJuce_UPB_PatchList::deleteSelectedPatch()
{
    if (libraryManager == nullptr)
        return;
    const auto name = firstSelectedText();
    if (patchManager.undoManager != nullptr)
        patchManager.undoManager->clearUndoHistory();

    auto node = libraryManager->libraryTree.getChildWithProperty (ids::Name, name);
    if (name.isEmpty() || ! node.isValid())
        return;
    if (FactoryContent::isInitPatch (node))
    {
        alertManager.createAndShowAlert (nullptr, "WARNING", FactoryContent::initRefusal (false), "OK", {}, {}, false, false);
        return;
    }
    const auto file = fileAt (node[ids::Path].toString());
    if (! file.existsAsFile())
        return;
    if (! FactoryContent::isFactoryFile (file, patchManager))
        return trashPatch (node, file);

    juce::Component::SafePointer<KVJuce_UPB_PatchList> list (this);
    alertManager.createAndShowAlert (
        [list, node, file] (int button) {
            // The answer may come after the library has changed.
            if (list != nullptr && button == 0 && node.getParent() == list->libraryManager->libraryTree && file.existsAsFile())
                list->trashPatch (node, file);
        },
        "WARNING", "\"" + name + "\" is a factory patch.\nMove it to the trash?", "Delete",
        "Cancel", {}, false, false);
}

void KVJuce_UPB_PatchList::trashPatch (juce::ValueTree node, const juce::File& file)
{
    // A file the trash refuses stays, so its node stays too: it would come back at the next rescan.
    if (! BrowserPlatform::current().moveToTrash (file))
    {
        alertManager.createAndShowAlert (nullptr, "WARNING",
                                         "\"" + file.getFullPathName() + "\" could not be moved to the trash.",
                                         "OK", juce::String(), juce::String(), false, false);
        return;
    }
    libraryManager->libraryTree.removeChild (node, nullptr);
    libraryManager->listeners.call ([&node] (KVJuce_UPB_MDL_Manager::Listener& listener) { listener.nodeRemoved (node); });
}

void KVJuce_UPB_PatchList::showSelectedPatchFile()
{
    const auto row = listTree.getChild (getSelectedRow (0));
    const auto file = fileAt (row[ids::Path].toString());
    if (file.exists())
        revealWithAlert (*this, alertManager, file);
}
