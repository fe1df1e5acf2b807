/*
 * Shows the caller's folder array as list rows and edits that array in place, with the list acting
 * as its own model. The array is held by reference and must outlive the list. A removal changes
 * the array at once and then triggers an async update, which brings row height, row count and
 * painting back in line; a change made to the array elsewhere needs that update too.
 */
#include "browser/shell/AddCollectionListBox.h"

#include "browser/library/RevealWithAlert.h"
#include "gui/toolkit/KVJuce_UPB_AlertManager.h"
#include "gui/toolkit/KVJuce_UPB_LookAndFeel.h"
#include "gui/toolkit/UPB_StyleSheet.h"
#include "patches/KV_FolderListing.h"

AddCollectionListBox::AddCollectionListBox (KVJuce_UPB_AlertManager& alerts, juce::Array<juce::File>& folders)
    : alertManager (alerts), directories (folders)
{
    popup.standardItemHeight = 30.0f;
    setModel (this);
    updateRowHeight();
}

AddCollectionListBox::~AddCollectionListBox()
{
    cancelPendingUpdate();
    // The model part of this object is destroyed before the ListBox base, so the base must let go
    // of it here.
    setModel (nullptr);
}

void AddCollectionListBox::updateRowHeight()
{
    // The cast truncates before doubling: a multiplier of 1.5 gives 52.5, then 52, then 104. The
    // floor of 1 keeps a tiny multiplier from giving a zero height.
    setRowHeight (juce::jmax (1, 2 * static_cast<int> (35.0f * UPB_StyleSheet::fontSizeMultiplier)));
}

int AddCollectionListBox::getNumRows()
{
    return directories.size();
}

juce::String AddCollectionListBox::rowText (int row, bool selected) const
{
    const auto path = directories[row].getFullPathName();
    // Extra folders count from 1, so row 2 reads "Extra Directory 1".
    const auto label = row == 0   ? juce::String ("Factory Directory   |  ")
                       : row == 1 ? juce::String ("User Directory       |  ")
                                  : "Extra Directory " + juce::String (row - 1) + "   |  ";
    return label + path + (selected ? "   [EDIT]" : "");
}

void AddCollectionListBox::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool isSelected)
{
    // After a removal the list can still paint its old row count until the async update runs,
    // hence the bounds check.
    if (auto* look = dynamic_cast<KVJuce_UPB_LookAndFeel*> (&getLookAndFeel()); look != nullptr && row < directories.size())
        look->drawListboxRow (row, g, width, height, rowText (row, isSelected), isSelected);
}

void AddCollectionListBox::listBoxItemClicked (int row, const juce::MouseEvent& event)
{
    if (event.mods.isPopupMenu() || event.mods.isCommandDown())
        showRowMenu (row);
}

void AddCollectionListBox::backgroundClicked (const juce::MouseEvent&)
{
    deselectAllRows();
}

void AddCollectionListBox::showRowMenu (int row)
{
    const auto folder = directories[row];
    popup.clear();
    if (row >= fixedRows)
        popup.addItem ("Remove", [this] { deleteSelection(); });
    // The folder is captured by value, so this item keeps to the clicked folder, while "Remove"
    // reads the selection when it is chosen.
    popup.addItem ("Show Folder", [this, folder] {
        if (folder != juce::File() && folder.exists())
            revealWithAlert (*this, alertManager, folder);
    });
    popup.addItem ("No. of Files", [this, folder] { showFileCount (folder); });
    popup.showPopupMenu ([] (int) {}, this);
}

void AddCollectionListBox::showFileCount (const juce::File& folder)
{
    const auto found = KV_FolderListing::find (folder, { "*.xml" });
    // Files with unusable names count too: 5 listed and 2 unusable show "7".
    const auto count = found.files.size() + (int) found.unusableNames.size();
    alertManager.createAndShowAlert ([] (int) {}, "Compatible Files Found", juce::String (count), "OK", {}, {}, false, false);
}

void AddCollectionListBox::deleteSelection()
{
    const auto row = getSelectedRow();
    if (row < 0 || row >= directories.size())
        return;

    directories.remove (row);
    // An emptied factory or user row gets a blank entry back at its index; otherwise the folders
    // below would move up and take over its role.
    if (row < fixedRows)
        directories.insert (row, juce::File());
    triggerAsyncUpdate();
}

void AddCollectionListBox::handleAsyncUpdate()
{
    updateRowHeight();
    updateContent();
    repaint();
}
