#include "browser/shell/KVJuce_UniversalPatchBrowser.h"

#include "browser/library/FactoryContent.h"
#include "browser/library/PatchFolderChange.h"
#include "gui/toolkit/BuiltInImages.h"
#include "gui/toolkit/UPB_StyleSheet.h"
#include "patches/KVJuce_UniversalPatchManager.h"
#include "patches/PatchIdentifiers.h"

namespace
{
// A list's selection is stored as an array even for one row; finishRename() writes colLBState in
// the same shape.
juce::var rowIndices (int row)
{
    return juce::Array<juce::var> { row };
}

// The save page's entries before anything was typed, in the order it reads them.
juce::ValueTree makeDefaultSavePageState()
{
    juce::ValueTree state ("IVT_State");
    state.setProperty ("name", "Untitled", nullptr);
    state.setProperty ("author", juce::String(), nullptr);
    state.setProperty ("collection", "Init", nullptr);
    state.setProperty ("category", juce::String(), nullptr);
    // The numbered keys run from types0 to types9 and timbres0 to timbres9, while the macro labels
    // below count from 1 to 4.
    for (int i = 0; i < 10; ++i)
    {
        state.setProperty ("types" + juce::String (i), juce::String(), nullptr);
        state.setProperty ("timbres" + juce::String (i), juce::String(), nullptr);
    }
    for (int i = 1; i <= 4; ++i)
        state.setProperty ("macro_label" + juce::String (i), "Macro " + juce::String (i), nullptr);
    return state;
}
} // namespace

std::shared_ptr<juce::ValueTree> KVJuce_UniversalPatchBrowser::generateDefaultGUIProperties (const juce::Array<juce::File>& browserDirectories)
{
    auto state = std::make_shared<juce::ValueTree> ("GUIProperties");
    state->setProperty ("addCollectionVisible", false, nullptr);
    state->setProperty ("saveMenuVisible", false, nullptr);
    state->setProperty ("searchBarText", juce::String(), nullptr);
    state->setProperty ("showProgChange", false, nullptr);
    // Index 1 exists only from two folders up, so a list with one folder leaves the path empty.
    state->setProperty ("lastDirectorySaved",
                        browserDirectories.size() >= 2 ? browserDirectories[1].getFullPathName() : juce::String(),
                        nullptr);
    for (auto* key : { "colLBState", "catLBState", "typLBState", "timLBState" })
        state->setProperty (key, rowIndices (0), nullptr);
    // The patch list starts at -1, which is no row, whereas the four tag lists start on their
    // first row.
    state->setProperty ("patchLBState", rowIndices (-1), nullptr);
    state->appendChild (makeDefaultSavePageState(), nullptr);
    return state;
}

namespace
{
namespace ids = Constants::PatchIdentifiers;
// These must spell the keys that generateDefaultGUIProperties() writes: a key the tree lacks reads
// as a void value, which counts as false, and the page would not be restored.
const juce::Identifier saveMenuVisible { "saveMenuVisible" };
const juce::Identifier addCollectionVisible { "addCollectionVisible" };

// The patch manager's GUI state, made on the first browser of the run.
std::shared_ptr<juce::ValueTree> sharedGUIState (KVJuce_UniversalPatchManager& manager)
{
    // The manager keeps its own reference, so the tree survives this browser and the next one
    // finds the flags and selections in it.
    if (manager.guiProperties == nullptr)
        manager.guiProperties = KVJuce_UniversalPatchBrowser::generateDefaultGUIProperties (manager.patchDirectories);
    return manager.guiProperties;
}

// JUCE asserts in debug builds when findColour() is asked for a colour nobody set, so that case is
// answered with black beforehand.
juce::Colour lookColour (const juce::LookAndFeel& look, int colourId)
{
    return look.isColourSpecified (colourId) ? look.findColour (colourId) : juce::Colours::black;
}
} // namespace

// Members are built in the order the header declares them, not the order written here. The alert
// manager and guiProperties are declared ahead of the pages that receive them, and must stay
// there. mdlManager and browserDirectories point into the manager, which therefore has to outlive
// the browser.
KVJuce_UniversalPatchBrowser::KVJuce_UniversalPatchBrowser (KVJuce_UniversalPatchManager& manager,
                                                            std::unique_ptr<UPB_StyleSheet> styleSheet)
    : lookAndFeel (std::move (styleSheet)),
      patchManager (manager),
      mdlManager (&manager.mdlManager),
      browserDirectories (&manager.patchDirectories),
      guiProperties (sharedGUIState (manager)),
      macroSection (manager.mdlManager),
      patchInfo (manager.mdlManager),
      patchLibrary (manager.patchDirectories, manager, guiProperties, alertManager),
      savePage (manager.patchDirectories, guiProperties, manager, alertManager),
      collectionMenu (manager.patchDirectories, manager.defaultPatchDirectories, guiProperties, manager, alertManager)
{
    initialise();
}

KVJuce_UniversalPatchBrowser::~KVJuce_UniversalPatchBrowser()
{
    // lookAndFeel is a member and is destroyed before the Component base, so the base has to let
    // go of it first.
    setLookAndFeel (nullptr);
}

void KVJuce_UniversalPatchBrowser::initialise()
{
    setLookAndFeel (&lookAndFeel);
    setOpaque (true);
    // This runs resized() at once. The children are members and already exist, so they can be
    // given bounds before they are added.
    setSize (1000, 618);

    addAndMakeVisible (patchInfo);
    patchInfo.setOpaque (true);

    addAndMakeVisible (patchLibrary);
    patchLibrary.savingMenu = &savePage;
    patchLibrary.collectionMenu = &collectionMenu;
    patchLibrary.getPatchList().updatePaintedPatchRow (mdlManager->selectedNode[ids::Name].toString());
    patchLibrary.favouriteCallback = [this] (bool isFavourite, juce::ValueTree& row) { setPatchFavState (isFavourite, row); };
    patchLibrary.alphaCallback = [this] (int rank, juce::ValueTree& row) { setPatchAlphaState (rank, row); };

    addAndMakeVisible (bottomBar);
    bottomBar.setOpaque (true);
    bottomBar.setBottomBar (recordedPage());

    // Added hidden, then shown only if the shared tree says this page was open; the directories
    // page below is handled alike.
    addChildComponent (savePage);
    savePage.setOpaque (true);
    savePage.setVisible (recordedPage() == KVJuce_UPB_BottomBar::saveMenu);

    addAndMakeVisible (macroSection);
    macroSection.setOpaque (true);
    for (auto& macro : macroSection.macros)
        macro.label.setText ({}, juce::dontSendNotification);

    addChildComponent (collectionMenu);
    collectionMenu.setOpaque (true);
    collectionMenu.setVisible (recordedPage() == KVJuce_UPB_BottomBar::directoriesMenu);
    collectionMenu.savingPanel = &savePage;
    savePage.saveFolderChanged = [this] (juce::String path)
    { collectionMenu.saveLocationLabel.setText ("Save Location: " + path, juce::sendNotificationAsync); };

    addAndMakeVisible (logo);
    logo.setImage (BuiltInImages::getLogo());
    addAndMakeVisible (border);

    macroSection.attachMacros (patchManager.parameters);
    wireActions();
    showSelectedNode();
    // The multiplier passed is the one already in force, so no size changes. The call is made for
    // its other work: fonts, list refreshes, menu row heights and a layout, which need the
    // children in place.
    setFontSize (UPB_StyleSheet::fontSizeMultiplier);
}

// The save flag is tested first and wins when both are set, so initialise() cannot make the save
// and directories pages visible together.
int KVJuce_UniversalPatchBrowser::recordedPage() const
{
    if (static_cast<bool> ((*guiProperties)[saveMenuVisible]))
        return KVJuce_UPB_BottomBar::saveMenu;
    if (static_cast<bool> ((*guiProperties)[addCollectionVisible]))
        return KVJuce_UPB_BottomBar::directoriesMenu;
    return KVJuce_UPB_BottomBar::browseMenu;
}

void KVJuce_UniversalPatchBrowser::showSelectedNode()
{
    // Marked without announcement, so that building the browser loads nothing.
    mdlManager->selectPatch (patchManager.currentPatchMetadata[ids::Name].toString(), false);
    auto& library = mdlManager->libraryTree;
    // With no selected child this yields an invalid tree, whose properties read as void; the test
    // further down then returns before the save page, macro labels and patch info are touched.
    mdlManager->selectedNode = library.getChildWithProperty (ids::Selected, true);
    auto node = mdlManager->selectedNode;
    patchLibrary.getPatchList().nodeSelected (node);
    if (! static_cast<bool> (node[ids::Selected]))
        return;
    savePage.patchSelected (node);
    macroSection.setLabels (node);
    patchInfo.setDisplay (node);
}

// Clears both page flags, so recordedPage() answers browseMenu from here on.
void KVJuce_UniversalPatchBrowser::showLoadMenu()
{
    savePage.setVisible (false);
    guiProperties->setProperty (saveMenuVisible, false, nullptr);
    bottomBar.setBottomBar (KVJuce_UPB_BottomBar::browseMenu);
    collectionMenu.setVisible (false);
    guiProperties->setProperty (addCollectionVisible, false, nullptr);
}

void KVJuce_UniversalPatchBrowser::showSaveMenu()
{
    savePage.setVisible (true);
    // This flag stays set while the directories page is open on top, which is how
    // closeDirectoriesPage() knows to come back here.
    guiProperties->setProperty (saveMenuVisible, true, nullptr);
    bottomBar.setBottomBar (KVJuce_UPB_BottomBar::saveMenu);
    collectionMenu.setVisible (false);
    savePage.refreshListboxes();
}

void KVJuce_UniversalPatchBrowser::wireActions()
{
    auto& patchList = patchLibrary.getPatchList();
    bottomBar.prevButton.onClick = [&patchList] { patchList.selectPrev (false); };
    bottomBar.nextButton.onClick = [&patchList] { patchList.selectNext (false); };
    bottomBar.randomButton.onClick = [this] { selectRandomPatch(); };
    bottomBar.auditionButton.onStateChange = [this] { auditionStateChanged(); };
    bottomBar.noteSlider.onValueChange = [this] { patchManager.auditionNote = static_cast<int> (bottomBar.noteSlider.getValue()); };
    // The slider takes its start from the manager's note. If that moves it, the handler above runs
    // later and stores the slider's value back as a whole number.
    bottomBar.noteSlider.setValue (patchManager.auditionNote, juce::sendNotificationAsync);
    bottomBar.progChangeButton.onClick = [this] { toggleProgramChangeView(); };
    bottomBar.saveButton.onClick = [this]
    {
        if (bottomBar.saveButton.quickSaveArmed)
            doQuickSave();
        else
            doSaveAs();
    };
    bottomBar.clearButton.onClick = [this] { savePage.clearTextBoxes(); };

    const auto rescan = [this] { patchLibrary.refreshTask.launchThread (5); };
    patchLibrary.getRefreshButton().onClick = rescan;
    savePage.refreshButton.onClick = rescan;
    patchLibrary.getDirectoriesButton().onClick = [this] { showDirectoriesPage(); };
    savePage.directoriesButton.onClick = [this] { showDirectoriesPage(); };
    collectionMenu.closeButton.onClick = [this] { closeDirectoriesPage(); };
    // Going through the button means a double-click on a patch does whatever closeButton's own
    // click handler does.
    patchList.doubleClickCallback = [this] { bottomBar.closeButton.triggerClick(); };

    auto& collections = patchLibrary.getCollectionList();
    collections.renameCallback = [this] (juce::Identifier newName, juce::Identifier oldName)
    { renameCollection (newName.toString(), oldName.toString()); };
    collections.exportCallback = [this] (juce::String collection)
    {
        auto& panel = collectionMenu.getCollectionPanel();
        // Set before the export, because exportCollection() is not told the collection's name.
        panel.selectedCollection = collection;
        panel.exportCollection (true);
    };
    collectionMenu.getCollectionPanel().onImportFinished = [this] (int imported, int invalid, int duplicate)
    { showImportAlert (imported, invalid, duplicate); };

    // The task supplies only the stop check and the progress report; the list of files comes from
    // rename, which renameCollection() prepares before launching.
    renameTask.work = [this] { rename.rewriteFiles ([this] { return renameTask.isStopRequested(); },
                                                    [this] (double done) { renameTask.setProgress (done); }); };
    renameTask.completion = [this] { finishRename(); };
}

// Button state changes include hovering, so this also runs without a press. Every state but
// buttonDown sends a note-off, which JUCE's keyboard state ignores for a note that is not
// sounding.
void KVJuce_UniversalPatchBrowser::auditionStateChanged()
{
    auto& keyboard = patchManager.auditionKeyboardState;
    if (bottomBar.auditionButton.getState() == juce::Button::buttonDown)
        keyboard.noteOn (1, patchManager.auditionNote, 0.5f);
    else
        keyboard.noteOff (1, patchManager.auditionNote, 0.5f);
}

void KVJuce_UniversalPatchBrowser::selectRandomPatch()
{
    auto& patchList = patchLibrary.getPatchList();
    const auto rows = patchList.getNumRows();
    if (rows < 2)
        return;
    // With every row selected there is no other row to draw, so the selection is ignored.
    const bool allSelected = patchList.getNumSelectedRows() >= rows;
    auto index = patchList.random.nextInt (rows);
    // Draws again until an unselected row comes up: with three rows and row 1 selected, it ends on
    // 0 or 2. The loop can finish because it is entered only while at least one row is unselected.
    while (! allSelected && patchList.isRowSelected (index))
        index = patchList.random.nextInt (rows);
    mdlManager->selectPatch (patchList.rowText (index), true);
}

void KVJuce_UniversalPatchBrowser::toggleProgramChangeView()
{
    const bool shown = ! patchLibrary.isProgramChangeViewShown();
    patchLibrary.setProgramChangeView (shown);
    auto& patchList = patchLibrary.getPatchList();
    if (! shown)
    {
        patchList.updatePaintedPatchRow ({});
        return;
    }
    // Leaving the current row unmarked must not load anything.
    const juce::ScopedValueSetter<bool> quiet (patchList.selectingFromCode, true);
    // getSelectedRow() gives -1 when nothing is selected, and then there is no row to clear.
    if (const auto first = patchList.getSelectedRow (0); first >= 0)
        patchList.deselectRow (first);
}

void KVJuce_UniversalPatchBrowser::showDirectoriesPage()
{
    collectionMenu.setVisible (true);
    // Sets the starting point for directoriesChangedSinceOpened(), which decides on closing
    // whether a rescan is due. saveMenuVisible is left alone, so the page underneath is
    // remembered.
    collectionMenu.setOpened();
    guiProperties->setProperty (addCollectionVisible, true, nullptr);
    bottomBar.setBottomBar (KVJuce_UPB_BottomBar::directoriesMenu);
    collectionMenu.getCollectionPanel().populateList();
}

void KVJuce_UniversalPatchBrowser::closeDirectoriesPage()
{
    collectionMenu.setVisible (false);
    guiProperties->setProperty (addCollectionVisible, false, nullptr);
    bottomBar.setBottomBar (static_cast<bool> ((*guiProperties)[saveMenuVisible]) ? KVJuce_UPB_BottomBar::saveMenu
                                                                                   : KVJuce_UPB_BottomBar::browseMenu);
    if (collectionMenu.directoriesChangedSinceOpened())
        patchLibrary.refreshTask.launchThread (5);
}

void KVJuce_UniversalPatchBrowser::showImportAlert (int imported, int invalid, int duplicate)
{
    const bool none = imported < 1;
    auto message = none ? juce::String ("No valid patches found.\n") : "Imported " + juce::String (imported) + " patches.\n";
    // Both counts are listed as soon as one is above zero. With 0 imported, 2 invalid and 0
    // duplicates the alert is a WARNING that names 2 invalid and 0 duplicate patches.
    if (invalid > 0 || duplicate > 0)
        message << invalid << " invalid patches found.\n"
                << duplicate << " duplicate patches found.\nInvalid and Duplicate patches have not been imported.";
    // The alert is answered later, when the browser may already be gone; the safe pointer is then
    // null and no rescan starts.
    juce::Component::SafePointer<KVJuce_UniversalPatchBrowser> safe (this);
    alertManager.createAndShowAlert ([safe] (int)
                                     {
                                         if (safe != nullptr)
                                             safe->patchLibrary.refreshTask.launchThread (5);
                                     },
                                     none ? "WARNING" : "SUCCESS", message, "OK", {}, {}, false, false);
}

void KVJuce_UniversalPatchBrowser::renameCollection (const juce::String& typedName, const juce::String& oldName)
{
    const auto newName = typedName.trim();
    if (typedName == oldName)
        return;
    if (CollectionRename::isRefusedName (newName))
        return warn ("Invalid text, please use valid characters.");
    if (FactoryContent::isInitCollection (newName) || FactoryContent::isInitCollection (oldName))
        return warn ("The \"Init\" collection holds the Init patch:\nno collection can take its name or be renamed from it.");
    if (newName == oldName.trim())
        return warn ("\"" + typedName + "\" differs from \"" + oldName + "\" only by blanks at its ends.\nPlease type another name.");
    if (! mdlManager->libraryTree.getChildWithProperty (ids::Collection, newName).isValid())
        return startRename (newName, oldName);

    juce::Component::SafePointer<KVJuce_UniversalPatchBrowser> safe (this);
    alertManager.createAndShowAlert (
        [safe, newName, oldName] (int button) {
            if (safe != nullptr && button == 0)
                safe->startRename (newName, oldName);
        },
        "WARNING", "A collection named \"" + newName + "\" exists already.\nMerge \"" + oldName + "\" into it?", "Merge", "Cancel",
        {}, false, false);
}

void KVJuce_UniversalPatchBrowser::startRename (const juce::String& newName, const juce::String& oldName)
{
    rename.prepare (mdlManager->libraryTree, oldName, newName);
    renameTask.oldName = oldName;
    renameTask.newName = newName;
    renameTask.libraryCopy = guiProperties->createCopy();
    renameTask.launchThread (5);
}

void KVJuce_UniversalPatchBrowser::finishRename()
{
    const auto failed = rename.applyToLibrary (mdlManager->libraryTree);
    if (! mdlManager->storeAndReload())
        patchLibrary.reportLibraryNotStored();
    patchLibrary.updatePatches();
    auto& collections = patchLibrary.getCollectionList();
    collections.setToValue (0, true, false);
    savePage.setSaveMenuVTs();
    auto state = renameTask.libraryCopy;
    state.setProperty ("colLBState", juce::Array<juce::var> { collections.findRow (rename.newName) }, nullptr);
    patchLibrary.updateListboxesAfterSave (state);
    patchLibrary.getPatchList().updatePaintedPatchRow ({});
    if (! failed.isEmpty())
        warn ("These patches kept the collection '" + rename.oldName + "', their files could not be rewritten:\n"
              + failed.joinIntoString ("\n"));
}

void KVJuce_UniversalPatchBrowser::warn (const juce::String& message, std::function<void()> afterwards)
{
    alertManager.createAndShowAlert ([afterwards = std::move (afterwards)] (int)
                                     {
                                         // Calling an empty std::function throws, and most callers
                                         // here pass no follow-up.
                                         if (afterwards)
                                             afterwards();
                                     },
                                     "WARNING", message, "OK", {}, {}, false, false);
}

void KVJuce_UniversalPatchBrowser::setPatchFavState (bool isFavourite, juce::ValueTree& row)
{
    applyMark (PatchMark::favourite (isFavourite), row);
}

void KVJuce_UniversalPatchBrowser::setPatchAlphaState (int rank, juce::ValueTree& row)
{
    applyMark (PatchMark::alpha (rank), row);
}

std::array<KVJuce_UPB_List*, 4> KVJuce_UniversalPatchBrowser::getTagLists()
{
    return { &patchLibrary.getCollectionList(), &patchLibrary.getCategoryList(), &patchLibrary.getTypesList(),
             &patchLibrary.getTimbresList() };
}

// A ValueTree is a counted handle to shared data, so a change made through the returned copies
// reaches the library and the held sets themselves.
std::vector<juce::ValueTree> KVJuce_UniversalPatchBrowser::libraryTrees()
{
    // The sets that only stand for their neighbours show the library's nodes already.
    std::vector<juce::ValueTree> trees { mdlManager->libraryTree };
    for (auto& set : patchLibrary.getCascade().heldSets())
        trees.push_back (set);
    return trees;
}

void KVJuce_UniversalPatchBrowser::applyMark (const PatchMark& mark, juce::ValueTree& row)
{
    const auto path = row[ids::Path].toString();
    juce::String patchName;
    const auto outcome = mark.write (path, libraryTrees(), mdlManager->keptMarks, patchName);
    if (outcome != PatchMark::Outcome::written && outcome != PatchMark::Outcome::keptInLibrary)
        return;

    // The selected patch's other copies of its metadata show the mark too.
    if (auto selected = mdlManager->selectedNode; selected.isValid() && selected[ids::Path].toString() == path)
    {
        mark.applyTo (savePage.getEditedMetadata(), true);
        mark.applyTo (patchManager.currentPatchMetadata, true);
        mark.applyTo (selected, false);
    }
    patchLibrary.getPatchList().triggerAsyncUpdate();
    if (! mdlManager->writeToFile())
        patchLibrary.reportLibraryNotStored();
}

// The multiplier is static and so shared by all style sheets; without a style sheet it stays
// unchanged. It is set first because the fonts and menu heights below are computed from it.
void KVJuce_UniversalPatchBrowser::setFontSize (float multiplier)
{
    if (lookAndFeel.styleSheet != nullptr)
        UPB_StyleSheet::fontSizeMultiplier = multiplier;
    repaint();
    patchInfo.triggerAsyncUpdate();
    macroSection.triggerAsyncUpdate();
    for (auto* list : getTagLists())
        list->triggerAsyncUpdate();
    patchLibrary.getPatchList().triggerAsyncUpdate();
    patchLibrary.getProgramChangeList().triggerAsyncUpdate();
    savePage.refreshListboxes();
    for (auto* box : savePage.getTextBoxes())
    {
        box->setFont (UPB_StyleSheet::getRegularFont());
        box->refresh();
    }
    collectionMenu.getList().triggerAsyncUpdate();
    collectionMenu.getCollectionPanel().getList().triggerAsyncUpdate();
    updateMenuItemHeight();
    // Called directly, since a new font size does not change the browser's bounds and JUCE would
    // not ask for a layout.
    resized();
}

void KVJuce_UniversalPatchBrowser::setEditorTransform (juce::AffineTransform transform)
{
    editorTransform = transform;
    updateMenuItemHeight();
}

void KVJuce_UniversalPatchBrowser::updateMenuItemHeight()
{
    // mat00 is the horizontal scale: at 1.5 with a font multiplier of 1.2 a menu row becomes 50 x
    // 1.5 x 1.2 = 90 high.
    menuItemHeight = 50.0f * editorTransform.mat00 * UPB_StyleSheet::fontSizeMultiplier;
    for (auto* menu : popupMenus())
        menu->standardItemHeight = menuItemHeight;
}

// A popup that is not listed here keeps its old row height when the scale or font size changes.
std::vector<TransformablePopup*> KVJuce_UniversalPatchBrowser::popupMenus()
{
    std::vector<TransformablePopup*> menus { &patchLibrary.getCollectionList().listPopup, &patchLibrary.getPatchList().listPopup,
                                             &patchLibrary.getSortMenu(), &collectionMenu.getList().popup };
    for (auto* autoFill : savePage.getAutoFillComponents())
        menus.push_back (&autoFill->popup);
    return menus;
}

void KVJuce_UniversalPatchBrowser::paint (juce::Graphics& g)
{
    g.setColour (lookColour (getLookAndFeel(), juce::ResizableWindow::backgroundColourId));
    // The browser is opaque, so this has to cover its whole area, including the parts no child
    // fills.
    g.fillRect (getLocalBounds().expanded (1));
}

void KVJuce_UniversalPatchBrowser::BrowserBorder::paint (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    g.setColour (lookColour (getLookAndFeel(), juce::ListBox::outlineColourId));
    // The heights 0.2 and 0.9 repeat the split in resized(); change them together or the lines
    // leave the edges of the pages.
    g.drawLine (0.0f, 0.2f * h, w, 0.2f * h, 2.0f);
    g.drawLine (0.0f, 0.9f * h, w, 0.9f * h, 2.0f);
}

// The header takes the top fifth, the page area the next seven tenths and the bottom bar the last
// tenth. At a height of 618 the pages start at 123 and are 432 high, and the bar starts at 556.
void KVJuce_UniversalPatchBrowser::resized()
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const auto box = [] (float x, float y, float width, float height)
    { return juce::Rectangle<int> (static_cast<int> (x), static_cast<int> (y), static_cast<int> (width), static_cast<int> (height)); };

    macroSection.setBounds (box (0.15f * w, 0.0f, 0.35f * w, 0.2f * h));
    patchInfo.setBounds (box (0.5f * w, 0.0f, 0.5f * w, 0.2f * h));
    // All three pages get the same area, so visibility and the order in which they were added
    // decide which one is seen.
    for (juce::Component* page : std::initializer_list<juce::Component*> { &patchLibrary, &savePage, &collectionMenu })
        page->setBounds (box (0.0f, 0.2f * h, w, 0.7f * h));
    bottomBar.setBounds (box (0.0f, 0.9f * h, w, 0.1f * h));
    logo.setBounds (box (0.025f * w, 0.05f * h, 0.1f * w, 0.1f * h));
    border.setBounds (getLocalBounds());
    // An open alert covers the whole browser and has to follow its size.
    for (auto& alert : alertManager.alerts)
        alert->setBounds (getLocalBounds());
}
