#pragma once

#include "browser/library/FilterCascade.h"
#include "browser/library/KVJuce_UPB_List.h"
#include "browser/library/KVJuce_UPB_ListHeader.h"
#include "browser/library/KVJuce_UPB_PatchList.h"
#include "browser/library/KVJuce_UPB_ProgramChangeList.h"
#include "browser/library/LibraryTasks.h"
#include "gui/toolkit/TransformablePopup.h"
#include "patches/KVJuce_UPB_MDL_Manager.h"
#include "patches/KVJuce_UniversalPatchManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class KVJuce_UPB_AddCollectionMenu;
class KVJuce_UPB_AlertManager;
class KVJuce_UPB_Saving;

// The browse page: four tag lists whose selections narrow the library from left
// to right, the patch list with its search field, and on demand the 128
// program-change slots; the sort menu, the AND/OR switches of types and
// timbres, the clear-all of program changes and the two background tasks that
// rescan the patch folders and convert legacy banks. The filtering itself is
// the cascade's; the page turns list selections into cascade steps and
// refills the lists from the results.
class KVJuce_UPB_PatchLibrary : public juce::Component,
                                public juce::ValueTree::Listener,
                                public juce::TextEditor::Listener,
                                public KVJuce_UniversalPatchManager::Listener,
                                public KVJuce_UPB_MDL_Manager::Listener
{
public:
    // The white line down the right edge of the timbres list; takes no clicks.
    class WhiteBorder : public juce::Component
    {
    public:
        WhiteBorder() { setInterceptsMouseClicks (false, false); }
        void paint (juce::Graphics&) override;
    };

    // `directories` is the browser's folder list; the page does not use it.
    KVJuce_UPB_PatchLibrary (juce::Array<juce::File>& directories, KVJuce_UniversalPatchManager& patchManager,
                             std::shared_ptr<juce::ValueTree>& guiProperties, KVJuce_UPB_AlertManager& alertManager);
    ~KVJuce_UPB_PatchLibrary() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // Rebuilds the collection list from the library and empties the other lists.
    void updatePatches();
    // Re-selects, list by list from the left, the rows a copy of the GUI state holds.
    void updateListboxesAfterSave (juce::ValueTree snapshot);
    // Restores one list's selection from the GUI state; exclusive keeps the last stored row only.
    void setListboxState (KVJuce_UPB_List& list, juce::Identifier key, bool exclusive);
    // Takes the button's toggle state into the flag and labels it "AND" or "OR".
    void setAndOrButtonText (juce::TextButton& button, bool& andFlag);
    void initSortTypesPopup();
    // Applies a sort choice 1 to 4 to the patch list and stores it.
    void sortTypeChanged (int id);
    // Shows or hides the program-change column, as the browser's toggle asks, and stores the choice.
    void setProgramChangeView (bool shown);

    // A library node went: store, reload and rebuild the lists, selections kept.
    void nodeRemoved (juce::ValueTree& node) override;
    void valueTreePropertyChanged (juce::ValueTree& row, const juce::Identifier& property) override;
    void textEditorTextChanged (juce::TextEditor& searchField) override;
    void prePatchChange (KVJuce_UniversalPatchManager*) override {}
    void patchChanged (KVJuce_UniversalPatchManager*) override {}

    // The offer to convert the legacy files of the last rescan.
    void launchLegacyPatchesDialogue();
    // The reports of the duplicate and invalid files of the last rescan.
    void launchInvalidPatchesDialogue();
    // The warning after a library write that failed.
    void reportLibraryNotStored();

    KVJuce_UPB_List& getCollectionList() noexcept { return collectionList; }
    KVJuce_UPB_List& getCategoryList() noexcept { return categoryList; }
    KVJuce_UPB_List& getTypesList() noexcept { return typesList; }
    KVJuce_UPB_List& getTimbresList() noexcept { return timbresList; }
    KVJuce_UPB_PatchList& getPatchList() noexcept { return patchList; }
    KVJuce_UPB_ProgramChangeList& getProgramChangeList() noexcept { return programChangeList; }
    KVJuce_UPB_ListHeader& getPatchHeader() noexcept { return patchHeader; }
    juce::ImageButton& getSortButton() noexcept { return sortButton; }
    juce::ImageButton& getRefreshButton() noexcept { return refreshButton; }
    juce::ImageButton& getDirectoriesButton() noexcept { return directoriesButton; }
    juce::ImageButton& getClearProgramChangesButton() noexcept { return clearProgramChangesButton; }
    juce::TextButton& getTypesAndOrButton() noexcept { return typesAndOrButton; }
    juce::TextButton& getTimbresAndOrButton() noexcept { return timbresAndOrButton; }
    TransformablePopup& getSortMenu() noexcept { return sortMenu; }
    FilterCascade& getCascade() noexcept { return cascade; }
    bool isProgramChangeViewShown() const noexcept { return progChangeView; }

    // Set by the browser: a patch row's favourite mark and alpha rank changed.
    std::function<void (bool isFavourite, juce::ValueTree& row)> favouriteCallback;
    std::function<void (int alpha, juce::ValueTree& row)> alphaCallback;

    KVJuce_UniversalPatchManager& patchManager;
    KVJuce_UPB_AlertManager& alertManager;
    KVJuce_UPB_MDL_Manager& mdlManager;

    // Set by the browser once its pages exist; while null the task completions skip them.
    KVJuce_UPB_AddCollectionMenu* collectionMenu = nullptr;
    KVJuce_UPB_Saving* savingMenu = nullptr;

    std::shared_ptr<juce::ValueTree>& guiProperties;

    // The browser starts it on its refresh button; the answer to the legacy question starts the other.
    ThreadTasks::RefreshPatchesClass refreshTask;
    ThreadTasks::ScanLegacyPatchesClass conversionTask;

private:
    void listboxVTChanged (juce::ValueTree& row, const juce::Identifier& property);
    // The tags of the rows the list box selects, in row order.
    static juce::Array<juce::Identifier> selectedTags (const KVJuce_UPB_List& list);
    // One cascade step from the list of that tree type, the lists to its right and the patch list refilled.
    void refreshFilters (const juce::Identifier& listType, const juce::Identifier& tag, bool add);
    void refillListsRightOf (const juce::Identifier& listType);
    void populatePatchListbox (bool fromFilters);
    void addColumn (KVJuce_UPB_ListHeader& header, KVJuce_UPB_List& list);
    void initImageButton (juce::ImageButton& button, const juce::Image& image);
    void initAndOrButton (juce::TextButton& button, bool& andFlag, const juce::Identifier& stateKey, KVJuce_UPB_List& list);
    void andOrButtonClicked (juce::TextButton& button, bool& andFlag, const juce::Identifier& stateKey, KVJuce_UPB_List& list);
    void initTasks();
    // The constructor's restore of the four tag lists from the GUI state as it was before.
    void restoreSelections();
    void clearAllProgramChanges();
    void rebuildAfterRescan();
    void refreshNeighbourPages();
    // A report whose files are listed in full under its message.
    void showFileList (const juce::String& message, const std::vector<juce::File>& files, std::function<void (int)> onResult,
                       const juce::String& button1, const juce::String& button2);
    void moveToTrash (const std::vector<juce::File>& files);
    juce::String saveLocation() const;

    FilterCascade cascade;

    KVJuce_UPB_ListHeader collectionHeader { "Collection" };
    KVJuce_UPB_List collectionList;
    KVJuce_UPB_ListHeader categoryHeader { "Category" };
    KVJuce_UPB_List categoryList;
    KVJuce_UPB_ListHeader typesHeader { "Types" };
    KVJuce_UPB_List typesList;
    KVJuce_UPB_ListHeader timbresHeader { "Timbres" };
    KVJuce_UPB_List timbresList;
    KVJuce_UPB_ListHeader patchHeader { "Patch" };
    KVJuce_UPB_PatchList patchList;
    KVJuce_UPB_ListHeader programChangeHeader { "Program Change" };
    juce::ValueTree progChangeSlots;
    KVJuce_UPB_ProgramChangeList programChangeList;
    bool progChangeView = false;

    PatchSearch search;

    TransformablePopup sortMenu;
    juce::ImageButton sortButton, refreshButton, directoriesButton, clearProgramChangesButton;
    float columnFraction = 0.2f;

    bool typesAndFlag = false;
    juce::TextButton typesAndOrButton;
    bool timbresAndFlag = false;
    juce::TextButton timbresAndOrButton;
    juce::ValueTree* andOrStates;

    WhiteBorder separator;

    // Taken on the message thread when the conversion starts; its body reads it.
    juce::String conversionFolder;

    // Set while the page refills lists itself, so their "ALL" selections run no cascade step.
    bool refillingLists = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KVJuce_UPB_PatchLibrary)
};
