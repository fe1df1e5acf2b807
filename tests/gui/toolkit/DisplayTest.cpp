/*
 * Drives the value displays with simulated mouse input and checks their values, menus and drawing.
 * Values are read straight after a gesture, while text and chevrons are read after painting into a
 * log, since the displays settle these as they paint. The last tests compare a display that has
 * been painted before with one newly built in the same state, so that drawing kept from an earlier
 * paint cannot go stale unnoticed.
 */
#include "gui/toolkit/KVJuce_PopupDisplay.h"
#include "tests/gui/harness/DesktopWindow.h"
#include "tests/gui/harness/DrawLog.h"
#include "tests/gui/harness/HeldKeys.h"
#include "tests/gui/harness/Mouse.h"
#include "tests/gui/harness/OpenMenus.h"
#include "tests/gui/harness/Pump.h"
#include "tests/support/SamePixels.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
// A display in a window, driven by the mouse as a musician would.
class DisplayTest : public ::testing::Test
{
protected:
    // At this size the middle lies at y = 30, so the points below, at y = 10 and y = 50, fall
    // clearly in one half or the other.
    void place(juce::Component& display) { window.place(display, { 20, 20, 80, 60 }); }
    juce::Point<float> upperHalf() const { return { 40.0f, 10.0f }; }
    juce::Point<float> lowerHalf() const { return { 40.0f, 50.0f }; }

    // Whether a popup menu is open; closes it.
    bool menuWasOpen() { return OpenMenus::closeIfOneIsOpen(); }

    DesktopWindow window;
    HeldKeys keys;
    Mouse mouse { keys };
};

TEST_F(DisplayTest, TempoDragsTenPixelsAUnitAndStopsAtItsEnds)
{
    KVJuce_TempoDisplay tempo;
    tempo.setRange(30.0, 500.0, 0.0);
    tempo.setValue(120.0);
    place(tempo);

    // 25 pixels up at ten pixels a unit is 2.5 units, but the value goes from 120 to 122: only
    // whole units count. The range has an interval of 0, so this stepping is the display's own and
    // not the slider's snapping.
    mouse.drag(tempo, { 40, 30 }, { 40, 5 });
    EXPECT_EQ(tempo.getValue(), 122.0);
    // A drag starts from the value the last one left: 6030 pixels would add 603 to 122, far past
    // 500, so the upper end must hold it. The next drag does the same downwards from 500.
    mouse.drag(tempo, { 40, 30 }, { 40, -6000 });
    EXPECT_EQ(tempo.getValue(), 500.0);
    mouse.drag(tempo, { 40, 30 }, { 40, 6000 });
    EXPECT_EQ(tempo.getValue(), 30.0);
}

TEST_F(DisplayTest, TempoReadsHostInsideAPluginHost)
{
    KVJuce_TempoDisplay tempo;
    tempo.setRange(30.0, 500.0, 0.0);
    tempo.setValue(120.0);
    tempo.setSize(80, 60);
    // The wrapper type is a global that other tests share, so it is kept here and put back after
    // the loop. The checks between are EXPECTs, which do not return early and so cannot skip the
    // restore.
    const auto before = juce::PluginHostType::jucePlugInClientCurrentWrapperType;
    const std::pair<juce::AudioProcessor::WrapperType, const char*> cases[] = {
        { juce::AudioProcessor::wrapperType_Standalone, "120" }, { juce::AudioProcessor::wrapperType_VST3, "HOST" } };
    for (const auto& [wrapper, text] : cases)
    {
        juce::PluginHostType::jucePlugInClientCurrentWrapperType = wrapper;
        DrawLog log(80, 60);
        // The text depends on the wrapper type at the time of painting, so the one display can be
        // taken through both cases without being rebuilt.
        tempo.paint(log.g());
        EXPECT_EQ(tempo.text, text);
    }
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = before;
}

TEST_F(DisplayTest, ClickModeStepsByHalvesAndStaysAtItsEnds)
{
    KVJuce_Display display;
    display.isDragMode = false;
    display.setRange(0.0, 10.0, 1.0);
    display.setValue(9.0);
    place(display);

    // In this mode the upper half adds one interval and the lower half takes one away: 9 to 10,
    // held at 10, then back to 9.
    mouse.click(display, upperHalf());
    EXPECT_EQ(display.getValue(), 10.0);
    mouse.click(display, upperHalf());
    EXPECT_EQ(display.getValue(), 10.0) << "at its maximum";
    mouse.click(display, lowerHalf());
    EXPECT_EQ(display.getValue(), 9.0);
}

class ChoiceDisplayTest : public DisplayTest
{
protected:
    ChoiceDisplayTest()
    {
        // The value is an index into the two name lists below, so the range must end at 3 for four
        // names.
        choice.setRange(0.0, 3.0, 1.0);
        place(choice);
    }

    // The chevrons stroked on the display: the upper one lies above the middle.
    std::pair<bool, bool> chevrons()
    {
        DrawLog log(80, 60);
        choice.paint(log.g());
        bool up = false, down = false;
        for (const auto& item : log.ofKind(DrawLog::Item::path))
        {
            // A vertical probe at x = 68 crosses the top quarter of the display, y 0 to 15, for
            // the upper chevron and the bottom quarter, y 45 to 60, for the lower. A path in the
            // middle band touches neither probe and is not counted.
            up = up || item.shape.intersectsLine({ 68.0f, 0.0f, 68.0f, 15.0f });
            down = down || item.shape.intersectsLine({ 68.0f, 45.0f, 68.0f, 60.0f });
        }
        return { up, down };
    }

    KVJuce_ChoiceDisplay choice { { "A", "B", "C", "D" }, { "Alpha", "Beta", "Gamma", "Delta" } };
};

TEST_F(ChoiceDisplayTest, ChevronsPointOnlyToChoicesThatExist)
{
    choice.setValue(0.0);
    EXPECT_EQ(chevrons(), std::make_pair(false, true));
    choice.setValue(3.0);
    EXPECT_EQ(chevrons(), std::make_pair(true, false));
    choice.setValue(1.0);
    EXPECT_EQ(chevrons(), std::make_pair(true, true));
    // The display itself shows the short name, here index 1 of the first list; the long names
    // appear in the menu.
    EXPECT_EQ(choice.text, "B");
}

// The halves work the opposite way to the plain display's click mode: here the upper half lowers
// the index, as moving up a list does.
TEST_F(ChoiceDisplayTest, UpperHalfStepsBackLowerHalfOn)
{
    choice.setValue(2.0);
    mouse.click(choice, upperHalf());
    EXPECT_EQ(choice.getValue(), 1.0);
    mouse.click(choice, lowerHalf());
    EXPECT_EQ(choice.getValue(), 2.0);
}

TEST_F(ChoiceDisplayTest, RightClickOpensTheMenuOfLongNamesAndDoesNotStep)
{
    choice.setValue(2.0);
    // Press and release are sent apart because the menu opens on the press. It is closed before
    // the release, which must then not count as a click on the upper half and turn 2 into 1.
    mouse.press(choice, upperHalf(), juce::ModifierKeys::rightButtonModifier);
    EXPECT_TRUE(menuWasOpen());
    mouse.release(choice, upperHalf());
    EXPECT_EQ(choice.getValue(), 2.0) << "the release does not step";

    juce::StringArray texts;
    // Item IDs are the index plus one, because JUCE returns 0 from a menu dismissed without a
    // choice. Index 0, Alpha, therefore has ID 1.
    for (juce::PopupMenu::MenuItemIterator it(choice.menu); it.next();)
        texts.add(juce::String(it.getItem().itemID) + " " + it.getItem().text);
    EXPECT_EQ(texts.joinIntoString(","), "1 Alpha,2 Beta,3 Gamma,4 Delta");
}

// Unlike the choice display, this one wraps and has a single direction: 5 goes to 1, then 1 to 2,
// whichever half is clicked. It needs no setRange from its user.
TEST_F(DisplayTest, ReverbPresetStepsRoundAndOffersItsFiveNames)
{
    KVJuce_ReverbPresetDisplay preset;
    int changes = 0;
    preset.onPresetChange = [&] { ++changes; };
    place(preset);

    preset.setValue(5.0);
    mouse.click(preset, upperHalf());
    EXPECT_EQ(preset.getValue(), 1.0);
    mouse.click(preset, lowerHalf());
    EXPECT_EQ(preset.getValue(), 2.0) << "either half steps on";
    // Two clicks give two calls, so setting the value to 5 beforehand did not report a change.
    EXPECT_EQ(changes, 2);

    mouse.press(preset, upperHalf(), juce::ModifierKeys::rightButtonModifier);
    EXPECT_TRUE(menuWasOpen());
    mouse.release(preset, upperHalf());
    EXPECT_EQ(preset.getValue(), 2.0);
    EXPECT_EQ(changes, 2);

    juce::StringArray texts;
    for (juce::PopupMenu::MenuItemIterator it(preset.menu); it.next();)
        texts.add(it.getItem().text);
    EXPECT_EQ(texts.joinIntoString(","), "1 (Slapback),2 (Small),3 (Medium),4 (Large),5 (Huge)");
}

// Pixels whose red stands well above their blue: the red glow, never the grey text.
int reddish(const juce::Image& image)
{
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = image.getPixelAt(x, y);
            // Grey has equal channels and can never pass the margin of 40. Red 200 over blue 160
            // is still not counted, as the comparison is strict.
            count += c.getAlpha() > 0 && c.getRed() > c.getBlue() + 40 ? 1 : 0;
        }
    return count;
}

TEST_F(DisplayTest, ATransparentGlowColourShowsNoGlow)
{
    KVJuce_Display display;
    display.setRange(0.0, 999.0, 1.0);
    display.setValue(188.0);
    display.setSize(80, 60);
    display.setColour(juce::Label::textColourId, juce::Colours::white);

    DrawLog plain(80, 60);
    // glowColour has not been touched yet, so this paint shows the default, which must leave white
    // text without a red tint.
    display.paint(plain.g());
    EXPECT_EQ(reddish(plain.canvas), 0);

    display.glowColour = juce::Colours::red;
    display.glowRadius = 4.0f;
    DrawLog glowing(80, 60);
    display.paint(glowing.g());
    EXPECT_GT(reddish(glowing.canvas), 0);
}
juce::Image paintOf(juce::Component& display)
{
    // The image starts fully transparent, so two paints can differ only in what the display itself
    // drew.
    juce::Image image(juce::Image::ARGB, display.getWidth(), display.getHeight(), true);
    juce::Graphics g(image);
    display.paint(g);
    return image;
}

// A display keeps its glowing text between paints: after each change it still shows what a
// display built afresh in the same state shows.
TEST_F(DisplayTest, APaintAfterEachChangeShowsWhatAFreshDisplayShows)
{
    // The steps build on one another: after step 2 a display has the new value, the green text and
    // the new size. The two glow steps assign plain fields, so no setter tells the display that
    // its kept text is out of date; the paint has to notice.
    const std::function<void(KVJuce_Display&)> steps[] = {
        [](KVJuce_Display& d) { d.setValue(7.0); },
        [](KVJuce_Display& d) { d.setColour(juce::Label::textColourId, juce::Colours::green); },
        [](KVJuce_Display& d) { d.setSize(100, 50); },
        [](KVJuce_Display& d) { d.glowColour = juce::Colours::blue; },
        [](KVJuce_Display& d) { d.glowRadius = 3.0f; },
    };
    const auto start = [](KVJuce_Display& d)
    {
        d.setRange(0.0, 999.0, 1.0);
        d.setValue(188.0);
        d.setSize(80, 60);
        d.setColour(juce::Label::textColourId, juce::Colours::white);
        d.glowColour = juce::Colours::red;
    };
    KVJuce_Display held;
    start(held);
    // This first paint gives the display something to keep. Without it the first step would be
    // tested on a display with nothing stale to show.
    paintOf(held);
    for (size_t step = 0; step < std::size(steps); ++step)
    {
        steps[step](held);
        KVJuce_Display fresh;
        start(fresh);
        // The fresh display takes the same steps up to this one but is not painted between them,
        // so it cannot carry over an earlier picture.
        for (size_t i = 0; i <= step; ++i)
            steps[i](fresh);
        EXPECT_TRUE(samePixels(paintOf(held), paintOf(fresh))) << step;
        // The second comparison covers a paint with nothing changed since the last, where the kept
        // text may be used again.
        EXPECT_TRUE(samePixels(paintOf(held), paintOf(fresh))) << step << ", painted again";
    }
}

TEST_F(ChoiceDisplayTest, APaintAfterAChoiceShowsWhatAFreshDisplayShows)
{
    choice.setSize(80, 60);
    // The order visits both ends and the middle, so the name and the set of chevrons change
    // between paints, including a jump from 1 to 3.
    for (const double value : { 0.0, 1.0, 3.0, 2.0 })
    {
        choice.setValue(value);
        KVJuce_ChoiceDisplay fresh { { "A", "B", "C", "D" }, { "Alpha", "Beta", "Gamma", "Delta" } };
        fresh.setRange(0.0, 3.0, 1.0);
        fresh.setValue(value);
        fresh.setSize(80, 60);
        EXPECT_TRUE(samePixels(paintOf(choice), paintOf(fresh))) << value;
    }
}
} // namespace
