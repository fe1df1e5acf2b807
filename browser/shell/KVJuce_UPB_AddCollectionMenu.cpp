/*
 * Lets the user edit the browser's list of patch folders. Edits go straight into the caller's
 * array, which the list box and the collection panel share by reference, and the list is then
 * asked to redraw asynchronously. setOpened() copies that array, and
 * directoriesChangedSinceOpened() compares against the copy, so it means something only after
 * setOpened() has run. Choosers and alerts answer through callbacks that hold a SafePointer,
 * because the page may be gone by then.
 */
#include "browser/shell/KVJuce_UPB_AddCollectionMenu.h"
#include "browser/shell/BrowserBackground.h"

#include "browser/library/BrowserIcons.h"
#include "browser/library/BrowserPlatform.h"
#include "browser/library/PatchFolderChange.h"
#include "browser/shell/KVJuce_UPB_Saving.h"
#include "gui/toolkit/BuiltInImages.h"
#include "gui/toolkit/KVJuce_UPB_AlertManager.h"

namespace
{
// One image serves the normal, hover and pressed states, and only the overlay colour differs. The
// leading false keeps the button from taking the image's size, since resized() sets the bounds.
void setIconImages (juce::ImageButton& button, const juce::Image& image)
{
    button.setImages (false, true, true, image, 1.0f, juce::Colours::red, image, 1.0f, juce::Colours::green, image,
                      1.0f, juce::Colours::blue);
}
} // namespace

// The arrays and the shared pointer are kept as references, so they must outlive the page.
// guiProperties is dereferenced here and must not be null.
KVJuce_UPB_AddCollectionMenu::KVJuce_UPB_AddCollectionMenu (juce::Array<juce::File>& browserDirectories,
                                                            const juce::Array<juce::File>& defaults,
                                                            std::shared_ptr<juce::ValueTree>& guiPropertiesToUse,
                                                            KVJuce_UniversalPatchManager& patchManager,
                                                            KVJuce_UPB_AlertManager& alerts)
    : directories (browserDirectories),
      defaultDirectories (defaults),
      guiProperties (guiPropertiesToUse),
      alertManager (alerts),
      directoryList (alerts, browserDirectories),
      collectionPanel (patchManager, browserDirectories, alerts)
{
    // The strips first, so the buttons and the label lie on them; the border last, over everything.
    for (auto* child : std::initializer_list<juce::Component*> { &titleStrip, &footerStrip, &directoryList, &saveLocationLabel,
                                                                  &saveLocationButton, &closeButton, &addButton, &removeButton,
                                                                  &resetButton, &collectionPanel, &whiteBorder })
        addAndMakeVisible (child);

    setIconImages (saveLocationButton, BrowserIcons::getFolder());
    setIconImages (closeButton, BuiltInImages::getExitIcon());
    setIconImages (addButton, BrowserIcons::getPlus());
    setIconImages (removeButton, BrowserIcons::getMinus());

    // This is the only place in the page that sets the text. A property that was never stored
    // reads as an empty string and leaves just the caption.
    saveLocationLabel.setText ("Save Location: " + (*guiProperties)["lastDirectorySaved"].toString(), juce::dontSendNotification);

    // The pointer is tested at click time because the browser sets it after construction; until
    // then the button does nothing.
    saveLocationButton.onClick = [this] {
        if (savingPanel != nullptr)
            savingPanel->chooseDirectory();
    };
    addButton.onClick = [this] { chooseFolderToAdd(); };
    removeButton.onClick = [this] { directoryList.deleteSelection(); };
    resetButton.onClick = [this] { confirmReset(); };
}

void KVJuce_UPB_AddCollectionMenu::setOpened()
{
    // A copy by value, so later edits of the shared array leave it untouched.
    snapshot = directories;
    // The list may have grown while the page was hidden (a save-as adds its folder).
    directoryList.triggerAsyncUpdate();
}

bool KVJuce_UPB_AddCollectionMenu::directoriesChangedSinceOpened() const
{
    return PatchFolderChange::needsRescan (snapshot, directories);
}

bool KVJuce_UPB_AddCollectionMenu::isListed (const juce::File& folder) const
{
    for (const auto& entry : directories)
        if (entry.getFullPathName().equalsIgnoreCase (folder.getFullPathName()))
            return true;
    return false;
}

// isAChildOf() climbs through all parent folders, but a folder is not its own child, so equality
// is left to isListed(). With /A/B listed, /A/B/C/D counts as inside, while /A/B and /A do not.
bool KVJuce_UPB_AddCollectionMenu::liesInsideListed (const juce::File& folder) const
{
    for (const auto& entry : directories)
        if (folder.isAChildOf (entry))
            return true;
    return false;
}

// An exact repeat is dropped silently and a nested folder raises the warning, whereas
// insertDirectory() warns in both cases.
void KVJuce_UPB_AddCollectionMenu::addDirectory (const juce::File& folder)
{
    if (isListed (folder))
        return;
    if (liesInsideListed (folder))
        return showFolderWarning();
    directories.add (folder);
    directoryList.triggerAsyncUpdate();
}

// Both checks run before the selected row is removed, so the entry about to be replaced counts as
// listed too.
void KVJuce_UPB_AddCollectionMenu::insertDirectory (const juce::File& folder)
{
    if (isListed (folder) || liesInsideListed (folder))
        return showFolderWarning();

    const auto row = directoryList.getSelectedRow();
    // Without a selection the row is -1 and the folder is appended. Removing and inserting at the
    // same index keeps the other rows in place: with row 1 of A, B, C selected, the list becomes
    // A, C and then A, X, C.
    if (row >= 0 && row < directories.size())
    {
        directories.remove (row);
        directories.insert (row, folder);
    }
    else
        directories.add (folder);
    directoryList.triggerAsyncUpdate();
}

void KVJuce_UPB_AddCollectionMenu::chooseFolderToAdd()
{
    BrowserPlatform::current().choose (
        BrowserPlatform::Chooser::folder, "Select a directory to add to the browser",
        BrowserPlatform::existingFolderFor (juce::File::getSpecialLocation (juce::File::userDesktopDirectory)), {},
        [page = juce::Component::SafePointer<KVJuce_UPB_AddCollectionMenu> (this)] (juce::File chosen) {
            // The chooser may answer after the page was deleted, so the pointer comes first. An
            // empty file name means there is no folder to add.
            if (page == nullptr || chosen.getFileName().isEmpty())
                return;
            // The selection is read when the answer arrives. A selected extra row is never
            // replaced: the folder is appended. A selected fixed row is replaced, and with no
            // selection insertDirectory() appends.
            if (page->directoryList.getSelectedRow() >= AddCollectionListBox::fixedRows)
                page->addDirectory (chosen);
            else
                page->insertDirectory (chosen);
        });
}

void KVJuce_UPB_AddCollectionMenu::showFolderWarning()
{
    alertManager.createAndShowAlert ([] (int) {}, "WARNING",
                                     "This directory already exists in the list or as a subfolder in a existing directory\n"
                                     "Cannot add it to the Directory list again.",
                                     "OK", {}, {}, false, false);
}

// The list changes only in the callback, and only for button 0, the "Yes".
void KVJuce_UPB_AddCollectionMenu::confirmReset()
{
    alertManager.createAndShowAlert (
        [page = juce::Component::SafePointer<KVJuce_UPB_AddCollectionMenu> (this)] (int button) {
            if (page == nullptr || button != 0)
                return;
            auto& folders = page->directories;
            // A list shorter than the fixed rows is padded with empty entries first, so each row
            // set below already exists.
            while (folders.size() < AddCollectionListBox::fixedRows)
                folders.add (juce::File());
            // Only the fixed rows are overwritten; extra folders behind them stay. Array's
            // operator[] returns an empty File for an index past the end, so a short list of
            // defaults gives empty rows.
            for (int row = 0; row < AddCollectionListBox::fixedRows; ++row)
                folders.set (row, page->defaultDirectories[row]);
            page->directoryList.triggerAsyncUpdate();
        },
        "WARNING", "This will reset the Factory and User Directory back to their default locations.\nDo you want to continue?",
        "Yes", "No", {}, false, false);
}

void KVJuce_UPB_AddCollectionMenu::paint (juce::Graphics& g)
{
    g.setColour (browserBackground (getLookAndFeel()));
    g.fillRect (getLocalBounds().expanded (1));
}

// The left 70 percent holds title, list and footer in a 10/80/10 split, the rest the collection
// panel. At 1000 by 500 the list starts at y 50 and is 700 wide and 400 high. The buttons lie
// within the strips.
void KVJuce_UPB_AddCollectionMenu::resized()
{
    const auto w = getWidth(), h = getHeight();
    titleStrip.setBoundsRelative (0.0f, 0.0f, 0.7f, 0.1f);
    closeButton.setBoundsRelative (0.01f, 0.025f, 0.05f, 0.05f);
    addButton.setBoundsRelative (0.15f, 0.025f, 0.05f, 0.05f);
    removeButton.setBoundsRelative (0.2f, 0.025f, 0.05f, 0.05f);
    resetButton.setBoundsRelative (0.45f, 0.025f, 0.05f, 0.05f);
    directoryList.setBounds (0, (int) (0.1 * h), (int) (0.7 * w), (int) (0.8 * h));
    collectionPanel.setBoundsRelative (0.7f, 0.0f, 0.3f, 1.0f);
    whiteBorder.setBoundsRelative (0.0f, 0.0f, 0.7f, 1.0f);
    footerStrip.setBoundsRelative (0.0f, 0.9f, 0.7f, 0.1f);
    saveLocationButton.setBoundsRelative (0.01f, 0.92f, 0.05f, 0.06f);
    saveLocationLabel.setBoundsRelative (0.065f, 0.91f, 0.625f, 0.08f);
}
