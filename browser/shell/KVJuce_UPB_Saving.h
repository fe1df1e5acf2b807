#pragma once

#include "browser/library/KVJuce_UPB_EditList.h"
#include "browser/library/KVJuce_UPB_ListHeader.h"
#include "browser/shell/AddNewComp.h"
#include "browser/shell/AutoFillComponent.h"
#include "browser/shell/WhiteBorder.h"
#include "gui/toolkit/TextBar.h"
#include "patches/KVJuce_UPB_MDL_Manager.h"
#include "patches/KVJuce_UniversalPatchManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

class KVJuce_UPB_AlertManager;

// The browser's save page: the metadata the next save writes, kept in the "IVT"
// tree. Seven text fields (name, author, notes, four macro names), one tag picker
// each for collection, category, types and timbres, an add-tag row under each
// picker, auto-fill menus for the author and macro names, the save folder and its
// chooser. It follows the library's selected patch and hands its tree back to the
// browser state's "IVT_State" when it goes, so unsaved entries outlive the editor.
class KVJuce_UPB_Saving : public juce::Component,
                          public juce::ValueTree::Listener,
                          public KVJuce_UniversalPatchManager::Listener,
                          public juce::TextEditor::Listener,
                          public KVJuce_UPB_MDL_Manager::Listener
{
public:
    // The directories are not used; the browser passes the list it shares with its pages.
    KVJuce_UPB_Saving (juce::Array<juce::File>& directories, std::shared_ptr<juce::ValueTree>& guiProperties,
                       KVJuce_UniversalPatchManager& patchManager, KVJuce_UPB_AlertManager& alertManager);
    ~KVJuce_UPB_Saving() override;

    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;
    void paint (juce::Graphics&) override;
    void resized() override;

    // Rebuilds the pickers from the library, keeping chosen tags that remain, and the auto-fill menus.
    void setSaveMenuVTs();
    // Empties the seven text fields; the tree follows once the changes are delivered.
    void clearTextBoxes();
    // Fills the page from a library node; "Init" leaves it empty.
    void patchSelected (juce::ValueTree& node);
    // Asks the four pickers for their refresh.
    void refreshListboxes();
    // Opens the folder chooser for the save folder, in it or the nearest existing folder above it.
    void chooseDirectory();
    void showInvalidLocationWarning();

    void valueTreePropertyChanged (juce::ValueTree& row, const juce::Identifier& property) override;
    void prePatchChange (KVJuce_UniversalPatchManager*) override {}
    void patchChanged (KVJuce_UniversalPatchManager*) override {}
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;
    void nodeSelected (juce::ValueTree& node) override;
    void nodeRemoved (juce::ValueTree& node) override;

    std::array<KVJuce_UPB_EditList*, 4> getTagPickers();
    // Name, author, notes, macro 1 to macro 4.
    std::array<TextBar*, 7> getTextBoxes();
    // Collection, category, types, timbres.
    std::array<AddNewComp*, 4> getAddTagRows();
    // Author, macro 1 to macro 4.
    std::array<AutoFillComponent*, 5> getAutoFillComponents();
    juce::ValueTree& getEditedMetadata() noexcept { return IVT; }

    // Called with the full path of a newly chosen save folder.
    std::function<void (juce::String)> saveFolderChanged;
    juce::File saveFolder;
    juce::ImageButton refreshButton, directoriesButton;

private:
    void updateAutoFill (AutoFillComponent& button, const juce::Identifier& key);
    void listboxVTChanged (juce::ValueTree& row, const juce::Identifier& property);
    void initAddNewComp (AddNewComp& row, KVJuce_UPB_EditList& picker, const juce::String& hint);
    void initTextBar (TextBar& bar, const juce::String& hint, std::function<void()> onChange);
    void initAutoFillComponent (AutoFillComponent& button, TextBar& field);
    void setListboxState (bool multiple, const juce::String& key, KVJuce_UPB_EditList& picker, const juce::ValueTree& source);
    void addTag (AddNewComp& row, KVJuce_UPB_EditList& picker);
    void writeTagSlots (KVJuce_UPB_EditList& picker, const juce::String& slotPrefix, bool noTagChosen);
    void selectFromCode (KVJuce_UPB_EditList& picker, const juce::String& tag);
    static juce::StringArray selectedTags (const KVJuce_UPB_EditList& picker);
    void showAlert (const juce::String& message);
    std::array<juce::Identifier, 7> fieldKeys() const;

    KVJuce_UPB_AlertManager& alertManager;
    KVJuce_UniversalPatchManager& patchManager;
    KVJuce_UPB_MDL_Manager* const library;
    std::shared_ptr<juce::ValueTree>& guiProperties;
    juce::ValueTree IVT { "IVT" };

    KVJuce_UPB_EditList collectionPicker { "Edit_Col_VT", patchManager, library };
    KVJuce_UPB_ListHeader collectionHeader { "Collection" };
    KVJuce_UPB_EditList categoryPicker { "Edit_Cat_VT", patchManager, library };
    KVJuce_UPB_ListHeader categoryHeader { "Category" };
    KVJuce_UPB_EditList typesPicker { "Edit_Type_VT", patchManager, library };
    KVJuce_UPB_ListHeader typesHeader { "Types" };
    KVJuce_UPB_EditList timbresPicker { "Edit_Timbre_VT", patchManager, library };
    KVJuce_UPB_ListHeader timbresHeader { "Timbres" };
    KVJuce_UPB_ListHeader metadataHeader { "Metadata" };

    TextBar nameBox { false }, authorBox { false }, notesBox { false };
    TextBar macro1Box { false }, macro2Box { false }, macro3Box { false }, macro4Box { false };
    KVJuce_UPB_ListHeader nameHeader { "Name" }, authorHeader { "Author" }, notesHeader { "Notes" };
    KVJuce_UPB_ListHeader macro1Header { "Macro 1" }, macro2Header { "Macro 2" }, macro3Header { "Macro 3" },
        macro4Header { "Macro 4" };
    AutoFillComponent authorFill, macro1Fill, macro2Fill, macro3Fill, macro4Fill;
    AddNewComp addCollection, addCategory, addType, addTimbre;
    WhiteBorder whiteBorder;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KVJuce_UPB_Saving)
};
