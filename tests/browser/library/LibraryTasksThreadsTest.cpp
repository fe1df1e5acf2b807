#include "browser/library/LibraryReports.h"
#include "browser/shell/KVJuce_UPB_AddCollectionMenu.h"
#include "browser/shell/KVJuce_UPB_Saving.h"
#include "tests/browser/library/BrowsePageStage.h"
#include "tests/patches/legacy/LegacyFixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include <unistd.h>

using namespace BrowserTesting;

namespace
{
// Holds a task's work until opened, so a test can look at the alert or let its poll queue first.
struct Gate
{
    void wait()
    {
        while (! open)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    std::atomic<bool> open { true };
};

// The page's rescans with real worker threads behind their alerts, over the fixture's
// patch files plus whatever each test adds to the user folder.
class BrowsePageThreads : public BrowsePageStage, public ::testing::Test
{
protected:
    BrowsePageThreads()
    {
        build();
        // The click only launches the worker and returns, so a test can look at the progress alert
        // before calling finish.
        page->getRefreshButton().onClick = [this] { page->refreshTask.launchThread (5); };
    }

    // A held task must end before the page, and with it the task, goes.
    ~BrowsePageThreads() override
    {
        gate.open = true;
        page.reset();
    }

    // Makes the task's work wait until the gate opens.
    void holdWork (ThreadTasks::LibraryTask& task)
    {
        gate.open = false;
        auto body = task.body;
        task.body = [this, body] {
            gate.wait();
            body();
        };
    }

    // A failed ASSERT in a void helper like this one leaves only the helper: the test is marked as
    // failed but carries on with its next line.
    void addPatchFile (const juce::String& fileName, const juce::String& patchName, const juce::String& collection)
    {
        FixturePatch patch { patchName, collection, "Pad", {}, "", "", 0, -1 };
        ASSERT_TRUE (PatchFile::write (makePatchTree (patch), userFolder.getChildFile (fileName)));
    }

    // Numbers are padded to two digits, "Broken 01.xml" up to "Broken 14.xml" for a count of 14.
    // The content is not XML, so the rescan must report each file as invalid.
    void addInvalidFiles (int count)
    {
        for (int i = 1; i <= count; ++i)
            ASSERT_TRUE (userFolder.getChildFile ("Broken " + juce::String (i).paddedLeft ('0', 2) + ".xml").replaceWithText ("no patch"));
    }

    // After a rescan: an OK-only report listing one path, then the offer of the one invalid file.
    void expectReportThenOffer (const juce::String& message, const juce::File& listed)
    {
        ASSERT_EQ (alertHost.manager.alerts.size(), 2u);
        const auto& report = *alertHost.manager.alerts[0];
        EXPECT_EQ (report.message, message);
        ASSERT_NE (report.itemList, nullptr);
        EXPECT_EQ (report.itemList->getText(), listed.getFullPathName());
        EXPECT_EQ (report.button1.getButtonText(), "OK");
        EXPECT_TRUE (report.button2.getButtonText().isEmpty()) << "nothing but OK";
        const auto& offer = *alertHost.manager.alerts[1];
        ASSERT_NE (offer.itemList, nullptr);
        EXPECT_EQ (offer.itemList->getText(), userFolder.getChildFile ("Broken 01.xml").getFullPathName())
            << "only the broken file is offered";
    }

    // Each bank holds a single record, so the number of banks, of legacy finds and of converted
    // patches is the same. Bank 0.pbk contains the patch "Old 0".
    void addLegacyBanks (int count)
    {
        using namespace legacy_fixtures;
        for (int i = 0; i < count; ++i)
        {
            RecordContent content;
            content.name = "Old " + std::to_string (i);
            content.params = indexedValues (697);
            const auto bank = makeBank ({ makeRecord (content) });
            ASSERT_TRUE (userFolder.getChildFile ("Bank " + juce::String (i) + ".pbk").replaceWithData (bank.getData(), bank.getSize()));
        }
    }

    // Runs a task to its end: its alert gone and the completion's work visible.
    void finish (ThreadTasks::LibraryTask& task)
    {
        // Both conditions are needed: the thread can have stopped while its alert is still up and
        // its completion has yet to run. After ten seconds without both, the assertion fails
        // instead of hanging the run.
        ASSERT_TRUE (Pump::until ([&] { return ! task.isThreadRunning() && task.alert == nullptr; }, 10000));
        Pump::forMilliseconds (50);
    }

    Gate gate;

    // Gives one string for each open alert, the message cut before its first line break. A message
    // without a break comes back whole.
    juce::StringArray alertTitlesAndFirstLines() const
    {
        juce::StringArray shown;
        for (const auto& alert : alertHost.manager.alerts)
            shown.add (alert->message.upToFirstOccurrenceOf ("\n", false, false));
        return shown;
    }
};

} // namespace

TEST_F(BrowsePageThreads, RefreshShowsItsProgressAlertAndRebuildsEveryListFromTheNewLibrary)
{
    KVJuce_UPB_Saving savePage (manager->patchDirectories, guiProperties, *manager, alertHost.manager);
    KVJuce_UPB_AddCollectionMenu directoriesPage (manager->patchDirectories, manager->defaultPatchDirectories, guiProperties,
                                                  *manager, alertHost.manager);
    page->savingMenu = &savePage;
    page->collectionMenu = &directoriesPage;
    const auto lists = [&] {
        return rowTexts (savePage.getTagPickers()[0]->pickerTree) + " | "
               + rowTexts (directoriesPage.getCollectionPanel().getCollections());
    };
    ASSERT_FALSE (lists().contains ("New"));

    clickTag (collections(), "Leads");
    addPatchFile ("Fresh.xml", "Fresh", "New");
    // The work waits until the alert has been looked at.
    holdWork (page->refreshTask);
    clickButton (page->getRefreshButton());
    auto* alert = lastAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->title, "REFRESHING...");
    EXPECT_TRUE (alert->hasProgressBar);
    EXPECT_NE (alert->progressComponent, nullptr);
    gate.open = true;

    finish (page->refreshTask);
    EXPECT_EQ (rowTexts (collections().listTree), "ALL, Init, Leads, New, Pads");
    EXPECT_EQ (selectedTexts (collections().listTree), "ALL");
    EXPECT_EQ (selectedTexts (categories().listTree), "ALL");
    EXPECT_TRUE (patchSet().contains ("Fresh"));
    EXPECT_FALSE (patchSet().contains ("Loose")); // it has no file
    EXPECT_TRUE (alertHost.manager.alerts.empty());
    // The save page's collection picker and the directories page's collection list follow.
    EXPECT_TRUE (lists().upToFirstOccurrenceOf (" | ", false, false).contains ("New")) << lists();
    EXPECT_TRUE (lists().fromFirstOccurrenceOf (" | ", false, false).contains ("New")) << lists();
}

// The rescan hands its library over in a message it posts; a poll that ticks before that
// message has run must not let the completion read the old library.
TEST_F(BrowsePageThreads, TheCompletionRunsAfterTheLibraryWasSwappedIn)
{
    addPatchFile ("Fresh.xml", "Fresh", "New");
    holdWork (page->refreshTask);
    bool completedOnMessageThread = false;
    auto completion = page->refreshTask.completion;
    page->refreshTask.completion = [&, completion] {
        completedOnMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
        completion();
    };
    page->refreshTask.launchThread (5);

    // The poll's tick is queued while the loop is held, then the work runs and posts its swap.
    // The timer thread waits up to 300 ms for a tick already in flight before posting again.
    juce::Thread::sleep (700);
    gate.open = true;
    while (page->refreshTask.isThreadRunning())
        juce::Thread::sleep (1);

    finish (page->refreshTask);
    EXPECT_TRUE (completedOnMessageThread);
    EXPECT_EQ (rowTexts (collections().listTree), "ALL, Init, Leads, New, Pads");
    EXPECT_TRUE (patchSet().contains ("Fresh"));
}

TEST_F(BrowsePageThreads, LegacyBanksAskFirstAndConvertIntoTheSaveLocationOnYes)
{
    KVJuce_UPB_Saving savePage (manager->patchDirectories, guiProperties, *manager, alertHost.manager);
    page->savingMenu = &savePage;
    // As after a save-as, which moves the save page's folder only.
    const auto saveFolder = scratch.file ("Saved");
    savePage.saveFolder = saveFolder;
    addLegacyBanks (3);
    addInvalidFiles (1);

    clickButton (page->getRefreshButton());
    finish (page->refreshTask);
    ASSERT_EQ (alertHost.manager.alerts.size(), 1u);
    EXPECT_EQ (lastAlert()->title, "WARNING");
    EXPECT_EQ (lastAlert()->message, "3 legacy patches/banks detected.\n Would you like to convert them to be compatible with "
                                     "this instrument?\n(These will be saved into your default save location).");
    EXPECT_EQ (lastAlert()->button1.getButtonText(), "Yes");
    EXPECT_EQ (lastAlert()->button2.getButtonText(), "No");

    holdWork (page->conversionTask);
    answer (0);
    ASSERT_NE (lastAlert(), nullptr);
    EXPECT_EQ (lastAlert()->title, "CONVERTING...");
    gate.open = true;
    finish (page->conversionTask);
    EXPECT_EQ (saveFolder.findChildFiles (juce::File::findFiles, false, "*.xml").size(), 3);
    EXPECT_EQ (alertTitlesAndFirstLines(), juce::StringArray { "1 invalid patch(es) detected." });
}

// The two invalid files are there on purpose: after "No", their report is not shown either.
TEST_F(BrowsePageThreads, NoToTheLegacyQuestionShowsNothingMore)
{
    addLegacyBanks (3);
    addInvalidFiles (2);
    clickButton (page->getRefreshButton());
    finish (page->refreshTask);
    answer (1);
    // Gives a late alert time to appear, as an immediate check could pass too early.
    Pump::forMilliseconds (50);
    EXPECT_TRUE (alertHost.manager.alerts.empty());
    EXPECT_EQ (userFolder.findChildFiles (juce::File::findFiles, false, "*.pbk").size(), 3);
    EXPECT_EQ (userFolder.findChildFiles (juce::File::findFiles, false, "Old*.xml").size(), 0);
}

TEST_F(BrowsePageThreads, InvalidAndDuplicateFilesAreReportedAndYesTrashesAndNamesWhatStayed)
{
    // No finding, no alert.
    clickButton (page->getRefreshButton());
    finish (page->refreshTask);
    EXPECT_TRUE (alertHost.manager.alerts.empty());

    addInvalidFiles (14);
    for (auto* file : { "Twin A.xml", "Twin B.xml", "Twin C.xml" })
        addPatchFile (file, "Twin", "Pads");
    clickButton (page->getRefreshButton());
    finish (page->refreshTask);

    ASSERT_EQ (alertHost.manager.alerts.size(), 2u);
    const auto& duplicates = *alertHost.manager.alerts[0];
    EXPECT_TRUE (duplicates.message.startsWith ("2 duplicate patch(es) detected.\nOnly one version of these patches will be available.\n\n"));
    ASSERT_EQ (library().duplicatePatchFiles.size(), 2u);
    EXPECT_EQ (duplicates.message.fromLastOccurrenceOf ("\n\n", false, false),
               library().duplicatePatchFiles[0].getFileNameWithoutExtension() + ", "
                   + library().duplicatePatchFiles[1].getFileNameWithoutExtension() + ", ");
    EXPECT_EQ (duplicates.button1.getButtonText(), "OK");

    auto& invalid = *alertHost.manager.alerts[1];
    EXPECT_EQ (invalid.message, "14 invalid patch(es) detected.\nWould you like to move these files to trash?");
    ASSERT_NE (invalid.itemList, nullptr);
    const auto offered = LibraryReports::paths (library().invalidPatchFiles);
    EXPECT_EQ (offered.size(), 14);
    EXPECT_EQ (invalid.itemList->getText(), offered.joinIntoString ("\n")) << "every file offered is listed";

    // The fake trash refuses every file: they stay, and one warning lists them.
    platform.refuseTrash = true;
    answer (0);
    EXPECT_EQ (platform.trashed.size(), 14u);
    ASSERT_NE (lastAlert(), nullptr);
    EXPECT_EQ (lastAlert()->title, "WARNING");
    EXPECT_EQ (lastAlert()->message, "14 file(s) could not be moved to trash and stayed in place.");
    ASSERT_NE (lastAlert()->itemList, nullptr);
    EXPECT_EQ (lastAlert()->itemList->getText(), offered.joinIntoString ("\n"));
    EXPECT_TRUE (userFolder.getChildFile ("Broken 01.xml").existsAsFile());
}

// Linux allows any bytes in a file name; one that is not UTF-8 can be neither listed nor
// stored, so the report names it (its bad bytes shown as U+FFFD) and offers nothing.
TEST_F(BrowsePageThreads, FileNamesThatAreNotUtf8AreReportedOnceAndNotOfferedToTheTrash)
{
    addPatchFile ("Fresh.xml", "Fresh", "New");
    const auto fresh = userFolder.getChildFile ("Fresh.xml").loadFileAsString().toStdString();
    const auto badPath = userFolder.getFullPathName().toStdString() + "/Caf\xe9 Pad.xml";
    auto* file = std::fopen (badPath.c_str(), "w");
    ASSERT_NE (file, nullptr);
    std::fputs (fresh.c_str(), file);
    std::fclose (file);
    addInvalidFiles (1);

    clickButton (page->getRefreshButton());
    finish (page->refreshTask);

    ASSERT_NO_FATAL_FAILURE (expectReportThenOffer ("1 patch file name(s) this program cannot use (not UTF-8).\nRename these files to list them.",
                                                    userFolder.getChildFile (juce::String::fromUTF8 ("Caf\xef\xbf\xbd Pad.xml"))));

    answer (0);
    Pump::forMilliseconds (30);
    EXPECT_EQ (platform.trashed.size(), 1u);
    EXPECT_EQ (::access (badPath.c_str(), F_OK), 0) << "the file stays where it is";
}

TEST_F(BrowsePageThreads, YesMovesEveryInvalidFileThroughTheTrashAndSaysNothingMore)
{
    addInvalidFiles (2);
    clickButton (page->getRefreshButton());
    finish (page->refreshTask);
    ASSERT_EQ (alertHost.manager.alerts.size(), 1u);
    ASSERT_NE (lastAlert()->itemList, nullptr);
    EXPECT_EQ (lastAlert()->itemList->getText(), LibraryReports::paths (library().invalidPatchFiles).joinIntoString ("\n"));
    answer (0);
    Pump::forMilliseconds (30);
    EXPECT_EQ (platform.trashed.size(), 2u);
    EXPECT_FALSE (userFolder.getChildFile ("Broken 01.xml").exists());
    EXPECT_TRUE (alertHost.manager.alerts.empty());
}

TEST_F(BrowsePageThreads, AFileThatCannotBeReadIsReportedButNeverOffered)
{
    addInvalidFiles (1);
    // Far larger than any patch; sparse, so it costs no disk.
    const auto huge = userFolder.getChildFile ("Huge.xml");
    {
        juce::FileOutputStream out (huge);
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (out.setPosition (PatchFile::maxFileBytes + 1));
        out.writeByte (0);
    }
    clickButton (page->getRefreshButton());
    finish (page->refreshTask);

    ASSERT_NO_FATAL_FAILURE (expectReportThenOffer ("1 file(s) could not be read and stay in place.\nCheck their permissions and size.", huge));
    answer (0);
    Pump::forMilliseconds (30);
    EXPECT_EQ (platform.trashed, std::vector<juce::File> { userFolder.getChildFile ("Broken 01.xml") });
    EXPECT_TRUE (huge.existsAsFile());
}

TEST(LibraryReportsTest, NameListsKeepElevenNamesEachWithItsCommaThenDots)
{
    // The paths are made up and need not exist, as only the file names are used.
    const auto files = [] (int count) {
        std::vector<juce::File> made;
        for (int i = 1; i <= count; ++i)
            made.push_back (juce::File ("/p/N" + juce::String (i) + ".xml"));
        return made;
    };
    EXPECT_EQ (LibraryReports::nameList (files (0)), "");
    EXPECT_EQ (LibraryReports::nameList (files (2)), "N1, N2, ");
    // Eleven is the limit: the list still ends in a comma and space. With twelve files the last
    // name gives way to the dots.
    EXPECT_EQ (LibraryReports::nameList (files (11)), "N1, N2, N3, N4, N5, N6, N7, N8, N9, N10, N11, ");
    EXPECT_EQ (LibraryReports::nameList (files (12)), "N1, N2, N3, N4, N5, N6, N7, N8, N9, N10, N11, ...");
}
