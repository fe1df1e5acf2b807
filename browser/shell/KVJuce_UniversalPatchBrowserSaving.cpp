// The browser's save road: save-as through the dialog, quick save over the current
// patch's own file, and the shared last stage that writes and brings the lists back.

#include "browser/library/BrowserPlatform.h"
#include "browser/shell/KVJuce_UniversalPatchBrowser.h"
#include "patches/ChildFile.h"
#include "patches/KVJuce_UniversalPatchManager.h"
#include "patches/KV_PatchFileName.h"
#include "patches/PatchIdentifiers.h"

namespace
{
namespace ids = Constants::PatchIdentifiers;

// The key that, held over "Save", turns it into quick save.
#if JUCE_MAC
const char* const quickSaveKeyName = "Command";
#else
const char* const quickSaveKeyName = "Ctrl";
#endif

// True for a listed directory itself or a folder at any depth below it. The first test is needed
// because isAChildOf does not count a folder as its own child; it also ignores case, so
// "/Music/Patches" matches "/music/patches". An empty list gives false.
bool isInsideOrEqual (const juce::File& folder, const juce::Array<juce::File>& directories)
{
    for (const auto& directory : directories)
        if (folder.getFullPathName().equalsIgnoreCase (directory.getFullPathName()) || folder.isAChildOf (directory))
            return true;
    return false;
}
} // namespace

void KVJuce_UniversalPatchBrowser::doSaveAs()
{
    // A folder that can't be used stops the save before the dialog opens.
    const auto location = savePage.saveFolder;
    if (! prepareSaveFolder (location))
    {
        savePage.showInvalidLocationWarning();
        return;
    }

    auto& metadata = savePage.getEditedMetadata();
    // The answer comes in a callback, which may run after the browser is gone, so the callback
    // holds a SafePointer and tests it before touching any member.
    juce::Component::SafePointer<KVJuce_UniversalPatchBrowser> safe (this);
    BrowserPlatform::current().choose (
        BrowserPlatform::Chooser::saveFile, "Save Patch", ChildFile::in (location, metadata[ids::Name].toString()), "*.xml",
        [safe] (juce::File chosen)
        {
            // An empty File counts as no choice, and the page keeps its folder and name.
            if (safe == nullptr || chosen == juce::File())
                return;
            auto& browser = *safe;
            // The framework's own dialog (where the desktop has none) reads a typed name that
            // starts with "~" as a home folder: it hands back a path in no folder, or a folder.
            if (! chosen.getFullPathName().startsWithChar ('/') || chosen.isDirectory())
            {
                browser.warn ("The patch could not be saved as\n'" + chosen.getFullPathName()
                              + "'.\nIn the file dialog a name that starts with \"~\" names a home folder.");
                return;
            }
            auto& page = browser.savePage;
            const auto folder = chosen.getParentDirectory();
            // The chosen folder becomes the page's save folder before anything is written, so it
            // stays chosen even when the replace question below is cancelled.
            if (folder.getFullPathName() != page.saveFolder.getFullPathName())
            {
                page.saveFolder = folder;
                browser.collectionMenu.saveLocationLabel.setText ("Save Location: " + folder.getFullPathName(),
                                                                  juce::sendNotificationAsync);
            }
            auto& entries = page.getEditedMetadata();
            // Only the patch extension is taken off: "Bass v1.2" is a whole name.
            const auto name = chosen.hasFileExtension (".xml") ? chosen.getFileNameWithoutExtension() : chosen.getFileName();
            // saveActions takes the name from the metadata tree, not from the text box, so both
            // are set here to keep the page and the saved patch in agreement.
            if (name != entries[ids::Name].toString())
            {
                entries.setProperty (ids::Name, name, nullptr);
                page.getTextBoxes()[0]->setText (name, false);
            }
            if (name.isEmpty())
                return;

            // Runs either at once or from the replace alert, hence its own check of safe. A failed
            // save has already shown its warning in saveActions and leaves the save page open.
            const auto finish = [safe]
            {
                if (safe == nullptr || ! safe->saveActions (safe->savePage.saveFolder.getFullPathName()))
                    return;
                safe->showLoadMenu();
                if (! isInsideOrEqual (safe->savePage.saveFolder, *safe->browserDirectories))
                    safe->offerToListFolder (safe->savePage.saveFolder);
            };
            // The dialog asked about the file it named; a name made legal or given its
            // extension can name another file, which is asked about here.
            const auto target = KV_PatchFileName::patchFileIn (page.saveFolder, name);
            // Without a target, finish still runs, because saveActions works out the same target
            // and gives the warning. For example, "Lead" chosen in the dialog with "Lead.xml" as
            // the target asks only if "Lead.xml" exists.
            if (! target || target->getFileName() == chosen.getFileName() || ! target->exists())
                return finish();
            browser.alertManager.createAndShowAlert (
                [finish] (int button)
                {
                    if (button == 0)
                        finish();
                },
                // The folder is the one just chosen; the file's own name alone stays readable.
                "WARNING", "\"" + target->getFileName() + "\" exists already in this folder.\nDo you want to replace it?",
                "Replace", "Cancel", {}, false, false);
        });
}

// Only entry 1 of the default directories is ever created; any other folder must exist already.
// The size test guards that index, and a plain file at the same path makes the result false.
bool KVJuce_UniversalPatchBrowser::prepareSaveFolder (const juce::File& folder)
{
    if (folder.isDirectory())
        return true;
    const auto& defaults = patchManager.defaultPatchDirectories;
    return folder.getFullPathName().isNotEmpty() && defaults.size() >= 2 && folder == defaults[1] && ! folder.exists()
           && folder.createDirectory().wasOk();
}

void KVJuce_UniversalPatchBrowser::offerToListFolder (const juce::File& folder)
{
    // The folder is captured by value, so the answer applies to the folder that was saved into
    // even if the page's save folder changes meanwhile.
    juce::Component::SafePointer<KVJuce_UniversalPatchBrowser> safe (this);
    alertManager.createAndShowAlert (
        [safe, folder] (int button)
        {
            if (safe == nullptr || button != 0)
                return;
            // The folder joins the list before the refresh task starts, so that the rescan can
            // include it.
            safe->collectionMenu.addDirectory (folder);
            safe->patchLibrary.refreshTask.launchThread (5);
            safe->showLoadMenu();
        },
        "WARNING",
        "Could not find the directory for your newly saved patch. Would you like to add this directory now?\n This process "
        "will rescan all patches.",
        "Yes", "No", {}, false, false);
}

void KVJuce_UniversalPatchBrowser::doQuickSave()
{
    if (isAlertOpen())
        return;
    const juce::File file (patchManager.currentPatchPath);
    if (patchManager.currentPatchPath.isEmpty() || ! file.existsAsFile())
    {
        warn ("'" + file.getFullPathName() + "'\nFile not found");
        return;
    }

    // Quick save only overwrites under an unchanged name. With "Bass" loaded and "Bass 2" entered
    // it refuses, and the exact comparison refuses "bass" too.
    const auto current = patchManager.currentPatchMetadata[ids::Name].toString();
    const auto entered = savePage.getEditedMetadata()[ids::Name].toString();
    if (current != entered)
    {
        warn (juce::String ("Could not find file to overwrite.\nIf you want to create a new patch, press Save without the ")
              + quickSaveKeyName + " key.\nThe current patch '" + current + ".xml' does not match '"
              + (entered.isEmpty() ? juce::String (" ") : entered) + "'");
        return;
    }

    // A true "state" means ask first. A missing property converts to false and saves without
    // asking.
    auto& confirmation = patchManager.qsConfimationState;
    if (! static_cast<bool> (confirmation["state"]))
    {
        saveTo (file, KVJuce_UniversalPatchManager::OverwriteNotice::send);
        return;
    }
    juce::Component::SafePointer<KVJuce_UniversalPatchBrowser> safe (this);
    alertManager.createAndShowAlert (
        [safe] (int button)
        {
            // Buttons count from 0 in label order: 0 saves, 1 saves and turns the question off for
            // later quick saves, 2 cancels.
            if (safe == nullptr || button == 2)
                return;
            if (button == 1)
                safe->patchManager.qsConfimationState.setProperty ("state", false, nullptr);
            // The file as it is when the answer comes.
            safe->saveTo (juce::File (safe->patchManager.currentPatchPath), KVJuce_UniversalPatchManager::OverwriteNotice::send);
        },
        "WARNING",
        "This action will overwrite the currently selected patch. Do you want to continue?\nSelect OK & Hide to not show "
        "this message again when this plugin is reopened.",
        "OK", "OK & Hide", "Cancel", false, false);
}

bool KVJuce_UniversalPatchBrowser::saveActions (juce::String folder)
{
    const auto name = savePage.getEditedMetadata()[ids::Name].toString();
    // juce::File expects an absolute path, so an empty or relative folder is turned away before
    // one is built and ends in the same warning as a name that yields no file.
    const auto target = juce::File::isAbsolutePath (folder) ? KV_PatchFileName::patchFileIn (juce::File (folder), name)
                                                             : std::nullopt;
    if (! target)
    {
        warn ("The patch could not be saved as\n'" + folder + juce::File::getSeparatorString() + name + ".xml'.");
        return false;
    }
    // Only quick save reports itself as one, whatever file a plain save lands on.
    return saveTo (*target, KVJuce_UniversalPatchManager::OverwriteNotice::none);
}

bool KVJuce_UniversalPatchBrowser::saveTo (const juce::File& target, KVJuce_UniversalPatchManager::OverwriteNotice notice)
{
    // createCopy is deep, so the selections stay as they were before the save, whatever the steps
    // below change in the live tree.
    const auto selections = guiProperties->createCopy();
    // A failed write returns before the library or the lists are touched.
    if (! patchManager.savePatch (savePage.getEditedMetadata(), target, notice))
    {
        warn ("The patch could not be saved as\n'" + target.getFullPathName() + "'.");
        return false;
    }
    // The patch file is already written here, so a library that can't be stored is only reported;
    // the lists are still refreshed and the save counts as done.
    if (! mdlManager->storeAndReload())
        patchLibrary.reportLibraryNotStored();
    // Order matters: the patches are updated first, then the collection list is set to value 0,
    // and last the copied selections are applied. Applying them earlier would let the reset undo
    // the collection choice.
    patchLibrary.updatePatches();
    patchLibrary.getCollectionList().setToValue (0, true, false);
    patchLibrary.updateListboxesAfterSave (selections);
    return true;
}
