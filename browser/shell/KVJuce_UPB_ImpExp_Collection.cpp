/*
 * Shows the library's collections and lets the user export, import or delete one. CollectionFiles
 * does the work on files and library, while the code here asks the questions, hands over the
 * answers and turns results into alerts. A row click stores the name in selectedCollection, which
 * export and deletion read, and populateList() clears it together with the row. Choosers and
 * alerts answer later through callbacks that check a SafePointer to the panel first.
 */
#include "browser/shell/KVJuce_UPB_ImpExp_Collection.h"
#include "browser/shell/BrowserBackground.h"

#include "browser/library/BrowserPlatform.h"
#include "browser/library/FactoryContent.h"
#include "gui/toolkit/KVJuce_UPB_AlertManager.h"
#include "patches/ChildFile.h"
#include "patches/KVJuce_UniversalPatchManager.h"
#include "patches/PatchIdentifiers.h"

namespace ids = Constants::PatchIdentifiers;

namespace
{
juce::File desktop()
{
    return BrowserPlatform::existingFolderFor (juce::File::getSpecialLocation (juce::File::userDesktopDirectory));
}

juce::String listed (const juce::StringArray& items)
{
    return items.joinIntoString ("\n");
}
} // namespace

KVJuce_UPB_ImpExp_Collection::KVJuce_UPB_ImpExp_Collection (KVJuce_UniversalPatchManager& manager,
                                                            juce::Array<juce::File>& browserDirectories,
                                                            KVJuce_UPB_AlertManager& alerts)
    : patchManager (manager),
      alertManager (alerts),
      fileExtension (CollectionFiles::fileExtension()),
      directories (browserDirectories)
{
    // Child order is drawing order: the strips go in before the buttons that lie on the footer.
    for (auto* child : std::initializer_list<juce::Component*> { &list, &titleStrip, &footerStrip, &exportButton,
                                                                  &importButton, &deleteButton })
        addAndMakeVisible (child);

    list.onRowClicked = [this] (juce::String name) { selectedCollection = name; };
    exportButton.onClick = [this] { exportCollection (false); };
    importButton.onClick = [this] { importCollection(); };
    // Row and name are both tested because selectedCollection is public and can be set without any
    // row being selected.
    deleteButton.onClick = [this] {
        if (list.getSelectedRow() >= 0 && selectedCollection.isNotEmpty())
            confirmDeletion();
    };
}

void KVJuce_UPB_ImpExp_Collection::populateList()
{
    // Emptied in place instead of being replaced, since the list box was built with this tree and
    // getCollections() hands out a reference to it.
    collections.removeAllChildren (nullptr);
    for (const auto& node : patchManager.mdlManager.libraryTree)
    {
        const auto name = node[ids::Collection].toString();
        // The name becomes the child's type, so looking it up by type finds duplicates: nodes in
        // Bass, Lead, Bass and one without a collection give Bass, Lead. The empty test comes
        // first because an Identifier must not be empty.
        if (name.isNotEmpty() && ! collections.getChildWithName (name).isValid())
            collections.appendChild (juce::ValueTree (name), nullptr);
    }
    // A kept row number could point at another collection after the refill.
    list.deselectAllRows();
    selectedCollection.clear();
    list.triggerAsyncUpdate();
}

// The target is settled in up to two steps, the chooser and then a question if the file exists.
// exportTo() runs only at the end of either path, so cancelling leaves the disk as it was.
void KVJuce_UPB_ImpExp_Collection::exportCollection (bool fromLibrary)
{
    if (selectedCollection.isEmpty() || (! fromLibrary && list.getSelectedRow() < 0))
        return;

    BrowserPlatform::current().choose (
        BrowserPlatform::Chooser::saveFile, "Export your collection: " + selectedCollection,
        ChildFile::in (desktop(), selectedCollection), {},
        [panel = juce::Component::SafePointer<KVJuce_UPB_ImpExp_Collection> (this)] (juce::File chosen) {
            if (panel == nullptr || chosen == juce::File())
                return;
            // Whatever extension was typed is dropped and the collection extension put on, so
            // "Bass.txt" is exported as "Bass" plus fileExtension.
            panel->exportName = chosen.getFileNameWithoutExtension();
            const auto target = ChildFile::in (chosen.getParentDirectory(), panel->exportName + panel->fileExtension);
            // Tested on the rebuilt name, which can differ from the one confirmed in the chooser.
            if (! target.exists())
                return panel->exportTo (target);

            panel->alertManager.createAndShowAlert (
                [panel, target] (int button) {
                    if (panel != nullptr && button == 0)
                        panel->exportTo (target);
                },
                "WARNING", "A file of this name exists already:\n" + target.getFullPathName() + "\nDo you want to replace it?",
                "Replace", "Cancel", {}, false, false);
        });
}

// Uses selectedCollection as it stands when the questions have been answered. Success is silent.
void KVJuce_UPB_ImpExp_Collection::exportTo (const juce::File& target)
{
    const auto files = CollectionFiles::gatherPatchFiles (patchManager.mdlManager, selectedCollection);
    const auto result = CollectionFiles::writeCollection (files, target);

    // At most one alert appears, the gravest first. If none of 5 files could be read, the first
    // message is shown and not the list of left-out files; if 2 of 5 failed and the file was
    // written, the last one names those 2.
    if (result.patchesRead == 0)
        warn ("No patch of the collection \"" + selectedCollection + "\" could be read.\nNothing was exported.");
    else if (! result.written)
        warn ("The collection file could not be written:\n" + target.getFullPathName());
    else if (! result.leftOut.isEmpty())
        warn ("These patch files could not be read and were left out:\n" + listed (result.leftOut));
}

void KVJuce_UPB_ImpExp_Collection::importCollection()
{
    BrowserPlatform::current().choose (
        BrowserPlatform::Chooser::openFile, "Import a collection", desktop(), "*" + fileExtension,
        [panel = juce::Component::SafePointer<KVJuce_UPB_ImpExp_Collection> (this)] (juce::File chosen) {
            if (panel == nullptr || chosen.getFileName().isEmpty())
                return;

            // Entry 1 of the shared folder list is the user folder. With fewer than two entries an
            // empty File goes into the check.
            const auto userFolder = panel->directories.size() > 1 ? panel->directories[1] : juce::File();
            const auto check = CollectionFiles::checkForImport (chosen, panel->patchManager.mdlManager, userFolder);
            // A refusal ends the import before any patch is taken over. The detail is passed twice
            // because each message uses at most one of the two texts.
            if (check.refusal)
                return panel->showErrorMessage (*check.refusal, check.detail, check.detail);

            const auto counts = CollectionFiles::importPatches (check.root, panel->patchManager, userFolder);
            // Captures the panel and the counts by value, since it may run from the warning's
            // callback, long after this one has returned.
            const auto report = [panel, counts] {
                if (panel != nullptr && panel->onImportFinished)
                    panel->onImportFinished (counts.imported, counts.invalid, counts.duplicates);
            };
            // When patches could not be written, onImportFinished waits until that warning is
            // answered, so its receiver does not act while the warning is still open.
            if (counts.notWritten.isEmpty())
                report();
            else
                panel->warn ("These patches could not be written to the User Directory:\n" + listed (counts.notWritten), report);
        });
}

void KVJuce_UPB_ImpExp_Collection::showErrorMessage (CollectionFiles::ImportRefusal refusal, const juce::String& instrument,
                                                     const juce::String& name)
{
    using Refusal = CollectionFiles::ImportRefusal;
    // There is no default case, so the compiler can warn when a new refusal reason has no message.
    switch (refusal)
    {
        case Refusal::otherInstrument:
            return warn ("The imported file belongs to a different instrument: " + instrument);
        case Refusal::corrupted:
            return warn ("The imported file is corrupted and cannot be read.");
        case Refusal::noUserFolder:
            return warn ("Could not place the imported patches in User Directory.\n"
                         "Please add a valid User Directory location and re-attempt the import.");
        case Refusal::collectionExists:
            return warn ("A collection already exists with the name: " + name
                         + "\nTo avoid overwriting patches, please rename or remove the existing collection and try importing again.");
    }
}

void KVJuce_UPB_ImpExp_Collection::confirmDeletion()
{
    if (FactoryContent::isInitCollection (selectedCollection))
        return warn (FactoryContent::initRefusal (true));

    // The plan is made before the question, so the factory patches shown to the user and the
    // deletion carried out come from the same plan.
    auto plan = CollectionFiles::planDeletion (patchManager, selectedCollection);
    // Copied out because the plan is moved into the callback below; reading its list afterwards
    // would use a moved-from object.
    const auto factoryPatches = plan.factoryPatches;
    const auto message = factoryPatches.isEmpty()
                             ? juce::String ("Move the selected collection to the trash?\nThis action cannot be undone.")
                             : juce::String ("Move the selected collection and the factory patches below to the trash?\n"
                                             "This action cannot be undone.");
    alertManager.createAndShowAlert (
        [panel = juce::Component::SafePointer<KVJuce_UPB_ImpExp_Collection> (this), plan = std::move (plan)] (int button) {
            if (panel != nullptr && button == 0)
                panel->deleteCollection (plan);
        },
        "WARNING", message, "Delete", "Cancel", {}, false, false);
    // Relies on the alert created just above being the last in the manager's list, so no other
    // alert may be created between the two calls.
    if (! factoryPatches.isEmpty())
        alertManager.alerts.back()->showItemList (factoryPatches);
}

void KVJuce_UPB_ImpExp_Collection::deleteCollection (const CollectionFiles::DeletionPlan& plan)
{
    auto result = CollectionFiles::trashCollection (patchManager, plan, BrowserPlatform::current());
    // Listeners get one call for the whole collection, with the last node, not one per patch. It
    // comes after the trashing, so listeners that rebuild from the library see its new state.
    patchManager.mdlManager.listeners.call ([&result] (KVJuce_UPB_MDL_Manager::Listener& l) { l.nodeRemoved (result.lastNode); });
    // Refilled from the library rather than by removing the row, because a collection with patches
    // that stayed must remain listed. This also clears selectedCollection, so the warning below
    // uses only the result.
    populateList();
    if (! result.stayed.isEmpty())
        warn ("These patch files could not be moved to the trash and stay in the library:\n" + listed (result.stayed));
}

// The follow-up runs on any answer. It is tested first because calling an empty std::function
// throws.
void KVJuce_UPB_ImpExp_Collection::warn (const juce::String& message, std::function<void()> afterwards)
{
    alertManager.createAndShowAlert (
        [afterwards = std::move (afterwards)] (int) {
            if (afterwards)
                afterwards();
        },
        "WARNING", message, "OK", {}, {}, false, false);
}

void KVJuce_UPB_ImpExp_Collection::paint (juce::Graphics& g)
{
    g.setColour (browserBackground (getLookAndFeel()));
    g.fillRect (getLocalBounds().expanded (1));
}

// Three buttons 0.2 wide start at 0.1, 0.4 and 0.7, which leaves equal gaps of 0.1. They span
// 0.915 to 0.985 of the height, inside the footer strip that starts at 0.9.
void KVJuce_UPB_ImpExp_Collection::resized()
{
    titleStrip.setBoundsRelative (0.0f, 0.0f, 1.0f, 0.1f);
    list.setBoundsRelative (0.0f, 0.1f, 1.0f, 0.8f);
    footerStrip.setBoundsRelative (0.0f, 0.9f, 1.0f, 0.1f);
    exportButton.setBoundsRelative (0.1f, 0.915f, 0.2f, 0.07f);
    importButton.setBoundsRelative (0.4f, 0.915f, 0.2f, 0.07f);
    deleteButton.setBoundsRelative (0.7f, 0.915f, 0.2f, 0.07f);
}
