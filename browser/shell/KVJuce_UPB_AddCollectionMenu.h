#pragma once

#include "browser/library/KVJuce_UPB_ListHeader.h"
#include "browser/shell/AddCollectionListBox.h"
#include "browser/shell/KVJuce_UPB_ImpExp_Collection.h"
#include "browser/shell/WhiteBorder.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class KVJuce_UPB_AlertManager;
class KVJuce_UPB_Saving;
class KVJuce_UniversalPatchManager;

// The browser's directories page: the patch folders the library scans (the
// factory and user folders and any extra ones) added, replaced, removed and
// reset in memory, the save location with its chooser, and on the right the
// collection panel. A change of the folders takes effect when the page closes.
class KVJuce_UPB_AddCollectionMenu : public juce::Component
{
public:
    KVJuce_UPB_AddCollectionMenu (juce::Array<juce::File>& directories, const juce::Array<juce::File>& defaultDirectories,
                                  std::shared_ptr<juce::ValueTree>& guiProperties, KVJuce_UniversalPatchManager& patchManager,
                                  KVJuce_UPB_AlertManager& alertManager);

    // Takes the snapshot the folders are compared with when the page closes, and shows the list anew.
    void setOpened();
    // True when the folders differ from the snapshot, so the library must be rescanned.
    bool directoriesChangedSinceOpened() const;

    // Appends a folder unless it is listed (letter case aside) or lies inside a listed one.
    void addDirectory (const juce::File& folder);
    // Puts a folder in place of the selected row, or appends it with no row selected.
    void insertDirectory (const juce::File& folder);

    void paint (juce::Graphics&) override;
    void resized() override;

    AddCollectionListBox& getList() noexcept { return directoryList; }
    KVJuce_UPB_ImpExp_Collection& getCollectionPanel() noexcept { return collectionPanel; }

    juce::Label saveLocationLabel;
    juce::ImageButton saveLocationButton, closeButton, addButton, removeButton;
    juce::TextButton resetButton { "RESET" };
    // The save page whose folder chooser the save-location button opens; set by the browser.
    KVJuce_UPB_Saving* savingPanel = nullptr;

private:
    void chooseFolderToAdd();
    void confirmReset();
    void showFolderWarning();
    bool isListed (const juce::File& folder) const;
    bool liesInsideListed (const juce::File& folder) const;

    juce::Array<juce::File>& directories;
    const juce::Array<juce::File>& defaultDirectories;
    std::shared_ptr<juce::ValueTree>& guiProperties;
    KVJuce_UPB_AlertManager& alertManager;
    juce::Array<juce::File> snapshot;
    AddCollectionListBox directoryList;
    KVJuce_UPB_ListHeader titleStrip { "DIRECTORIES TO USE" }, footerStrip { {} };
    KVJuce_UPB_ImpExp_Collection collectionPanel;
    WhiteBorder whiteBorder;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KVJuce_UPB_AddCollectionMenu)
};
