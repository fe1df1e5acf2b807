#pragma once

#include "browser/shell/BrowserPlaceholders.h"
#include "browser/shell/KVJuce_UPB_AddCollectionMenu.h"
#include "browser/shell/KVJuce_UPB_Saving.h"
#include "gui/toolkit/KVJuce_UPB_AlertManager.h"
#include "gui/toolkit/KVJuce_UPB_LookAndFeel.h"
#include "gui/toolkit/TransformablePopup.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class KVJuce_UniversalPatchManager;
class UPB_StyleSheet;

// The patch browser: the component that holds the browser's pages and shares
// one in-memory GUI state tree with them. The patch manager keeps that tree for
// the application run, so a reopened browser comes back as it was left. So far
// its browse page holds the tag lists and the patch list, its save page the
// text fields and tag pickers, and its bottom bar "Init Patch" and "Close",
// whose click actions its owner sets.
class KVJuce_UniversalPatchBrowser : public juce::Component
{
public:
    KVJuce_UniversalPatchBrowser (KVJuce_UniversalPatchManager& manager, std::unique_ptr<UPB_StyleSheet> styleSheet);
    ~KVJuce_UniversalPatchBrowser() override;

    // A new "GUIProperties" tree with the browser's starting state and its
    // "IVT_State" child. The save folder starts in browser directory 1 (the
    // user folder) when the list holds one, else empty.
    static std::shared_ptr<juce::ValueTree> generateDefaultGUIProperties (const juce::Array<juce::File>& browserDirectories);

    // The browse page; the flag is not used.
    void showLoadMenu (bool unused);
    // The save page, its tag pickers refreshed.
    void showSaveMenu();
    // The directories page over the page it was opened from.
    void showDirectoriesPage();
    // Saves the present sound over the current patch's file; nothing while an alert is open
    // or when the current patch has no file that can be written.
    void doQuickSave();
    void setFontSize (float multiplier);
    // Kept for the popup menus, whose rows become 50 x s x the font-size multiplier high.
    void setEditorTransform (juce::AffineTransform transform);

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::ValueTree& getGUIProperties() noexcept { return *guiProperties; }
    BrowserPlaceholders::PatchList& getPatchList() noexcept { return patchList; }
    std::array<BrowserPlaceholders::TagList*, 4> getTagLists();
    KVJuce_UPB_Saving& getSavePage() noexcept { return savePage; }
    KVJuce_UPB_AddCollectionMenu& getDirectoriesPage() noexcept { return directoriesPage; }
    juce::TextButton& getInitPatchButton() noexcept { return initPatchButton; }
    juce::TextButton& getCloseButton() noexcept { return closeButton; }
    TransformablePopup& getPopup() noexcept { return popup; }
    const juce::AffineTransform& getEditorTransform() const noexcept { return editorTransform; }
    bool isAlertOpen() const noexcept { return alertOpen; }

    // Set while one of the browser's own alerts is open.
    bool alertOpen = false;

private:
    void showPage();

    KVJuce_UniversalPatchManager& manager;
    KVJuce_UPB_LookAndFeel lookAndFeel;
    std::shared_ptr<juce::ValueTree> guiProperties;
    juce::AffineTransform editorTransform;
    TransformablePopup popup;
    BrowserPlaceholders::TagList collectionList { "COLLECTION" }, categoryList { "CATEGORY" }, typesList { "TYPES" },
        timbresList { "TIMBRES" };
    BrowserPlaceholders::PatchList patchList;
    KVJuce_UPB_AlertManager alertManager { this };
    KVJuce_UPB_Saving savePage;
    KVJuce_UPB_AddCollectionMenu directoriesPage;
    juce::TextButton initPatchButton { "Init Patch" };
    juce::TextButton closeButton { "Close" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KVJuce_UniversalPatchBrowser)
};
