/*
 * Prepares a patch and an extra folder so the save and directories pages have something to show,
 * then shoots both. It changes the disk as well as the manager: the pad is saved in the user
 * presets folder, a sibling folder is created, and neither is removed here. Checks for the pad and
 * the folder keep a repeated call on the same manager from listing them twice. The message loop
 * runs before each shot.
 */
#include "tools/snapshot/SavePageViews.h"

#include "patches/PatchFile.h"
#include "patches/PatchIdentifiers.h"
#include "patches/PatchTree.h"
#include "processor/Paths.h"

namespace
{
namespace ids = Constants::PatchIdentifiers;

// A pad as a musician files it, written into the user folder and listed in the library.
void addWarmPad (KVJuce_UniversalPatchManager& manager)
{
    auto patch = PatchTree::createPatchTemplate();
    patch.getChildWithName (ids::ParameterData).copyPropertiesAndChildrenFrom (manager.getNormalisedValueTreeState(), nullptr);
    // ValueTree is a handle to a shared node, so setting properties here changes the patch itself.
    auto metadata = patch.getChildWithName (ids::Metadata);
    metadata.setProperty (ids::Name, "Warm Pad", nullptr);
    metadata.setProperty (ids::Author, "Ann", nullptr);
    metadata.setProperty (ids::Collection, "Pads", nullptr);
    metadata.setProperty (ids::Category, "Pad", nullptr);
    metadata.setProperty (ids::Types, "Bass,Poly,", nullptr);
    metadata.setProperty (ids::Timbres, "Warm,", nullptr);
    metadata.setProperty (ids::Notes, "Slow strings for chords; macro 2 opens the filter.", nullptr);
    const char* const macroNames[] { "Brightness", "Swell", "Space", "Drift" };
    auto macros = patch.getChildWithName (ids::MacroData);
    // The child names count from 1: i = 0 names macro1 and i = 3 names macro4.
    for (int i = 0; i < 4; ++i)
        macros.getChildWithName ("macro" + juce::String (i + 1)).setProperty (ids::Name, macroNames[i], nullptr);

    const auto file = Paths::getUserPresetsFolder().getChildFile ("Warm Pad.xml");
    PatchFile::write (patch, file);
    // The entry is parsed from the file just read back, so the library lists what is on disk,
    // under its full path.
    manager.mdlManager.libraryTree.appendChild (
        KVJuce_UPB_MDL_Manager::parsePatchMetadata (PatchFile::read (file), file.getFullPathName()), nullptr);
}

void settle()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
}
} // namespace

void shootSavePageViews (SnapshotStage& stage, const std::function<void (const juce::String& view)>& shoot)
{
    auto& manager = *stage.getProcessor().getPatchManager();
    auto& browser = stage.editor().getRootComponent().getMainSection().getPatchBrowser();
    auto& savePage = browser.getSavePage();

    if (! manager.mdlManager.libraryTree.getChildWithProperty (ids::Name, "Warm Pad").isValid())
        addWarmPad (manager);
    savePage.setSaveMenuVTs();
    // Selects by name, so the pad must already be in the library.
    manager.mdlManager.selectPatch ("Warm Pad", true);
    browser.showSaveMenu();
    settle();
    shoot ("browser-save-warm-pad");

    auto& folders = manager.patchDirectories;
    const auto extra = Paths::getUserPresetsFolder().getSiblingFile ("Shared Sounds");
    extra.createDirectory();
    if (! folders.contains (extra))
        folders.add (extra);
    browser.showDirectoriesPage();
    auto& page = browser.getDirectoriesPage();
    settle();
    page.getList().selectRow (1);
    auto& collections = page.getCollectionPanel();
    // The position of Pads among the collections serves as its row, which needs the list to show
    // them in tree order.
    collections.getList().selectRow (collections.getCollections().indexOf (collections.getCollections().getChildWithName ("Pads")));
    settle();
    shoot ("browser-directories-chosen");
    browser.showLoadMenu();
}
