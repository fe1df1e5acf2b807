/*
 * Renders the browse page without the browser around it, on the stage's patch manager, in two
 * pictures. The page works on the manager's live state, so the program-change slots are copied
 * first, overwritten for the pictures and put back once the page is gone; the patch selection is
 * not put back here. Changes are followed by a short run of the message loop, so that queued
 * updates reach the components before the snapshot.
 */
#include "tools/snapshot/BrowsePageViews.h"

#include "browser/library/KVJuce_UPB_PatchLibrary.h"
#include "engine/parameters/StateNodes.h"
#include "gui/toolkit/KVJuce_UPB_AlertManager.h"
#include "gui/toolkit/KVJuce_UPB_LookAndFeel.h"
#include "gui/toolkit/Morvex_UPB_StyleSheet.h"
#include "patches/KVJuce_UPB_StateTrees.h"
#include "processor/UserSettings.h"

namespace
{
void pump (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

// Gives the first library patches to a few slots, as a user who set up program changes has.
void assignSomeSlots (KVJuce_UniversalPatchManager& manager)
{
    namespace states = KVJuce_UPB_StateTrees;
    const auto& library = manager.mdlManager.libraryTree;
    for (int slot = 0; slot < 6 && slot < library.getNumChildren(); ++slot)
    {
        // Takes every other slot, 0, 2, 4 up to 10, so filled and untouched slots alternate; a
        // library of fewer than six patches fills fewer.
        auto target = manager.progChangeSlots.getChild (slot * 2);
        target.setProperty (states::AssignedPatch, library.getChild (slot)["name"], nullptr);
        target.setProperty (states::SlotPath, library.getChild (slot)["path"], nullptr);
    }
}
} // namespace

bool renderBrowsePageViews (SnapshotStage& stage, int skin, const juce::String& skinName, const juce::File& out,
                            const std::function<bool (const juce::Image&, const juce::File&)>& write)
{
    auto settings = UserSettings::generateDefaultUserSettings();
    settings->setProperty (Constants::StateNodes::EditorSkin, skin, nullptr);
    KVJuce_UPB_LookAndFeel look (std::make_unique<Morvex_UPB_StyleSheet> (settings));
    auto& manager = *stage.getProcessor().getPatchManager();
    // A deep copy: copying the ValueTree handle alone would share the node about to be changed.
    const auto savedSlots = manager.progChangeSlots.createCopy();
    assignSomeSlots (manager);

    juce::Component alertHost;
    KVJuce_UPB_AlertManager alerts (&alertHost);
    auto guiProperties = std::make_shared<juce::ValueTree> ("GUIProperties");
    juce::Array<juce::File> directories;
    bool ok = true;
    {
        // The page has its own scope so that it is destroyed before the slots are restored and
        // before the look and alert manager it uses.
        KVJuce_UPB_PatchLibrary page (directories, manager, guiProperties, alerts);
        page.setLookAndFeel (&look);
        // About the size the browser gives the page on the editor's design canvas.
        page.setBounds (0, 0, 2200, 800);
        pump (20);
        auto& collections = page.getCollectionList();
        collections.selectRow (collections.getNumRows() - 1);
        manager.mdlManager.selectPatch (page.getPatchList().rowText (1), true);
        pump (30);
        ok = write (page.createComponentSnapshot (page.getLocalBounds()), out.getChildFile (skinName + "-browse-page.png"));

        page.setProgramChangeView (true);
        page.getProgramChangeList().selectRow (2);
        pump (30);
        // The picture is written before ok is tested, so a failed first file does not stop the
        // second.
        ok = write (page.createComponentSnapshot (page.getLocalBounds()),
                    out.getChildFile (skinName + "-browse-page-program-change.png"))
             && ok;
        page.setLookAndFeel (nullptr);
    }
    manager.progChangeSlots.copyPropertiesAndChildrenFrom (savedSlots, nullptr);
    return ok;
}
