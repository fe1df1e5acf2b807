/*
 * Collects the name, author, notes, macro labels and tags for saving a patch, with IVT as the
 * working copy. Typed text enters it through the fields' onTextChange, and tag choices through the
 * Selected marks of the picker trees, which listboxVTChanged() translates. When a patch is
 * selected in the library, patchSelected() goes the other way and fills the fields, IVT and the
 * pickers from its node. The constructor restores IVT from the GUI properties and the destructor
 * stores it there again. Picker rows have to be built from the library before a tag can be
 * selected, since tags are found by name.
 */
#include "browser/shell/KVJuce_UPB_Saving.h"

#include "browser/library/BrowserIcons.h"
#include "browser/library/BrowserPlatform.h"
#include "gui/toolkit/KVJuce_UPB_AlertManager.h"
#include "patches/PatchIdentifiers.h"

namespace ids = Constants::PatchIdentifiers;

namespace
{
// The child of the GUI properties that the destructor writes and the constructor reads. Under
// another name, state stored earlier would no longer be found.
const juce::Identifier savePageState { "IVT_State" };
// The directories page reads the same key for its save location label, so the two must stay equal.
const juce::Identifier lastDirectorySaved { "lastDirectorySaved" };
// Compared with the type of a picker row to recognise "no choice"; it is never stored in IVT as a
// tag.
const juce::String noTag { "NO TAG" };
// Types and timbres each have slots 0 to 9 in a node, so at most ten tags of a kind are kept.
constexpr int tagSlots = 10;

// Numbers follow the prefix without padding: prefix "x" and 3 give "x3".
juce::Identifier slot (const juce::String& prefix, int n)
{
    return prefix + juce::String (n);
}

// Icon buttons draw their one image in the look's three marker colours.
void setIconImages (juce::ImageButton& button, const juce::Image& image)
{
    button.setImages (false, true, true, image, 1.0f, juce::Colours::red, image, 1.0f, juce::Colours::green, image,
                      1.0f, juce::Colours::blue);
}

// "ALL" is the browse lists' no-restriction row, so a tag of that name could never be filtered on.
bool isUsableTag (const juce::String& text)
{
    // Blank text and " ALL " fail after trimming, and "a,b" fails for its comma. The comparison is
    // case-sensitive, so "All" passes.
    const auto trimmed = text.trim();
    return trimmed.isNotEmpty() && ! text.containsChar (',') && trimmed != ids::All.toString();
}
} // namespace

KVJuce_UPB_Saving::KVJuce_UPB_Saving (juce::Array<juce::File>&, std::shared_ptr<juce::ValueTree>& guiPropertiesToUse,
                                      KVJuce_UniversalPatchManager& patchManagerToUse,
                                      KVJuce_UPB_AlertManager& alertManagerToUse)
    : alertManager (alertManagerToUse),
      patchManager (patchManagerToUse),
      library (&patchManagerToUse.mdlManager),
      guiProperties (guiPropertiesToUse)
{
    library->listeners.add (this);

    const struct
    {
        KVJuce_UPB_EditList& picker;
        KVJuce_UPB_ListHeader& header;
        bool multiple;
        int focusPosition;
    } columns[] { { collectionPicker, collectionHeader, false, -1 },
                  { categoryPicker, categoryHeader, false, 0 },
                  { typesPicker, typesHeader, true, 0 },
                  { timbresPicker, timbresHeader, true, 1 } };
    // The multiple flag also makes a plain click toggle a row, so several types or timbres can be
    // picked without a modifier key.
    for (const auto& column : columns)
    {
        addAndMakeVisible (column.header);
        addAndMakeVisible (column.picker);
        column.picker.multipleChoice = column.multiple;
        column.picker.setMultipleSelectionEnabled (column.multiple);
        column.picker.setClickingTogglesRowSelection (column.multiple);
        column.picker.focusPosition = column.focusPosition;
        // From here on, changes in the picker's rows reach IVT through valueTreePropertyChanged().
        column.picker.pickerTree.addListener (this);
    }
    addAndMakeVisible (metadataHeader);

    saveFolder = juce::File ((*guiProperties)[lastDirectorySaved].toString());

    initAddNewComp (addCollection, collectionPicker, "Add Collection Tag");
    initAddNewComp (addCategory, categoryPicker, "Add Category Tag");
    initAddNewComp (addType, typesPicker, "Add Type Tag");
    initAddNewComp (addTimbre, timbresPicker, "Add Timbre Tag");

    const auto boxes = getTextBoxes();
    const auto keys = fieldKeys();
    const char* const hints[] { "Add Patch Name", "Add Author", "Add Notes", "Add Macro", "Add Macro", "Add Macro", "Add Macro" };
    // Boxes, keys and hints are paired by index, so all three lists must keep one order: index 1
    // is the author box, ids::Author and "Add Author". Box and key are captured by value because
    // the loop variables are gone when the text changes.
    for (size_t i = 0; i < boxes.size(); ++i)
    {
        auto* box = boxes[i];
        initTextBar (*box, hints[i], [this, box, key = keys[i]] {
            box->refresh();
            IVT.setProperty (key, box->getText(), nullptr);
        });
    }

    for (auto* header : { &nameHeader, &authorHeader, &notesHeader, &macro1Header, &macro2Header, &macro3Header, &macro4Header })
        addAndMakeVisible (*header);

    initAutoFillComponent (authorFill, authorBox);
    initAutoFillComponent (macro1Fill, macro1Box);
    initAutoFillComponent (macro2Fill, macro2Box);
    initAutoFillComponent (macro3Fill, macro3Box);
    initAutoFillComponent (macro4Fill, macro4Box);

    for (auto* button : { &refreshButton, &directoriesButton })
        addAndMakeVisible (*button);
    setIconImages (refreshButton, BrowserIcons::getRefresh());
    setIconImages (directoriesButton, BrowserIcons::getFolder());
    addAndMakeVisible (whiteBorder);

    // On a first start there is no such child. Reading an invalid tree gives empty values, so the
    // fields stay empty and the pickers go to row 0.
    const auto source = guiProperties->getChildWithName (savePageState);
    setSaveMenuVTs();
    if (source.isValid())
        IVT.copyPropertiesAndChildrenFrom (source, nullptr);
    for (auto* picker : getTagPickers())
        picker->sortData();

    // Reads from the stored tree and not from IVT: resetting a picker fires the tree listener,
    // which may overwrite IVT's tags while they are still needed.
    setListboxState (false, ids::Collection.toString(), collectionPicker, source);
    setListboxState (false, ids::Category.toString(), categoryPicker, source);
    setListboxState (true, ids::Types.toString(), typesPicker, source);
    setListboxState (true, ids::Timbres.toString(), timbresPicker, source);
    refreshListboxes();

    for (size_t i = 0; i < boxes.size(); ++i)
        boxes[i]->setText (source[keys[i]].toString(), true);

    // Registered last, once the pickers and fields have been filled.
    patchManager.addListener (this);
}

KVJuce_UPB_Saving::~KVJuce_UPB_Saving()
{
    library->listeners.remove (this);

    // Text changes reach the tree asynchronously; the fields hold what was typed last.
    const auto boxes = getTextBoxes();
    const auto keys = fieldKeys();
    for (size_t i = 0; i < boxes.size(); ++i)
        IVT.setProperty (keys[i], boxes[i]->getText(), nullptr);
    // Written under the key the constructor reads. The copy replaces whatever the child held
    // before.
    guiProperties->getOrCreateChildWithName (savePageState, nullptr).copyPropertiesAndChildrenFrom (IVT, nullptr);

    patchManager.removeListener (this);
    // The trees and text bars are members and are destroyed after this body, so the page stops
    // listening while it is still whole.
    for (auto* picker : getTagPickers())
        picker->pickerTree.removeListener (this);
    for (auto* row : getAddTagRows())
        row->textBar.removeListener (this);
}

std::array<KVJuce_UPB_EditList*, 4> KVJuce_UPB_Saving::getTagPickers()
{
    return { &collectionPicker, &categoryPicker, &typesPicker, &timbresPicker };
}

std::array<TextBar*, 7> KVJuce_UPB_Saving::getTextBoxes()
{
    return { &nameBox, &authorBox, &notesBox, &macro1Box, &macro2Box, &macro3Box, &macro4Box };
}

std::array<AddNewComp*, 4> KVJuce_UPB_Saving::getAddTagRows()
{
    return { &addCollection, &addCategory, &addType, &addTimbre };
}

std::array<AutoFillComponent*, 5> KVJuce_UPB_Saving::getAutoFillComponents()
{
    return { &authorFill, &macro1Fill, &macro2Fill, &macro3Fill, &macro4Fill };
}

// Key i belongs to box i of getTextBoxes(). Changing one order without the other would store texts
// under the wrong property.
std::array<juce::Identifier, 7> KVJuce_UPB_Saving::fieldKeys() const
{
    return { ids::Name, ids::Author, ids::Notes, ids::MacroLabel1, ids::MacroLabel2, ids::MacroLabel3, ids::MacroLabel4 };
}

void KVJuce_UPB_Saving::initTextBar (TextBar& bar, const juce::String& hint, std::function<void()> onChange)
{
    addAndMakeVisible (bar);
    bar.setName ("textbar");
    bar.setWantsKeyboardFocus (true);
    bar.setHasFocusOutline (true);
    bar.placeholderText = " " + hint;
    bar.onTextChange = std::move (onChange);
}

// The bar's own onChange does not touch IVT; its text counts only once addTag() accepts it. Row
// and picker are captured by reference, so they must live as long as the page.
void KVJuce_UPB_Saving::initAddNewComp (AddNewComp& row, KVJuce_UPB_EditList& picker, const juce::String& hint)
{
    initTextBar (row.textBar, hint, [&row] { row.textBar.refresh(); });
    row.textBar.addListener (this);
    addAndMakeVisible (row.addButton);
    setIconImages (row.addButton, BrowserIcons::getPlus());
    row.addButton.onClick = [this, &row, &picker] { addTag (row, picker); };
}

void KVJuce_UPB_Saving::initAutoFillComponent (AutoFillComponent& fill, TextBar& field)
{
    addAndMakeVisible (fill.button);
    fill.button.onClick = [this, &fill, &field] {
        fill.popup.showPopupMenu (
            [&fill, &field, page = juce::Component::SafePointer<KVJuce_UPB_Saving> (this)] (int chosen) {
                // Tested before fill and field are used, because both refer to members of the
                // page.
                if (page == nullptr)
                    return;
                // An empty value leaves the field as it is. Passing true reports the change, so
                // IVT follows as if the text had been typed.
                if (const auto value = fill.valueFor (chosen); value.isNotEmpty())
                    field.setText (value, true);
            },
            this);
    };
}

// Rebuilds the picker rows and the suggestion lists from the library. The last argument of
// setDataList() is true for the keys that are spread over numbered slots.
void KVJuce_UPB_Saving::setSaveMenuVTs()
{
    const auto& tree = library->libraryTree;
    collectionPicker.setDataList (tree, ids::Collection.toString(), false);
    categoryPicker.setDataList (tree, ids::Category.toString(), false);
    typesPicker.setDataList (tree, ids::Types.toString(), true);
    timbresPicker.setDataList (tree, ids::Timbres.toString(), true);
    for (auto* picker : getTagPickers())
        picker->updatePaintedRows();

    updateAutoFill (authorFill, ids::Author);
    updateAutoFill (macro1Fill, ids::MacroLabel1);
    updateAutoFill (macro2Fill, ids::MacroLabel2);
    updateAutoFill (macro3Fill, ids::MacroLabel3);
    updateAutoFill (macro4Fill, ids::MacroLabel4);
}

void KVJuce_UPB_Saving::updateAutoFill (AutoFillComponent& fill, const juce::Identifier& key)
{
    fill.fillFrom (library->libraryTree, key);
}

// The change is reported, so the emptied texts also replace the old ones in IVT.
void KVJuce_UPB_Saving::clearTextBoxes()
{
    for (auto* box : getTextBoxes())
        box->setText ({}, true);
}

void KVJuce_UPB_Saving::refreshListboxes()
{
    for (auto* picker : getTagPickers())
        picker->triggerAsyncUpdate();
}

void KVJuce_UPB_Saving::setListboxState (bool multiple, const juce::String& key, KVJuce_UPB_EditList& picker,
                                         const juce::ValueTree& source)
{
    // A pending update is run first, so that it cannot arrive later and disturb the selection made
    // below. The thread test is needed because handleUpdateNowIfNeeded() belongs on the message
    // thread.
    if (picker.isUpdatePending() && juce::MessageManager::existsAndIsCurrentThread())
        picker.handleUpdateNowIfNeeded();

    // The list box keeps its own selected rows beside the Selected marks in the tree, so both are
    // cleared.
    picker.deselectAllRows();
    for (auto row : picker.pickerTree)
        row.setProperty (ids::Selected, false, nullptr);

    // Gives -1 for a tag that has no row, because the lookup then returns an invalid tree. Callers
    // rule out empty tags first, since an Identifier must not be empty.
    const auto rowOf = [&picker] (const juce::String& tag) {
        return picker.pickerTree.indexOf (picker.pickerTree.getChildWithName (tag));
    };

    if (multiple)
    {
        // A stored tag without a row still counts as a value. With "Warm" and "Gone" stored and no
        // row for "Gone", only "Warm" is selected; row 0 is chosen just when all ten slots are
        // empty.
        bool anyValue = false;
        for (int n = 0; n < tagSlots; ++n)
        {
            const auto value = source[slot (key, n)].toString();
            if (value.isEmpty())
                continue;
            anyValue = true;
            if (const auto row = rowOf (value); row >= 0)
                picker.setToValue (row, false, false);
        }
        if (! anyValue)
            picker.setToValue (0, false, false);
    }
    else
    {
        // The collection picker stores "Init" for no choice, so "Init" leads back to row 0 just
        // like an empty value.
        const auto value = source[juce::Identifier (key)].toString();
        if (value.isEmpty() || value == ids::Init.toString())
            picker.setToValue (0, true, false);
        else if (const auto row = rowOf (value); row >= 0)
            picker.setToValue (row, true, false);
    }

    if (const auto last = picker.getLastRowSelected(); last >= 0 && picker.isRowSelected (last))
        picker.scrollToEnsureRowIsOnscreen (last);
}

void KVJuce_UPB_Saving::valueTreePropertyChanged (juce::ValueTree& row, const juce::Identifier& property)
{
    listboxVTChanged (row, property);
}

void KVJuce_UPB_Saving::listboxVTChanged (juce::ValueTree& row, const juce::Identifier& property)
{
    // Only the selection speaks for the user; the collection order marks do not.
    if (property != ids::Selected)
        return;

    // The parent tells which picker the row belongs to, as all four trees report to this one
    // listener.
    const auto parent = row.getParent();
    const bool chosen = static_cast<int> (row[property]) != 0;
    const auto tag = row.getType().toString();

    // In the single-choice pickers only the row switched on writes. Going from "Bass" to "Lead"
    // changes both rows, but the one for "Bass" is ignored, so the order of the two events does
    // not matter. For types and timbres, a change in either direction rewrites the slots.
    if (parent == collectionPicker.pickerTree && chosen)
        IVT.setProperty (ids::Collection, tag == noTag ? ids::Init.toString() : tag, nullptr);
    else if (parent == categoryPicker.pickerTree && chosen)
        IVT.setProperty (ids::Category, tag == noTag ? juce::String() : tag, nullptr);
    else if (parent == typesPicker.pickerTree)
        writeTagSlots (typesPicker, ids::Types.toString(), tag == noTag);
    else if (parent == timbresPicker.pickerTree)
        writeTagSlots (timbresPicker, ids::Timbres.toString(), tag == noTag);
}

void KVJuce_UPB_Saving::writeTagSlots (KVJuce_UPB_EditList& picker, const juce::String& slotPrefix, bool noTagChosen)
{
    // All slots are emptied first; otherwise going from three tags to two would leave the old
    // third one in slot 2.
    for (int n = 0; n < tagSlots; ++n)
        IVT.setProperty (slot (slotPrefix, n), juce::String(), nullptr);
    if (noTagChosen)
        return;

    // Slots are filled without gaps, in row order and not in the order of clicking. Selected rows
    // beyond the tenth are not stored.
    int next = 0;
    for (const auto& row : picker.pickerTree)
        if (next < tagSlots && static_cast<bool> (row[ids::Selected]))
            IVT.setProperty (slot (slotPrefix, next++), row.getType().toString(), nullptr);
}

void KVJuce_UPB_Saving::addTag (AddNewComp& row, KVJuce_UPB_EditList& picker)
{
    const auto text = row.textBar.getText();
    if (! isUsableTag (text))
    {
        showAlert ("Invalid text, please use valid characters.");
        return;
    }

    // For a tag that already exists no second row is made, and the text stays in the bar.
    if (! picker.pickerTree.getChildWithName (text).isValid())
    {
        // Names are taken before the new row is appended and sorted in, while the row numbers
        // still match.
        const auto chosen = selectedTags (picker);
        picker.pickerTree.appendChild (juce::ValueTree (text), nullptr);
        picker.sortData();
        // Brings the list box up to date with the new rows before any of them is selected by
        // number.
        if (picker.isUpdatePending() && juce::MessageManager::existsAndIsCurrentThread())
            picker.handleUpdateNowIfNeeded();
        // The list box keeps row numbers, which the sort moved: the chosen tags go back by name.
        picker.selectingFromCode = true;
        picker.deselectAllRows();
        picker.selectingFromCode = false;
        for (const auto& tag : chosen)
            selectFromCode (picker, tag);
        // Looked up again by name, since the sort may have moved the new tag away from the end.
        picker.setToValue (picker.pickerTree.indexOf (picker.pickerTree.getChildWithName (text)), false, false);
        row.textBar.setText ({}, true);
    }

    // The false moves the focus to the component before the button in focus order, not to the one
    // after it.
    row.addButton.moveKeyboardFocusToSibling (false);
}

juce::StringArray KVJuce_UPB_Saving::selectedTags (const KVJuce_UPB_EditList& picker)
{
    juce::StringArray tags;
    // A row number without a child gives an empty name, which selectFromCode() skips.
    for (int i = 0; i < picker.getNumSelectedRows(); ++i)
        tags.add (picker.pickerTree.getChild (picker.getSelectedRow (i)).getType().toString());
    return tags;
}

void KVJuce_UPB_Saving::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    // The editor is recognised by its address. Return then acts as a click on the plus button of
    // its row, so both ways run the same checks in addTag().
    for (auto* row : getAddTagRows())
        if (&row->textBar == &editor)
            row->addButton.triggerClick();
}

void KVJuce_UPB_Saving::nodeSelected (juce::ValueTree& node)
{
    // A node whose mark is off is ignored, so the page keeps what it shows.
    if (static_cast<bool> (node[ids::Selected]))
        patchSelected (node);
}

void KVJuce_UPB_Saving::nodeRemoved (juce::ValueTree&)
{
    // Runs for any removed node, because it may have been the last one carrying some tag or
    // author. The fields are emptied as well.
    setSaveMenuVTs();
    clearTextBoxes();
}

void KVJuce_UPB_Saving::selectFromCode (KVJuce_UPB_EditList& picker, const juce::String& tag)
{
    // An empty or unknown tag gives -1 and leaves the selection alone.
    const auto row = tag.isEmpty() ? -1 : picker.pickerTree.indexOf (picker.pickerTree.getChildWithName (tag));
    if (row < 0)
        return;
    picker.selectingFromCode = true;
    // The last false keeps rows that are already selected, so patchSelected() can add a patch's
    // types and timbres one after another.
    picker.selectRow (row, false, false);
    picker.selectingFromCode = false;
}

void KVJuce_UPB_Saving::patchSelected (juce::ValueTree& node)
{
    for (auto* picker : getTagPickers())
        picker->deselectAllRows();
    clearTextBoxes();
    // A picker left without a row falls back to "NO TAG" at its update, and the tree follows.
    refreshListboxes();

    // For the "Init" patch the page stays as just cleared.
    if (node[ids::Name].toString() == ids::Init.toString())
        return;

    const auto boxes = getTextBoxes();
    const auto keys = fieldKeys();
    // Must come after clearTextBoxes(), which would otherwise wipe the new texts.
    for (size_t i = 0; i < boxes.size(); ++i)
        boxes[i]->setText (node[keys[i]].toString(), true);

    // Written directly as well, because the fields report their texts only later, and path and
    // favourite have no field at all.
    for (const auto& key : { ids::Name, ids::Path, ids::Author, ids::Collection, ids::Category, ids::Favourite })
        IVT.setProperty (key, node[key], nullptr);
    // A missing or negative value removes the property, so the one of the patch selected before
    // does not linger.
    if (! node.hasProperty (ids::Alpha) || static_cast<int> (node[ids::Alpha]) < 0)
        IVT.removeProperty (ids::Alpha, nullptr);
    else
        IVT.setProperty (ids::Alpha, node[ids::Alpha], nullptr);
    // All ten slots are copied, including those the node lacks, so that no tag of the previous
    // patch survives.
    for (int n = 0; n < tagSlots; ++n)
        for (const auto& prefix : { ids::Types.toString(), ids::Timbres.toString() })
            IVT.setProperty (slot (prefix, n), node[slot (prefix, n)], nullptr);
    for (const auto& key : { ids::MacroLabel1, ids::MacroLabel2, ids::MacroLabel3, ids::MacroLabel4 })
        IVT.setProperty (key, node[key], nullptr);

    // Selected by name from the values just copied. Tags without a row and empty slots are passed
    // over.
    selectFromCode (collectionPicker, IVT[ids::Collection].toString());
    selectFromCode (categoryPicker, IVT[ids::Category].toString());
    for (int n = 0; n < tagSlots; ++n)
    {
        selectFromCode (typesPicker, IVT[slot (ids::Types.toString(), n)].toString());
        selectFromCode (timbresPicker, IVT[slot (ids::Timbres.toString(), n)].toString());
    }
}

void KVJuce_UPB_Saving::chooseDirectory()
{
    // A fresh account's user folder is made only by its first save.
    BrowserPlatform::current().choose (
        BrowserPlatform::Chooser::folder, "Select a directory to save your patch...",
        BrowserPlatform::existingFolderFor (saveFolder), {},
        [page = juce::Component::SafePointer<KVJuce_UPB_Saving> (this)] (juce::File chosen) {
            if (page == nullptr || chosen.getFileName().isEmpty())
                return;
            // The choice goes to three places: the member for this session, the GUI property that
            // the next page reads in its constructor, and the optional callback.
            page->saveFolder = chosen;
            page->guiProperties->setProperty (lastDirectorySaved, chosen.getFullPathName(), nullptr);
            if (page->saveFolderChanged)
                page->saveFolderChanged (chosen.getFullPathName());
        });
}

void KVJuce_UPB_Saving::showInvalidLocationWarning()
{
    showAlert ("Invalid save location!");
}

void KVJuce_UPB_Saving::showAlert (const juce::String& message)
{
    // The callback is empty because nothing follows the "OK"; callers go on without an answer.
    alertManager.createAndShowAlert ([] (int) {}, "WARNING", message, "OK", {}, {}, false, false);
}
