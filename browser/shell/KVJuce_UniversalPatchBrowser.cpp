#include "browser/shell/KVJuce_UniversalPatchBrowser.h"

#include "gui/toolkit/UPB_StyleSheet.h"
#include "patches/KVJuce_UniversalPatchManager.h"
#include "patches/PatchIdentifiers.h"

namespace
{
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
    state->setProperty ("lastDirectorySaved",
                        browserDirectories.size() >= 2 ? browserDirectories[1].getFullPathName() : juce::String(),
                        nullptr);
    for (auto* key : { "colLBState", "catLBState", "typLBState", "timLBState" })
        state->setProperty (key, rowIndices (0), nullptr);
    state->setProperty ("patchLBState", rowIndices (-1), nullptr);
    state->appendChild (makeDefaultSavePageState(), nullptr);
    return state;
}

namespace
{
const juce::Identifier saveMenuVisible { "saveMenuVisible" };
const juce::Identifier addCollectionVisible { "addCollectionVisible" };
} // namespace

KVJuce_UniversalPatchBrowser::KVJuce_UniversalPatchBrowser (KVJuce_UniversalPatchManager& patchManager,
                                                            std::unique_ptr<UPB_StyleSheet> styleSheet)
    : manager (patchManager),
      lookAndFeel (std::move (styleSheet)),
      guiProperties (manager.guiProperties != nullptr
                         ? manager.guiProperties
                         : manager.guiProperties = generateDefaultGUIProperties (manager.patchDirectories)),
      patchList (patchManager),
      savePage (manager.patchDirectories, guiProperties, manager, alertManager),
      directoriesPage (manager.patchDirectories, manager.defaultPatchDirectories, guiProperties, manager, alertManager)
{
    directoriesPage.savingPanel = &savePage;
    savePage.saveFolderChanged = [this] (juce::String path) {
        directoriesPage.saveLocationLabel.setText ("Save Location: " + path, juce::sendNotificationAsync);
    };
    directoriesPage.closeButton.onClick = [this] {
        guiProperties->setProperty (addCollectionVisible, false, nullptr);
        showPage();
    };
    setLookAndFeel (&lookAndFeel);
    for (auto* list : getTagLists())
        addAndMakeVisible (*list);
    addAndMakeVisible (patchList);
    addChildComponent (savePage);
    addChildComponent (directoriesPage);
    addAndMakeVisible (initPatchButton);
    addAndMakeVisible (closeButton);
    setFontSize (UPB_StyleSheet::fontSizeMultiplier);
    showPage();
}

KVJuce_UniversalPatchBrowser::~KVJuce_UniversalPatchBrowser()
{
    setLookAndFeel (nullptr);
}

std::array<BrowserPlaceholders::TagList*, 4> KVJuce_UniversalPatchBrowser::getTagLists()
{
    return { &collectionList, &categoryList, &typesList, &timbresList };
}

void KVJuce_UniversalPatchBrowser::showLoadMenu (bool)
{
    guiProperties->setProperty (saveMenuVisible, false, nullptr);
    guiProperties->setProperty (addCollectionVisible, false, nullptr);
    showPage();
}

void KVJuce_UniversalPatchBrowser::showSaveMenu()
{
    guiProperties->setProperty (saveMenuVisible, true, nullptr);
    guiProperties->setProperty (addCollectionVisible, false, nullptr);
    savePage.refreshListboxes();
    showPage();
}

void KVJuce_UniversalPatchBrowser::showDirectoriesPage()
{
    guiProperties->setProperty (addCollectionVisible, true, nullptr);
    directoriesPage.setOpened();
    directoriesPage.getCollectionPanel().populateList();
    showPage();
}

void KVJuce_UniversalPatchBrowser::showPage()
{
    const bool directories = (*guiProperties)[addCollectionVisible];
    const bool saving = ! directories && static_cast<bool> ((*guiProperties)[saveMenuVisible]);
    const bool browsing = ! directories && ! saving;
    for (auto* list : getTagLists())
        list->setVisible (browsing);
    patchList.setVisible (browsing);
    savePage.setVisible (saving);
    directoriesPage.setVisible (directories);
}

void KVJuce_UniversalPatchBrowser::doQuickSave()
{
    if (alertOpen || manager.currentPatchPath.isEmpty())
        return;
    const juce::File file (manager.currentPatchPath);
    if (! file.existsAsFile() || ! file.hasWriteAccess())
        return;
    // The present sound under the current patch's own metadata, into its own file.
    const auto metadata = manager.currentPatch.getChildWithName (Constants::PatchIdentifiers::Metadata).createCopy();
    manager.savePatch (metadata, file.getParentDirectory().getFullPathName());
}

void KVJuce_UniversalPatchBrowser::setFontSize (float multiplier)
{
    UPB_StyleSheet::fontSizeMultiplier = multiplier;
    popup.standardItemHeight = 50.0f * editorTransform.mat00 * multiplier;
    for (auto* box : savePage.getTextBoxes())
    {
        box->setFont (UPB_StyleSheet::getRegularFont());
        box->refresh();
    }
    resized();
    repaint();
}

void KVJuce_UniversalPatchBrowser::setEditorTransform (juce::AffineTransform transform)
{
    editorTransform = transform;
    popup.standardItemHeight = 50.0f * editorTransform.mat00 * UPB_StyleSheet::fontSizeMultiplier;
}

void KVJuce_UniversalPatchBrowser::paint (juce::Graphics& g)
{
    g.fillAll (lookAndFeel.styleSheet->getDarkBackgroundColour());
}

void KVJuce_UniversalPatchBrowser::resized()
{
    auto area = getLocalBounds().reduced (20);
    auto bar = area.removeFromBottom (juce::roundToInt (80.0f * UPB_StyleSheet::fontSizeMultiplier));
    closeButton.setBounds (bar.removeFromRight (240).reduced (10));
    initPatchButton.setBounds (bar.removeFromRight (240).reduced (10));
    area.removeFromBottom (10);

    for (auto& alert : alertManager.alerts)
        alert->setBounds (getLocalBounds());
    savePage.setBounds (area);
    directoriesPage.setBounds (area);
    auto lists = area;
    const auto listWidth = lists.getWidth() / 6;
    for (auto* list : getTagLists())
        list->setBounds (lists.removeFromLeft (listWidth).reduced (6, 0));
    patchList.setBounds (lists.reduced (6, 0));
}
