/*
 * Runs the browse page, where tag lists narrow the library from left to right until the patch list
 * shows what is left. A row's "selected" property is the signal: the page listens to the lists'
 * trees, passes the change to the cascade, refills the lists to the right and then fills the patch
 * list through the search text. Selections and view settings are kept in the shared GUI
 * properties, which may be null. Rescans and conversions run as tasks whose completions rebuild
 * the lists and then report problem files. Lists update asynchronously, so code that selects rows
 * right after a refill first flushes the pending update.
 */
#include "browser/library/KVJuce_UPB_PatchLibrary.h"

#include "browser/library/BrowserIcons.h"
#include "browser/library/LibraryReports.h"
#include "browser/shell/KVJuce_UPB_AddCollectionMenu.h"
#include "browser/shell/KVJuce_UPB_Saving.h"
#include "gui/toolkit/KVJuce_UPB_AlertManager.h"
#include "patches/KVJuce_UPB_StateTrees.h"
#include "patches/PatchIdentifiers.h"

namespace ids = Constants::PatchIdentifiers;
namespace states = KVJuce_UPB_StateTrees;

namespace
{
const juce::Identifier searchBarTextKey { "searchBarText" };
const juce::Identifier showProgChangeKey { "showProgChange" };

// The page is measured in columns: four tag lists of 0.925, the patch list of 1.3 and the
// program-change list of 1. Hidden, 5 columns times 0.2 fill the page; shown, 6 times 0.1666 give
// 0.9996 of it.
constexpr float hiddenFraction = 0.2f;
constexpr float shownFraction = 0.1666f;

struct RelativeBounds
{
    float x, y, width, height;
};

// Button places as fractions of the page: with the program-change list shown, then hidden.
struct ButtonPlaces
{
    RelativeBounds shown, hidden;
};

constexpr ButtonPlaces sortPlaces { { 0.7958015f, 0.025f, 0.0416f, 0.05f }, { 0.955f, 0.025f, 0.04f, 0.05f } };
constexpr ButtonPlaces directoriesPlaces { { 7.708025e-3f, 0.025f, 0.04f, 0.05f }, { 0.00925f, 0.025f, 0.05f, 0.05f } };
constexpr ButtonPlaces refreshPlaces { { 0.10405834f, 0.025f, 0.04f, 0.05f }, { 0.124875f, 0.025f, 0.05f, 0.05f } };
constexpr ButtonPlaces typesAndOrPlaces { { 0.4046713f, 0.025f, 0.0208f, 0.05f }, { 0.485625f, 0.025f, 0.025f, 0.05f } };
constexpr ButtonPlaces timbresAndOrPlaces { { 0.56268585f, 0.025f, 0.0208f, 0.05f }, { 0.67525f, 0.025f, 0.025f, 0.05f } };
// The hidden place has no size, so the button disappears without a change of its visibility.
constexpr ButtonPlaces clearPlaces { { 0.97f, 0.025f, 0.025f, 0.05f }, { 0.0f, 0.0f, 0.0f, 0.0f } };

void place (juce::Component& button, const ButtonPlaces& places, bool shown)
{
    const auto& at = shown ? places.shown : places.hidden;
    button.setBoundsRelative (at.x, at.y, at.width, at.height);
}

// A badge beside a longer title ("Timbres" in the narrower columns of the program-change view)
// moves right, so a quarter of its width stays free between the two.
void keepClearOfTitle (juce::Component& badge, const KVJuce_UPB_ListHeader& header)
{
    // The title's end is in the header's coordinates, so the header's x is added to bring it into
    // the page's, where the badge is placed.
    const auto clear = header.getX() + header.getTitleRight() + badge.getWidth() / 4;
    badge.setTopLeftPosition (juce::jmax (badge.getX(), clear), badge.getY());
}
} // namespace

void KVJuce_UPB_PatchLibrary::WhiteBorder::paint (juce::Graphics& g)
{
    const auto x = (float) getWidth() - 2.0f;
    g.setColour (juce::Colours::white);
    g.drawLine (x, 0.0f, x, (float) getHeight(), 2.0f);
}

KVJuce_UPB_PatchLibrary::KVJuce_UPB_PatchLibrary (juce::Array<juce::File>&, KVJuce_UniversalPatchManager& manager,
                                                  std::shared_ptr<juce::ValueTree>& sharedGuiProperties,
                                                  KVJuce_UPB_AlertManager& alerts)
    : patchManager (manager),
      alertManager (alerts),
      mdlManager (manager.mdlManager),
      guiProperties (sharedGuiProperties),
      refreshTask ("REFRESHING...", true, false, 3000, {}, alerts),
      conversionTask ("CONVERTING...", true, false, 3000, {}, alerts),
      cascade (manager.mdlManager.libraryTree),
      collectionList ("Col_VT", sharedGuiProperties, "colLBState", manager, &manager.mdlManager, alerts),
      categoryList ("Cat_VT", sharedGuiProperties, "catLBState", manager, &manager.mdlManager, alerts),
      typesList ("Type_VT", sharedGuiProperties, "typLBState", manager, &manager.mdlManager, alerts),
      timbresList ("Timbre_VT", sharedGuiProperties, "timLBState", manager, &manager.mdlManager, alerts),
      patchList ("Patch_VT", sharedGuiProperties, "patchLBState", manager, &manager.mdlManager, alerts),
      progChangeSlots (manager.progChangeSlots),
      programChangeList (progChangeSlots, manager, alerts),
      andOrStates (&manager.andOrStates)
{
    // Each registration made in this constructor has its counterpart in the destructor; a new one
    // needs both.
    mdlManager.listeners.add (this);

    addColumn (collectionHeader, collectionList);
    collectionList.focusPosition = -1;
    collectionList.initListPopup();
    addColumn (categoryHeader, categoryList);
    addColumn (typesHeader, typesList);
    addColumn (timbresHeader, timbresList);

    patchHeader.showsSearchField = true;
    addAndMakeVisible (patchHeader);
    // The listener is added before the stored text is set with notification, so the restored text
    // reaches textEditorTextChanged() just as typed text does.
    patchHeader.searchField.addListener (this);
    if (guiProperties != nullptr)
        patchHeader.searchField.setText ((*guiProperties)[searchBarTextKey].toString(), true);

    addAndMakeVisible (patchList);
    patchList.focusPosition = 1;
    patchList.listTree.addListener (this);

    addAndMakeVisible (programChangeHeader);
    addAndMakeVisible (programChangeList);
    // A missing property reads as a void var, which converts to false, so the program-change list
    // starts hidden when nothing was stored.
    const bool showProgChange = guiProperties != nullptr && static_cast<bool> ((*guiProperties)[showProgChangeKey]);
    progChangeView = showProgChange;
    patchList.programChangeMode = showProgChange;
    columnFraction = showProgChange ? shownFraction : hiddenFraction;
    // The layout reads columnFraction and progChangeView, so both are set before this call.
    resized();

    addAndMakeVisible (sortButton);
    initImageButton (sortButton, BrowserIcons::getSort());
    initSortTypesPopup();
    sortMenu.currentItemId = static_cast<int> (patchManager.patchSortState[states::SortId]);
    sortTypeChanged (sortMenu.currentItemId);

    initTasks();
    sortButton.onClick = [this] { sortMenu.showPopupMenu ([] (int) {}, this); };

    for (auto* button : { &directoriesButton, &refreshButton, &clearProgramChangesButton })
        addAndMakeVisible (*button);
    initImageButton (directoriesButton, BrowserIcons::getFolder());
    initImageButton (refreshButton, BrowserIcons::getRefresh());
    initImageButton (clearProgramChangesButton, BrowserIcons::getDelete());
    clearProgramChangesButton.onClick = [this] { clearAllProgramChanges(); };

    initAndOrButton (typesAndOrButton, typesAndFlag, states::TypeAndFilterState, typesList);
    initAndOrButton (timbresAndOrButton, timbresAndFlag, states::TimbreAndFilterState, timbresList);

    addAndMakeVisible (separator);
    patchManager.addListener (this);

    // The collection rows must exist before stored row numbers can be selected in them; the other
    // lists get their rows from the selections made during the restore.
    updatePatches();
    restoreSelections();
}

void KVJuce_UPB_PatchLibrary::restoreSelections()
{
    // Each restored list refills the lists to its right with "ALL" selected, which
    // overwrites their stored rows; so each list gets back what was stored before.
    if (guiProperties == nullptr)
        return;
    const auto stored = guiProperties->createCopy();
    // The flag says whether each stored row replaces the one before. With rows 2 and 5 stored, an
    // exclusive list ends on 5 alone, while the types and timbres lists keep both. The order is
    // left to right because each list fills the next ones.
    const std::tuple<KVJuce_UPB_List*, bool> lists[] = { { &collectionList, true }, { &categoryList, true },
                                                          { &typesList, false }, { &timbresList, false } };
    for (const auto& [list, exclusive] : lists)
    {
        // A list with no stored rows must also lose what the refill has just written, or
        // setListboxState() would take that for a stored selection.
        if (stored.hasProperty (list->listStateKey))
            guiProperties->setProperty (list->listStateKey, stored[list->listStateKey], nullptr);
        else
            guiProperties->removeProperty (list->listStateKey, nullptr);
        setListboxState (*list, list->listStateKey, exclusive);
    }
}

// The trees and managers hold plain pointers to their listeners, so the page must leave all of
// them before it is gone.
KVJuce_UPB_PatchLibrary::~KVJuce_UPB_PatchLibrary()
{
    mdlManager.listeners.remove (this);
    for (auto* list : { &collectionList, &categoryList, &typesList, &timbresList })
        list->listTree.removeListener (this);
    patchList.listTree.removeListener (this);
    patchManager.removeListener (this);
    patchHeader.searchField.removeListener (this);
}

void KVJuce_UPB_PatchLibrary::addColumn (KVJuce_UPB_ListHeader& header, KVJuce_UPB_List& list)
{
    addAndMakeVisible (header);
    addAndMakeVisible (list);
    list.setMultipleSelectionEnabled (true);
    // From here on, a property change on any row of this list arrives at listboxVTChanged().
    list.listTree.addListener (this);
}

void KVJuce_UPB_PatchLibrary::initImageButton (juce::ImageButton& button, const juce::Image& image)
{
    // The opaque overlays recolour the icon: red at rest, green under the mouse, blue while
    // pressed. The first argument leaves the button's size alone, because resized() sets it.
    button.setImages (false, true, true, image, 1.0f, juce::Colours::red, image, 1.0f, juce::Colours::green, image, 1.0f,
                      juce::Colours::blue);
}

void KVJuce_UPB_PatchLibrary::initAndOrButton (juce::TextButton& button, bool& andFlag, const juce::Identifier& stateKey,
                                               KVJuce_UPB_List& list)
{
    addAndMakeVisible (button);
    button.setClickingTogglesState (true);
    // Any other stored value, including none, leaves the button's toggle state as it was.
    const auto stored = (*andOrStates)[stateKey].toString();
    if (stored == "and")
        button.setToggleState (true, juce::dontSendNotification);
    else if (stored == "or")
        button.setToggleState (false, juce::dontSendNotification);
    setAndOrButtonText (button, andFlag);
    // The button, flag and list are captured by reference, so they must live as long as the
    // button's callback; the constructor passes members of the page.
    button.onClick = [this, &button, &andFlag, stateKey, &list] { andOrButtonClicked (button, andFlag, stateKey, list); };
}

void KVJuce_UPB_PatchLibrary::initTasks()
{
    // The body does the scan and leaves the page's lists alone; the completion rebuilds them from
    // the result.
    refreshTask.body = [this] {
        mdlManager.rescanFromPatchFiles (&refreshTask, patchManager.patchDirectories, patchManager.scannedFiles,
                                         patchManager.isLegacyPatchFile);
    };
    refreshTask.completion = [this] {
        rebuildAfterRescan();
        // Legacy files are asked about first. The report on invalid files then follows from the
        // conversion's completion, when the lists of problem files are up to date.
        if (mdlManager.legacyPatchFiles.empty())
            launchInvalidPatchesDialogue();
        else
            launchLegacyPatchesDialogue();
    };
    conversionTask.body = [this] { patchManager.convertLegacyPatches (&conversionTask, conversionFolder); };
    conversionTask.completion = [this] {
        rebuildAfterRescan();
        launchInvalidPatchesDialogue();
    };
}

void KVJuce_UPB_PatchLibrary::paint (juce::Graphics& g)
{
    g.setColour (getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));
    g.fillRect (-1, -1, getWidth() + 2, getHeight() + 2);
}

void KVJuce_UPB_PatchLibrary::resized()
{
    const float width = (float) getWidth(), height = (float) getHeight();
    const int titleHeight = (int) (height * 0.1f);
    const int listHeight = (int) (height - height * 0.1f);
    // On a page 1000 wide with the fraction 0.2, a tag column gets 185 and the patch column 260,
    // so 4 * 185 + 260 = 1000. The program-change list then starts at x 1000, just past the right
    // edge, which is how it is hidden.
    const int tagWidth = (int) (width * columnFraction * 0.925f);
    const int patchWidth = (int) (width * columnFraction * 1.3f);
    const int programChangeWidth = (int) (width * columnFraction);

    int x = 0;
    const std::pair<KVJuce_UPB_ListHeader*, int> headers[] = { { &collectionHeader, tagWidth }, { &categoryHeader, tagWidth },
                                                               { &typesHeader, tagWidth },      { &timbresHeader, tagWidth },
                                                               { &patchHeader, patchWidth },    { &programChangeHeader, programChangeWidth } };
    for (const auto& [header, columnWidth] : headers)
    {
        header->setBounds (x, 0, columnWidth, titleHeight);
        x = header->getRight();
    }

    // The lists repeat the headers' truncated widths instead of rounding products of their own, so
    // each list stays exactly under its header.
    collectionList.setBounds (0, titleHeight, tagWidth, listHeight);
    categoryList.setBounds (tagWidth, titleHeight, tagWidth, listHeight);
    typesList.setBounds (2 * tagWidth, titleHeight, tagWidth, listHeight);
    timbresList.setBounds (3 * tagWidth, titleHeight, tagWidth, listHeight);
    patchList.setBounds (4 * tagWidth, titleHeight, patchWidth, listHeight);
    programChangeList.setBounds (4 * tagWidth + patchWidth, titleHeight, programChangeWidth, listHeight);
    // The separator draws only near its right edge, so covering the timbres list puts the line
    // between it and the patch list.
    separator.setBounds (timbresList.getBounds());

    place (sortButton, sortPlaces, progChangeView);
    place (directoriesButton, directoriesPlaces, progChangeView);
    place (refreshButton, refreshPlaces, progChangeView);
    place (typesAndOrButton, typesAndOrPlaces, progChangeView);
    place (timbresAndOrButton, timbresAndOrPlaces, progChangeView);
    // This must follow both the headers' bounds and place(): it measures the title in its current
    // header and shifts the badge from its normal position.
    keepClearOfTitle (typesAndOrButton, typesHeader);
    keepClearOfTitle (timbresAndOrButton, timbresHeader);
    place (clearProgramChangesButton, clearPlaces, progChangeView);
}

// Empties all five lists but fills only the collections. The other lists stay empty until a
// collection row is selected and the cascade refills them, so callers select one afterwards.
void KVJuce_UPB_PatchLibrary::updatePatches()
{
    for (auto* list : { &collectionList, &categoryList, &typesList, &timbresList, static_cast<KVJuce_UPB_List*> (&patchList) })
    {
        list->listTree.removeAllChildren (nullptr);
        list->triggerAsyncUpdate();
    }
    // "ALL" goes in first because setData() does not sort and row 0 has to be "ALL". With an empty
    // library it is the only row.
    collectionList.setData (ids::All.toString());
    for (const auto& collection : FilterCascade::collectTags (mdlManager.libraryTree).collections)
        collectionList.setData (collection);
}

// Adds the snapshot's rows to whatever is selected. The snapshot must be a detached copy:
// ValueTree handles share their data, and each setToValue() stores new rows under the same key,
// replacing the array walked here.
void KVJuce_UPB_PatchLibrary::updateListboxesAfterSave (juce::ValueTree snapshot)
{
    for (auto* list : { &collectionList, &categoryList, &typesList, &timbresList })
    {
        const auto* rows = snapshot[list->listStateKey].getArray();
        if (rows == nullptr)
            continue;
        for (const auto& row : *rows)
        {
            list->setToValue (static_cast<int> (row), false, false);
            list->scrollToEnsureRowIsOnscreen (static_cast<int> (row));
        }
    }
}

void KVJuce_UPB_PatchLibrary::setListboxState (KVJuce_UPB_List& list, juce::Identifier key, bool exclusive)
{
    // A ListBox accepts only rows it knew at its last content update, so a pending update runs
    // first. AsyncUpdater allows that on the message thread only, hence the check.
    if (juce::MessageManager::existsAndIsCurrentThread() && list.isUpdatePending())
        list.handleUpdateNowIfNeeded();

    // The list box is cleared before the row flags, so the callbacks these cause find no remaining
    // tags in selectedTags() and do not rebuild a set from rows about to go.
    list.deselectAllRows();
    for (auto row : list.listTree)
        row.setProperty (ids::Selected, false, nullptr);
    list.triggerAsyncUpdate();

    if (guiProperties == nullptr)
        return;
    // A copy: each selection stores the list's rows under the same key again.
    const auto stored = (*guiProperties)[key];
    if (const auto* rows = stored.getArray())
        for (const auto& row : juce::Array<juce::var> (*rows))
        {
            list.setToValue (static_cast<int> (row), exclusive, false);
            list.scrollToEnsureRowIsOnscreen (static_cast<int> (row));
        }
}

void KVJuce_UPB_PatchLibrary::setAndOrButtonText (juce::TextButton& button, bool& andFlag)
{
    // The toggle state is the source; the flag used by the filters and the caption both follow it.
    andFlag = button.getToggleState();
    const juce::String text = andFlag ? "AND" : "OR";
    if (button.getButtonText() != text)
        button.setButtonText (text);
}

void KVJuce_UPB_PatchLibrary::andOrButtonClicked (juce::TextButton& button, bool& andFlag, const juce::Identifier& stateKey,
                                                  KVJuce_UPB_List& list)
{
    // The flag has to change before the rows are selected again, since refreshFilters() reads it
    // for each of them.
    setAndOrButtonText (button, andFlag);
    andOrStates->setProperty (stateKey, button.getToggleState() ? "and" : "or", nullptr);

    // The row numbers are copied out because selecting row 0 below drops the list's own selection.
    // With rows 2 and 5 selected, the calls are row 0 alone, then 2, then 5.
    juce::Array<int> remembered;
    for (int i = 0; i < list.getNumSelectedRows(); ++i)
        remembered.add (list.getSelectedRow (i));
    remembered.sort();

    // Selecting the rows again recomputes the list's set in the new mode.
    list.setToValue (0, true, false);
    for (const auto row : remembered)
        list.setToValue (row, false, false);
}

void KVJuce_UPB_PatchLibrary::initSortTypesPopup()
{
    const char* const names[] = { "A - Z", "Z - A", "Favourites", "Alpha Patches" };
    // Ids start at 1 because a PopupMenu returns 0 when it is dismissed; id 3 therefore takes
    // names[2], "Favourites".
    for (int id = 1; id <= 4; ++id)
        sortMenu.addItem (juce::PopupMenu::Item (names[id - 1]).setID (id).setAction ([this, id] { sortTypeChanged (id); }));
}

void KVJuce_UPB_PatchLibrary::sortTypeChanged (int id)
{
    patchList.sortPatchData (id);
    sortMenu.currentItemId = id;
    // The constructor reads this id back, so the order chosen here is the one the next page starts
    // with.
    patchManager.patchSortState.setProperty (states::SortId, id, nullptr);
    patchList.updatePaintedPatchRow ({});
}

void KVJuce_UPB_PatchLibrary::setProgramChangeView (bool shown)
{
    progChangeView = shown;
    patchList.programChangeMode = shown;
    columnFraction = shown ? shownFraction : hiddenFraction;
    // Called directly because JUCE calls resized() only when the component's size changes, and
    // here only the division into columns does.
    resized();
    patchList.repaint();
    if (guiProperties != nullptr)
        guiProperties->setProperty (showProgChangeKey, shown, nullptr);
}

void KVJuce_UPB_PatchLibrary::nodeRemoved (juce::ValueTree&)
{
    // A delete can take a whole tag away, so the selections come back by their tags:
    // a row number kept from before would name another tag, or a row that is gone.
    const auto tagLists = { &collectionList, &categoryList, &typesList, &timbresList };
    // Collected before updatePatches() empties the trees; one entry per list, in the order of
    // tagLists, which the second loop relies on.
    std::vector<juce::Array<juce::Identifier>> tags;
    for (auto* list : tagLists)
        tags.push_back (selectedTags (*list));

    // A failed write is reported, but the page is still rebuilt so that it matches the library in
    // memory.
    if (! mdlManager.storeAndReload())
        reportLibraryNotStored();
    updatePatches();
    // Selecting "ALL" starts the cascade that fills the other three lists, which are empty at this
    // point.
    collectionList.setToValue (0, true, false);

    auto kept = tags.begin();
    for (auto* list : tagLists)
    {
        // Each list is refilled by the one to its left, so its rows are looked up only now.
        list->handleUpdateNowIfNeeded();
        for (const auto& tag : *kept++)
            if (const auto row = list->findRow (tag.toString()); row > 0)
                list->setToValue (row, false, false);
    }
}

void KVJuce_UPB_PatchLibrary::valueTreePropertyChanged (juce::ValueTree& row, const juce::Identifier& property)
{
    listboxVTChanged (row, property);
}

void KVJuce_UPB_PatchLibrary::listboxVTChanged (juce::ValueTree& row, const juce::Identifier& property)
{
    if (property == ids::Favourite)
    {
        // Compared as text, so a 1 stored as a number and a "1" stored as a string both count as
        // favourite.
        if (favouriteCallback)
            favouriteCallback (row[ids::Favourite].toString() == "1", row);
        return;
    }
    if (property == ids::Alpha)
    {
        // A removed property also arrives here; -1 stands for "no value" and keeps it apart from a
        // stored 0, as in populatePatchListbox().
        if (alphaCallback)
            alphaCallback (row.hasProperty (ids::Alpha) ? static_cast<int> (row[ids::Alpha]) : -1, row);
        return;
    }
    // Refilling a list selects its "ALL" row, which would come back here for each list;
    // refillListsRightOf() handles those lists itself and sets the flag meanwhile.
    if (property != ids::Selected || refillingLists)
        return;

    const bool selected = static_cast<bool> (row[ids::Selected]);
    const auto list = row.getParent();
    // Handles a row deselected in this list while others stay selected, and returns true if it
    // did. With A, B and C selected and B dropped, the set is cleared through "ALL" and then built
    // from A and C. It relies on the list box no longer counting B as selected.
    const auto deselectedAmong = [&] (KVJuce_UPB_List& tagList) {
        if (list != tagList.listTree || selected)
            return false;
        const auto tags = selectedTags (tagList);
        if (tags.isEmpty())
            return false;
        // The set is rebuilt from the tags that stay, so patches carrying both keep their place.
        refreshFilters (list.getType(), ids::All, false);
        for (const auto& tag : tags)
            refreshFilters (list.getType(), tag, true);
        return true;
    };
    if (deselectedAmong (typesList) || deselectedAmong (timbresList))
        return;
    // Reached by every selection, by deselections in the collection and category lists, and by the
    // last deselection in the types or timbres list.
    refreshFilters (list.getType(), row.getType(), selected);
}

juce::Array<juce::Identifier> KVJuce_UPB_PatchLibrary::selectedTags (const KVJuce_UPB_List& list)
{
    juce::Array<juce::Identifier> tags;
    // Tree children and list rows share their index, and the child's type is the row's text. The
    // returned identifiers stay valid after the tree is emptied or refilled.
    for (int i = 0; i < list.listTree.getNumChildren(); ++i)
        if (list.isRowSelected (i))
            tags.add (list.listTree.getChild (i).getType());
    return tags;
}

void KVJuce_UPB_PatchLibrary::refreshFilters (const juce::Identifier& listType, const juce::Identifier& tag, bool add)
{
    using Column = FilterCascade::Column;
    // A row of the patch list matches none of the columns, so selecting a patch leaves this false
    // and refills nothing.
    bool changed = false;
    if (listType == collectionList.listTree.getType())
        changed = cascade.change (Column::collection, tag, add, false, collectionList.listTree);
    else if (listType == categoryList.listTree.getType())
        changed = cascade.change (Column::category, tag, add, false, categoryList.listTree);
    else if (listType == typesList.listTree.getType())
        changed = cascade.change (Column::types, tag, add, typesAndFlag, typesList.listTree);
    else if (listType == timbresList.listTree.getType())
        changed = cascade.change (Column::timbres, tag, add, timbresAndFlag, timbresList.listTree);
    // Unchanged sets would refill every list exactly as it is.
    if (! changed)
        return;

    refillListsRightOf (listType);
    populatePatchListbox (true);
}

void KVJuce_UPB_PatchLibrary::refillListsRightOf (const juce::Identifier& listType)
{
    using Column = FilterCascade::Column;
    // The setter puts the previous value back on leaving the scope, whichever branch ran.
    const juce::ScopedValueSetter<bool> refilling (refillingLists, true);

    if (listType == collectionList.listTree.getType())
    {
        const auto tags = FilterCascade::collectTags (cascade.contents (Column::collection));
        // setData() skips a collection that is already listed, so this list only gains rows and
        // the existing ones are not replaced.
        for (const auto& collection : tags.collections)
            collectionList.setData (collection);
        collectionList.sortData (-1);
        categoryList.setDataList (tags.categories.strings);
        typesList.setDataList (tags.types.strings);
        timbresList.setDataList (tags.timbres.strings);
    }
    else if (listType == categoryList.listTree.getType())
    {
        const auto tags = FilterCascade::collectTags (cascade.contents (Column::category));
        typesList.setDataList (tags.types.strings);
        timbresList.setDataList (tags.timbres.strings);
    }
    else if (listType == typesList.listTree.getType())
    {
        // Nothing lies to the right of the timbres list except the patch list, so a change there
        // needs no branch; the caller fills the patch list.
        timbresList.setDataList (FilterCascade::collectTags (cascade.contents (Column::types)).timbres.strings);
    }
}

void KVJuce_UPB_PatchLibrary::populatePatchListbox (bool fromFilters)
{
    patchList.listTree.removeAllChildren (nullptr);
    patchList.triggerAsyncUpdate();
    // The timbres column is the last of the cascade, so its contents have passed all four lists.
    // The whole library bypasses the tag selections, but the search text applies to both.
    const auto& source = fromFilters ? cascade.contents (FilterCascade::Column::timbres) : mdlManager.libraryTree;
    for (const auto& patch : source)
        if (search.matches (patch))
        {
            // The pointer tells a patch without the property, passed on as -1, from one whose
            // value is 0.
            const auto* alpha = patch.getPropertyPointer (ids::Alpha);
            patchList.setPatchData (patch[ids::Name].toString(), patch[ids::Path].toString(),
                                    static_cast<int> (patch[ids::Favourite]), alpha != nullptr ? static_cast<int> (*alpha) : -1);
        }
    patchList.sortPatchData (patchList.sortType);
}

void KVJuce_UPB_PatchLibrary::textEditorTextChanged (juce::TextEditor& searchField)
{
    // The search decides whether its text covers the whole library. A later change of the tags
    // calls populatePatchListbox (true), which returns to the filtered set with the same text.
    const bool wholeLibrary = search.take (searchField.getText());
    populatePatchListbox (! wholeLibrary);
    if (guiProperties != nullptr)
        guiProperties->setProperty (searchBarTextKey, search.getText(), nullptr);
}

void KVJuce_UPB_PatchLibrary::clearAllProgramChanges()
{
    juce::Component::SafePointer<KVJuce_UPB_PatchLibrary> page (this);
    alertManager.createAndShowAlert (
        [page] (int result) {
            // The alert can outlive the page, so the page is held by a SafePointer and checked
            // first. Result 0 is the first button, "Clear".
            if (page == nullptr || result != 0)
                return;
            for (int row = 0; row < states::numProgChangeSlots; ++row)
                page->programChangeList.clearRow (row);
            // One update after the loop redraws the list once for all cleared slots.
            page->programChangeList.triggerAsyncUpdate();
        },
        "WARNING", "Clear all Program Change assignments?\nThis action cannot be undone.", "Clear", "Cancel", {}, false,
        false);
}

void KVJuce_UPB_PatchLibrary::rebuildAfterRescan()
{
    // The old rows go first, then "ALL" is selected so the other lists fill from the rescanned
    // library; only then are the neighbouring pages told to reread it.
    updatePatches();
    collectionList.setToValue (0, true, false);
    refreshNeighbourPages();
    // The rescan stored its library before this completion.
    if (mdlManager.lastWriteFailed)
        reportLibraryNotStored();
}

void KVJuce_UPB_PatchLibrary::reportLibraryNotStored()
{
    alertManager.createAndShowAlert ({}, "WARNING", LibraryReports::libraryNotStored (mdlManager.getLibraryFile()), "OK", {}, {},
                                     false, false);
}

void KVJuce_UPB_PatchLibrary::refreshNeighbourPages()
{
    // Either menu may be absent, in which case that page is skipped.
    if (savingMenu != nullptr)
        savingMenu->setSaveMenuVTs();
    if (collectionMenu != nullptr)
        collectionMenu->getCollectionPanel().populateList();
}

juce::String KVJuce_UPB_PatchLibrary::saveLocation() const
{
    // Empty without a save page: the conversion then writes into the user folder.
    return savingMenu != nullptr ? savingMenu->saveFolder.getFullPathName() : juce::String();
}

void KVJuce_UPB_PatchLibrary::launchLegacyPatchesDialogue()
{
    juce::Component::SafePointer<KVJuce_UPB_PatchLibrary> page (this);
    alertManager.createAndShowAlert (
        [page] (int result) {
            if (page == nullptr || result != 0)
                return;
            // Fixed before the thread starts, because the conversion's body reads conversionFolder
            // while it runs and should not have to ask the save page.
            page->conversionFolder = page->saveLocation();
            page->conversionTask.launchThread (5);
        },
        "WARNING", LibraryReports::legacyQuestion ((int) mdlManager.legacyPatchFiles.size()), "Yes", "No", {}, false, false);
}

// Can raise up to four alerts, one for each non-empty kind of problem. Duplicate, unusable and
// unreadable files are only reported; invalid files can also be moved to the trash.
void KVJuce_UPB_PatchLibrary::launchInvalidPatchesDialogue()
{
    if (! mdlManager.duplicatePatchFiles.empty())
        alertManager.createAndShowAlert ([] (int) {}, "WARNING", LibraryReports::duplicateReport (mdlManager.duplicatePatchFiles),
                                         "OK", {}, {}, false, false);

    if (const auto& unusable = mdlManager.unusableNameFiles; ! unusable.empty())
        showFileList (LibraryReports::unusableNameReport (unusable), unusable, {}, "OK", {});

    if (const auto& unreadable = mdlManager.unreadablePatchFiles; ! unreadable.empty())
        showFileList (LibraryReports::unreadableReport (unreadable), unreadable, {}, "OK", {});

    if (mdlManager.invalidPatchFiles.empty())
        return;
    // Exactly the files listed are offered.
    juce::Component::SafePointer<KVJuce_UPB_PatchLibrary> page (this);
    showFileList (LibraryReports::invalidReport (mdlManager.invalidPatchFiles), mdlManager.invalidPatchFiles,
                  [page, offered = mdlManager.invalidPatchFiles] (int result) {
                      if (page != nullptr && result == 0)
                          page->moveToTrash (offered);
                  },
                  "Yes", "No");
}

void KVJuce_UPB_PatchLibrary::showFileList (const juce::String& message, const std::vector<juce::File>& files,
                                            std::function<void (int)> onResult, const juce::String& button1,
                                            const juce::String& button2)
{
    alertManager.createAndShowAlert (std::move (onResult), "WARNING", message, button1, button2, {},
                                     false, false);
    // Takes the newest alert to be the one created just above, so no other alert may be created in
    // between.
    alertManager.alerts.back()->showItemList (LibraryReports::paths (files));
}

void KVJuce_UPB_PatchLibrary::moveToTrash (const std::vector<juce::File>& files)
{
    const auto stayed = LibraryReports::moveToTrash (files);
    // Files that could not be moved are listed in a further alert; when all were moved, nothing is
    // shown.
    if (! stayed.empty())
        showFileList (LibraryReports::refusedReport (stayed), stayed, {}, "OK", {});
}
