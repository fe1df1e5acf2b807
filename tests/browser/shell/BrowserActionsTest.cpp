/*
 * Drives an open browser with simulated mouse and keys and checks what the bottom bar, the
 * directories page and the import report bring about. Each test builds its own rig, opens the
 * browser and compares the result with state outside the clicked control, such as the current
 * patch name, the audition keyboard or the saved properties. Some effects arrive through the
 * message loop, so the tests pump it before checking them. Library rescans run on a thread, and
 * the tests that may start one wait for it before their rig goes away.
 */
#include "tests/browser/shell/ShellRig.h"

namespace
{
namespace ids = BrowserTesting::ids;

// Every note event of the audition keyboard, as "on 1 60 0.5" or "off 1 60".
struct NoteLog : juce::MidiKeyboardState::Listener
{
    // The log is registered for its whole lifetime, so the keyboard state must outlive it. The
    // audition test declares the rig first, which means the log is destroyed first.
    explicit NoteLog(juce::MidiKeyboardState& s) : state(s) { state.addListener(this); }
    ~NoteLog() override { state.removeListener(this); }
    void handleNoteOn(juce::MidiKeyboardState*, int channel, int note, float velocity) override
    {
        events.add("on " + juce::String(channel) + " " + juce::String(note) + " " + juce::String(velocity));
    }
    // The release velocity is left out, so an expected log needs only channel and note.
    void handleNoteOff(juce::MidiKeyboardState*, int channel, int note, float) override
    {
        events.add("off " + juce::String(channel) + " " + juce::String(note));
    }
    juce::MidiKeyboardState& state;
    juce::StringArray events;
};

// The rows the patch list shows, in order.
juce::StringArray rowsOf(KVJuce_UPB_PatchList& list)
{
    juce::StringArray rows;
    for (int i = 0; i < list.getNumRows(); ++i)
        rows.add(list.rowText(i));
    return rows;
}

void waitForRefresh(KVJuce_UniversalPatchBrowser& browser)
{
    // The rescan's reports may stay open; the test only waits for the work and its completion.
    Pump::until([&browser] { return ! browser.patchLibrary.refreshTask.isThreadRunning(); }, 10000);
    // Once the thread has stopped, messages run for another 250 ms so that work it handed to the
    // message thread can finish.
    Pump::forMilliseconds(250);
}
} // namespace

TEST(BrowserActions, PrevAndNextStepThePatchList)
{
    ShellRig rig;
    rig.makeCurrent("Gap");
    auto& browser = rig.openBrowser();
    const auto rows = rowsOf(browser.getPatchList());
    const auto at = rows.indexOf("Gap");
    // The patch needs a neighbour on both sides, otherwise a step could not reach rows[at + 1] or
    // rows[at - 1].
    ASSERT_GT(at, 0);
    ASSERT_LT(at, rows.size() - 1);

    rig.click(browser.bottomBar.nextButton);
    EXPECT_EQ(rig.currentPatchName(), rows[at + 1]);
    // The first click returns to the starting row and the second goes one above it: from row 4,
    // Next gives 5 and the two Prev clicks give 4 and then 3.
    rig.click(browser.bottomBar.prevButton);
    rig.click(browser.bottomBar.prevButton);
    EXPECT_EQ(rig.currentPatchName(), rows[at - 1]);
}

TEST(BrowserActions, RandomAlwaysPicksTheOtherOfTwoRows)
{
    ShellRig rig;
    rig.makeCurrent("Warm Pad");
    auto& browser = rig.openBrowser();
    auto& search = browser.patchLibrary.getPatchHeader().searchField;
    rig.click(search);
    rig.type("pad");
    // Lets the search reach the list before its rows are counted. The two matches show that letter
    // case and the position in the name do not matter.
    Pump::forMilliseconds(20);
    auto& list = browser.getPatchList();
    ASSERT_EQ(list.getNumRows(), 2);
    ASSERT_TRUE(rowsOf(list).contains("PADDED") && rowsOf(list).contains("Warm Pad"));

    // If a draw could repeat the current row, half of the draws between two rows would do so on
    // average. Fifty draws in a row without a repeat leave practically no room for luck.
    for (int draw = 0; draw < 50; ++draw)
    {
        const auto before = rig.currentPatchName();
        rig.click(browser.bottomBar.randomButton);
        ASSERT_NE(rig.currentPatchName(), before) << "draw " << draw;
    }
}

TEST(BrowserActions, AuditionSoundsTheSlidersNoteWhileHeld)
{
    ShellRig rig;
    auto& browser = rig.openBrowser();
    NoteLog log(rig.manager().auditionKeyboardState);
    // Sent synchronously, so the new note is in place before the button is pressed. 64 differs
    // from the slider's reset value of 60, so the log shows that the slider's note is the one
    // played.
    browser.bottomBar.noteSlider.setValue(64, juce::sendNotificationSync);
    auto& button = browser.bottomBar.auditionButton;
    const auto centre = button.getLocalBounds().toFloat().getCentre();

    rig.mouse.press(button, centre);
    // The pressed look painted, so the release does not flash the button down again.
    Pump::forMilliseconds(50);
    EXPECT_EQ(log.events.joinIntoString("|"), "on 1 64 0.5");
    EXPECT_TRUE(rig.manager().auditionKeyboardState.isNoteOn(1, 64));
    rig.mouse.release(button, centre);
    EXPECT_EQ(log.events.joinIntoString("|"), "on 1 64 0.5|off 1 64");

    log.events.clear();
    rig.mouse.press(button, centre);
    Pump::forMilliseconds(50);
    // The pointer moves 400 pixels below the centre with the button still down. The log is
    // compared before the release, so it must be the drag that ended the note.
    rig.mouse.dragTo(button, centre.translated(0, 400));
    EXPECT_EQ(log.events.joinIntoString("|"), "on 1 64 0.5|off 1 64") << "leaving the held button ends the note";
    rig.mouse.release(button, centre.translated(0, 400));
    EXPECT_FALSE(rig.manager().auditionKeyboardState.isNoteOn(1, 64));
}

TEST(BrowserActions, ProgChangeSwitchesTheViewWithoutALoad)
{
    ShellRig rig;
    rig.makeCurrent("Duo Lead");
    auto& browser = rig.openBrowser();
    // Counting starts after the patch was made current and the browser opened, so only loads
    // caused by switching the view are counted.
    BrowserTesting::LoadCounter loads(rig.manager());
    auto& page = browser.patchLibrary;
    const auto patchWidth = page.getPatchList().getWidth();

    rig.click(browser.bottomBar.progChangeButton);
    EXPECT_TRUE(page.isProgramChangeViewShown());
    EXPECT_TRUE(page.getPatchList().programChangeMode);
    EXPECT_TRUE((bool) browser.getGUIProperties()["showProgChange"]);
    EXPECT_LT(page.getPatchList().getWidth(), patchWidth) << "the columns narrow for the slots";
    EXPECT_EQ(page.getPatchList().getNumSelectedRows(), 0);
    // A load that was only queued would arrive during this wait and be counted.
    Pump::forMilliseconds(20);
    EXPECT_EQ(loads.loads, 0);

    rig.click(browser.bottomBar.progChangeButton);
    EXPECT_FALSE(page.isProgramChangeViewShown());
    EXPECT_FALSE((bool) browser.getGUIProperties()["showProgChange"]);
    EXPECT_EQ(page.getPatchList().getWidth(), patchWidth);
    // Returning to the patch view selects the current patch's row again, and the count below shows
    // that this selection does not load the patch.
    EXPECT_EQ(page.getPatchList().rowText(page.getPatchList().getSelectedRow()), "Duo Lead") << "the current row again";
    Pump::forMilliseconds(20);
    EXPECT_EQ(loads.loads, 0);
}

TEST(BrowserActions, ClearBoxesEmptiesTheSavePageAndADoubleClickOnARowCloses)
{
    ShellRig rig;
    auto& browser = rig.openBrowser();
    browser.showSaveMenu();
    // Every box gets text first, so an empty box afterwards can only come from the click.
    for (auto* box : browser.getSavePage().getTextBoxes())
        box->setText("typed", false);
    rig.click(browser.bottomBar.clearButton);
    for (auto* box : browser.getSavePage().getTextBoxes())
        EXPECT_EQ(box->getText(), "");

    browser.showLoadMenu();
    auto& list = browser.getPatchList();
    const auto row = list.findRow("Gap");
    // The row has to be scrolled into view before its position is taken, since the double-click
    // needs a point inside the visible list.
    list.scrollToEnsureRowIsOnscreen(row);
    rig.mouse.doubleClick(list, list.getRowPosition(row, true).toFloat().getCentre());
    Pump::forMilliseconds(20);
    EXPECT_FALSE(browser.isVisible());
    EXPECT_FALSE((bool) rig.settings()[Constants::StateNodes::PatchBrowserIsOpen]);
}

TEST(BrowserRescanThreads, TheDirectoriesPageRescansOnCloseOnlyWhenTheFoldersChanged)
{
    // Each edit changes the folder list while the directories page is open. The same paths in
    // other letter case count as unchanged, while swapping two folders counts as a change although
    // the set is the same, so the order matters. Entry 1 is used, so the list needs at least two
    // folders.
    const struct
    {
        const char* name;
        std::function<void(juce::Array<juce::File>&)> edit;
        bool rescans;
    } cases[] = {
        { "unchanged", [](auto&) {}, false },
        { "letter case only", [](auto& d) { d.set(1, juce::File(d[1].getFullPathName().toUpperCase())); }, false },
        { "a folder added", [](auto& d) { d.add(d[1].getChildFile("More")); }, true },
        { "two swapped", [](auto& d) { d.swap(0, 1); }, true },
    };
    for (const bool fromSave : { false, true })
        for (const auto& c : cases)
        {
            SCOPED_TRACE(juce::String(c.name) + (fromSave ? " from the save page" : ""));
            // A new rig for each of the eight combinations keeps an edited list or a running
            // rescan out of the next case.
            ShellRig rig;
            auto& browser = rig.openBrowser();
            if (fromSave)
                browser.showSaveMenu();
            rig.click(fromSave ? browser.savePage.directoriesButton : browser.patchLibrary.getDirectoriesButton());
            EXPECT_TRUE(browser.collectionMenu.isVisible());
            EXPECT_TRUE((bool) browser.getGUIProperties()["addCollectionVisible"]);
            EXPECT_FALSE(browser.bottomBar.prevButton.isVisible()) << "the directories group";

            c.edit(*browser.browserDirectories);
            rig.click(browser.collectionMenu.closeButton);
            EXPECT_FALSE(browser.collectionMenu.isVisible());
            EXPECT_FALSE((bool) browser.getGUIProperties()["addCollectionVisible"]);
            // Closing must bring back the button group of the page it was opened from: Save for
            // the save page, Random for the browse page.
            EXPECT_EQ(browser.bottomBar.saveButton.isVisible(), fromSave);
            EXPECT_EQ(browser.bottomBar.randomButton.isVisible(), ! fromSave);
            // A short rescan may already have ended and left its report open, so either sign
            // counts as a rescan. Where none is expected, both must be absent.
            EXPECT_EQ(browser.patchLibrary.refreshTask.isThreadRunning() || browser.isAlertOpen(), c.rescans);
            waitForRefresh(browser);
        }
}

TEST(BrowserRescanThreads, TheImportReportCountsAndThenRescans)
{
    // A count of zero leaves out its line, so 3, 0, 0 gives the first line alone. The closing
    // sentence appears in the case that has invalid and duplicate patches, and the title turns to
    // a warning when nothing was imported.
    const struct
    {
        int imported, invalid, duplicate;
        const char* title;
        const char* message;
    } cases[] = {
        { 5, 2, 1, "SUCCESS",
          "Imported 5 patches.\n2 invalid patches found.\n1 duplicate patches found.\nInvalid and Duplicate patches have not been imported." },
        { 0, 0, 0, "WARNING", "No valid patches found.\n" },
        { 3, 0, 0, "SUCCESS", "Imported 3 patches.\n" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.title);
        ShellRig rig;
        auto& browser = rig.openBrowser();
        // Calls the panel's callback directly with the counts, so the report is tested without
        // importing files.
        browser.collectionMenu.getCollectionPanel().onImportFinished(c.imported, c.invalid, c.duplicate);
        ASSERT_EQ(browser.alertManager.alerts.size(), 1u);
        auto& alert = *browser.alertManager.alerts.back();
        EXPECT_EQ(alert.title, c.title);
        EXPECT_EQ(alert.message, c.message);
        EXPECT_EQ(alert.button1.getButtonText(), "OK");
        EXPECT_FALSE(alert.button2.isVisible());
        // The rescan must wait until the report is dismissed.
        EXPECT_FALSE(browser.patchLibrary.refreshTask.isThreadRunning());
        ASSERT_TRUE(Pump::until([&alert] { return alert.button1.isShowing(); }));
        rig.click(alert.button1);
        EXPECT_TRUE(browser.patchLibrary.refreshTask.isThreadRunning() || browser.isAlertOpen()) << "dismissing rescans";
        waitForRefresh(browser);
    }
}
