#pragma once

#include "browser/library/KVJuce_UPB_PatchLibrary.h"
#include "browser/shell/CollectionRename.h"
#include "browser/shell/KVJuce_UPB_AddCollectionMenu.h"
#include "browser/shell/KVJuce_UPB_BottomBar.h"
#include "browser/shell/KVJuce_UPB_MacroSection.h"
#include "browser/shell/KVJuce_UPB_PatchInfo.h"
#include "browser/shell/KVJuce_UPB_Saving.h"
#include "browser/shell/PatchMark.h"
#include "gui/toolkit/KVJuce_UPB_AlertManager.h"
#include "gui/toolkit/KVJuce_UPB_LookAndFeel.h"
#include "gui/toolkit/RenameCollectionTask.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

class KVJuce_UniversalPatchManager;
class UPB_StyleSheet;

// The patch browser: a header with the macro knobs and the selected patch's details,
// the browse, save and directories pages in one area, the bottom bar, the logo and the
// border. It owns its look-and-feel and its in-window alerts, and shares one in-memory
// GUI state tree with its pages. The patch manager keeps that tree for the application
// run, so a browser rebuilt when the editor reopens comes back as it was left.
class KVJuce_UniversalPatchBrowser : public juce::Component
{
public:
    // The two separator lines under the header and above the bottom bar; takes no clicks.
    class BrowserBorder : public juce::Component
    {
    public:
        BrowserBorder() { setInterceptsMouseClicks (false, false); }
        void paint (juce::Graphics&) override;
    };

    KVJuce_UniversalPatchBrowser (KVJuce_UniversalPatchManager& manager, std::unique_ptr<UPB_StyleSheet> styleSheet);
    ~KVJuce_UniversalPatchBrowser() override;

    // A new "GUIProperties" tree with the browser's starting state and its
    // "IVT_State" child. The save folder starts in browser directory 1 (the
    // user folder) when the list holds one, else empty.
    static std::shared_ptr<juce::ValueTree> generateDefaultGUIProperties (const juce::Array<juce::File>& browserDirectories);

    void showLoadMenu();
    // The save page, its tag pickers refreshed.
    void showSaveMenu();
    // The directories page over the page it was opened from, its folders noted.
    void showDirectoriesPage();
    // Back to the page under it; a changed folder list rescans the library.
    void closeDirectoriesPage();

    // The save page's entries into a file the dialog names, in any folder.
    void doSaveAs();
    // The present sound over the current patch's own file, after its checks; nothing while
    // an alert is open.
    void doQuickSave();
    // Saves into folder under the save page's name and brings the lists back as they were;
    // false, with a warning naming the file and nothing else changed, when it was not written.
    bool saveActions (juce::String folder);
    // The collection import's counts, then a rescan once it is dismissed.
    void showImportAlert (int imported, int invalid, int duplicate);

    // Another listed patch than the selected one, loaded; nothing with fewer than two rows.
    void selectRandomPatch();
    void toggleProgramChangeView();
    // Renames a collection in its files behind a progress alert, the typed name trimmed;
    // refused and unchanged names start nothing, and the name of another collection
    // asks first whether to merge into it.
    void renameCollection (const juce::String& typedName, const juce::String& oldName);
    void setFontSize (float multiplier);
    // Kept for the popup menus, whose rows become 50 x s x the font-size multiplier high.
    void setEditorTransform (juce::AffineTransform transform);

    // A patch row's heart or alpha rank, made permanent in its file and the library.
    void setPatchFavState (bool isFavourite, juce::ValueTree& row);
    void setPatchAlphaState (int rank, juce::ValueTree& row);

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::ValueTree& getGUIProperties() noexcept { return *guiProperties; }
    KVJuce_UPB_PatchList& getPatchList() noexcept { return patchLibrary.getPatchList(); }
    // Collection, category, types, timbres.
    std::array<KVJuce_UPB_List*, 4> getTagLists();
    KVJuce_UPB_Saving& getSavePage() noexcept { return savePage; }
    KVJuce_UPB_AddCollectionMenu& getDirectoriesPage() noexcept { return collectionMenu; }
    juce::TextButton& getInitPatchButton() noexcept { return bottomBar.initPatchButton; }
    juce::TextButton& getCloseButton() noexcept { return bottomBar.closeButton; }
    float getMenuItemHeight() const noexcept { return menuItemHeight; }
    bool isAlertOpen() const noexcept { return ! alertManager.alerts.empty(); }

    KVJuce_UPB_LookAndFeel lookAndFeel;
    KVJuce_UPB_AlertManager alertManager { this };
    KVJuce_UniversalPatchManager& patchManager;
    KVJuce_UPB_MDL_Manager* mdlManager;
    juce::Array<juce::File>* browserDirectories;
    std::shared_ptr<juce::ValueTree> guiProperties;
    KVJuce_UPB_MacroSection macroSection;
    KVJuce_UPB_PatchInfo patchInfo;
    KVJuce_UPB_PatchLibrary patchLibrary;
    KVJuce_UPB_Saving savePage;
    KVJuce_UPB_BottomBar bottomBar;
    KVJuce_UPB_AddCollectionMenu collectionMenu;
    juce::ImageComponent logo { "kvLogo" };
    // The rename's files, read by the task's worker: declared first, so it outlives the task.
    CollectionRename rename;
    ThreadTasks::RenameCollectionTask renameTask { "RENAMING...", true, false, 3000, {}, alertManager };
    BrowserBorder border;

private:
    void initialise();
    void wireActions();
    void auditionStateChanged();
    bool saveTo (const juce::File& target, KVJuce_UniversalPatchManager::OverwriteNotice notice);
    // The save folder, made when it is the default user folder that a fresh account lacks;
    // false when there is no folder to save into.
    bool prepareSaveFolder (const juce::File& folder);
    // Asks to list a folder the library does not scan, so a patch saved there shows.
    void offerToListFolder (const juce::File& folder);
    void startRename (const juce::String& newName, const juce::String& oldName);
    void finishRename();
    void warn (const juce::String& message, std::function<void()> afterwards = {});
    // The bottom bar group of the page the GUI state records.
    int recordedPage() const;
    void showSelectedNode();
    void applyMark (const PatchMark& mark, juce::ValueTree& row);
    // The library and the browse page's filtered sets that hold copies, in the order a mark visits them.
    std::vector<juce::ValueTree> libraryTrees();
    void updateMenuItemHeight();
    std::vector<TransformablePopup*> popupMenus();

    juce::AffineTransform editorTransform;
    float menuItemHeight = 50.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KVJuce_UniversalPatchBrowser)
};
