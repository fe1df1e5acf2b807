/*
 * Brings up two of the browser's alerts through its own code and shoots them on the live editor.
 * Both helpers borrow live state, swapping the rename task's callbacks or the quick-save setting,
 * and put it back after the alert has been dealt with. The message loop is run between steps so
 * that alerts can appear and clicks can arrive.
 */
#include "tools/snapshot/BrowserViews.h"

#include "patches/PatchIdentifiers.h"

namespace
{
void settle (int milliseconds = 50)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

// The rename task's own alert while its work waits, its bar at two fifths.
void shootRenameInProgress (KVJuce_UniversalPatchBrowser& browser, const std::function<void (const juce::String&)>& shoot)
{
    auto& task = browser.renameTask;
    const auto work = task.work;
    const auto completion = task.completion;
    juce::WaitableEvent release;
    // The work holds the task's thread until the picture has been taken; the 10-second limit ends
    // it even if no signal comes.
    task.work = [&task, &release] {
        task.setProgress (0.4);
        release.wait (10000);
    };
    task.completion = {};
    task.launchThread (5);
    settle (300);
    shoot ("browser-renaming");
    release.signal();
    // The work captures release by reference, so this function must not return while the thread
    // runs; the old callbacks also go back only after it has ended.
    while (task.isThreadRunning() || ! browser.alertManager.alerts.empty())
        settle();
    task.work = work;
    task.completion = completion;
}

// The question before a quick save over the current patch's file.
void shootQuickSaveQuestion (KVJuce_UniversalPatchManager& manager, KVJuce_UniversalPatchBrowser& browser,
                             const std::function<void (const juce::String&)>& shoot)
{
    namespace ids = Constants::PatchIdentifiers;
    if (! juce::File (manager.currentPatchPath).existsAsFile())
        return;
    browser.getSavePage().getEditedMetadata().setProperty (ids::Name, manager.currentPatchMetadata[ids::Name], nullptr);
    const auto asks = manager.qsConfimationState["state"];
    manager.qsConfimationState.setProperty ("state", true, nullptr);
    browser.doQuickSave();
    settle();
    shoot ("browser-quicksave");
    if (! browser.alertManager.alerts.empty())
        browser.alertManager.alerts.back()->button3.triggerClick();
    // triggerClick posts its click as a message, so the loop has to run before the setting is
    // restored.
    settle();
    manager.qsConfimationState.setProperty ("state", asks, nullptr);
}
} // namespace

void shootBrowserAlertViews (SnapshotStage& stage, const std::function<void (const juce::String& view)>& shoot)
{
    auto& manager = *stage.getProcessor().getPatchManager();
    auto& browser = stage.editor().getRootComponent().getMainSection().getPatchBrowser();
    browser.showLoadMenu();
    settle();
    shootRenameInProgress (browser, shoot);
    shootQuickSaveQuestion (manager, browser, shoot);
    browser.showLoadMenu();
}
