/*
 * Checks the browser's bottom bar: which controls each page shows and where they sit, how the save
 * button arms its quick save, and how the note slider names, resets, keeps and draws its note. The
 * tests act on the bar of an opened browser, either through its own calls or with simulated mouse
 * and keys. The slider also writes the manager's audition note, and a rebuilt browser takes its
 * value from there or from other state that outlives the editor.
 */
#include "tests/browser/shell/ShellRig.h"

namespace
{
// The names of the bar's controls on show, in the bar's order.
juce::String shown(KVJuce_UPB_BottomBar& bar)
{
    juce::StringArray names;
    // Names come in child order, so the expected strings fix that order too. Any visible child
    // other than the note slider has to be a button, because its text is read straight from the
    // cast.
    for (auto* c : bar.getChildren())
        if (c->isVisible())
            names.add(dynamic_cast<MidiNoteSlider*>(c) != nullptr ? "slider" : dynamic_cast<juce::Button*>(c)->getButtonText());
    return names.joinIntoString(",");
}
} // namespace

TEST(BrowserBottomBar, EachPageShowsItsGroupAndCloseAlways)
{
    ShellRig rig;
    auto& bar = rig.openBrowser().bottomBar;
    // The cases run in this order on one bar, and the second relies on the first: page 3 shows
    // only Close because page 2 was set just before. Page -1 gives the same group as page 1.
    const struct
    {
        int menu;
        juce::String controls;
    } cases[] = {
        { 2, "Close" },
        { 3, "Close" }, // an unknown page changes nothing
        { 0, "Prev,Next,Init Patch,Close,Save,Clear Boxes" },
        { 1, "Prev,Next,Init Patch,Close,Random,Audition,slider,Prog Change" },
        { -1, "Prev,Next,Init Patch,Close,Random,Audition,slider,Prog Change" },
    };
    for (const auto& c : cases)
    {
        bar.setBottomBar(c.menu);
        EXPECT_EQ(shown(bar), c.controls) << "menu " << c.menu;
    }

    bar.setBottomBar(0);
    // The two groups share their places: Prog Change must sit exactly where Save was, and Random
    // where Clear Boxes was.
    const auto saveBounds = bar.saveButton.getBounds();
    const auto clearBounds = bar.clearButton.getBounds();
    bar.setBottomBar(1);
    EXPECT_EQ(bar.progChangeButton.getBounds(), saveBounds);
    EXPECT_EQ(bar.randomButton.getBounds(), clearBounds);
    // The right edge is exclusive, so touching is allowed but overlapping is not: if Clear Boxes
    // ends at 100, Save may start at 100 but not at 99.
    EXPECT_GT(saveBounds.getX(), clearBounds.getRight() - 1);
}

TEST(BrowserBottomBar, TheSaveButtonArmsQuickSaveWhileCommandIsHeldOverIt)
{
    ShellRig rig;
    auto& browser = rig.openBrowser();
    browser.showSaveMenu();
    auto& save = browser.bottomBar.saveButton;
    const auto centre = save.getLocalBounds().toFloat().getCentre();

    // The key goes down before the pointer moves, because the button takes up the key state on a
    // mouse move, as the next steps show.
    rig.keys.change(juce::ModifierKeys::commandModifier);
    rig.mouse.moveTo(save, centre);
    EXPECT_EQ(save.getButtonText(), "Quick Save");
    EXPECT_TRUE(save.quickSaveArmed);

    rig.keys.change({});
    EXPECT_EQ(save.getButtonText(), "Quick Save") << "releasing the key without a move keeps it";
    EXPECT_TRUE(save.quickSaveArmed);

    rig.mouse.moveTo(save, centre.translated(2, 0));
    EXPECT_EQ(save.getButtonText(), "Save");
    EXPECT_FALSE(save.quickSaveArmed);

    rig.keys.change(juce::ModifierKeys::commandModifier);
    rig.mouse.moveTo(save, centre);
    ASSERT_TRUE(save.quickSaveArmed);
    // The pointer leaves while the key is still down. A key release alone changes nothing, so the
    // restored text comes from leaving.
    rig.mouse.moveTo(browser.bottomBar, { 2.0f, 2.0f });
    rig.keys.change({});
    EXPECT_EQ(save.getButtonText(), "Save") << "leaving restores it";
    EXPECT_FALSE(save.quickSaveArmed);
}

TEST(BrowserBottomBar, TheNoteSliderNamesNotesAndReturnsToMiddleC)
{
    ShellRig rig;
    auto& browser = rig.openBrowser();
    auto& slider = browser.bottomBar.noteSlider;
    // With 60 as C3 the octave is note / 12 - 2, rounded down first: 36 gives 1 and 108 gives 7.
    // The black keys are spelled C#, Eb, F# and Bb.
    const struct
    {
        int note;
        const char* name;
    } names[] = { { 36, "C1" }, { 60, "C3" }, { 61, "C#3" }, { 63, "Eb3" }, { 66, "F#3" }, { 70, "Bb3" }, { 108, "C7" } };
    for (const auto& n : names)
        EXPECT_EQ(slider.getTextFromValue(n.note), n.name) << n.note;
    EXPECT_EQ(slider.getMinimum(), 36.0);
    EXPECT_EQ(slider.getMaximum(), 108.0);

    const auto centre = slider.getLocalBounds().toFloat().getCentre();
    // Moves the slider off 60, so that the reset can be seen.
    slider.setValue(80);
    rig.mouse.doubleClick(slider, centre);
    Pump::forMilliseconds(10);
    EXPECT_EQ(slider.getValue(), 60.0) << "double-click";

    slider.setValue(80);
    rig.keys.change(juce::ModifierKeys::commandModifier);
    rig.mouse.click(slider, centre);
    rig.keys.change({});
    Pump::forMilliseconds(10);
    EXPECT_EQ(slider.getValue(), 60.0) << "command-click";
    EXPECT_EQ(rig.manager().auditionNote, 60);

    slider.setValue(72, juce::sendNotificationSync);
    EXPECT_EQ(rig.manager().auditionNote, 72) << "the slider sets the audition note";
    // The editor is built anew, so the slider is fetched again through the rig and the earlier
    // references are left alone.
    rig.reopenEditor();
    Pump::forMilliseconds(10);
    EXPECT_EQ(rig.browser().bottomBar.noteSlider.getValue(), 72.0) << "a rebuilt browser shows it";
}

TEST(BrowserBottomBar, ANarrowNoteSliderStillDrawsItsName)
{
    ShellRig rig;
    auto& slider = rig.openBrowser().bottomBar.noteSlider;
    slider.setValue(60);
    const struct
    {
        int width;
    } cases[] = { { 8 }, { 120 } };
    for (const auto& c : cases)
    {
        // The name is "C3" at both widths, and 8 pixels leave hardly any room for it.
        slider.setSize(c.width, 60);
        const auto image = slider.createComponentSnapshot(slider.getLocalBounds(), true, 1.0f);
        int white = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                white += image.getPixelAt(x, y).getBrightness() > 0.9f ? 1 : 0;
        // One bright pixel is enough, which keeps the check independent of font and exact text
        // position.
        EXPECT_GT(white, 0) << c.width << " px wide: the name's white pixels";
    }
}
