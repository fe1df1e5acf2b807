/*
 * Checks how the settings panel turns a device's rates, buffer sizes and channels into lists, and
 * how choices made there reach the audio device manager. Apart from one channel list built
 * directly on an empty manager, the tests script a null device, host it in a DevicePanelRig and
 * act on controls found by label. The outcome is read from both ends: the controls on screen, and
 * the manager's setup or current device. Reopening or changing the device can rebuild the panel,
 * so controls are fetched again after such steps instead of being kept.
 */
#include "standalone/devices/SimpleDeviceManagerInputLevelMeter.h"
#include "tests/standalone/devices/DevicePanelRig.h"

#include <gtest/gtest.h>

namespace
{
// Input settings and the device name keep the script's defaults, so the tests vary only the output
// channels.
NullDeviceScript outputsNamed (juce::StringArray channels)
{
    NullDeviceScript script;
    script.outputChannels = std::move (channels);
    return script;
}

// Asks the model and not the drawn rows, so rows scrolled out of view are included. The list must
// have a model.
juce::StringArray rowNames (juce::ListBox& list)
{
    juce::StringArray names;
    for (int row = 0; row < list.getModel()->getNumRows(); ++row)
        names.add (list.getModel()->getNameForRow (row));
    return names;
}

// Writes the set bits as a comma list, lowest first: bits 2 and 3 give "2,3". findNextSetBit
// returns -1 past the last bit, which ends the loop, and an empty set gives an empty string.
juce::String activeChannels (const juce::BigInteger& bits)
{
    juce::StringArray set;
    for (int bit = bits.findNextSetBit (0); bit >= 0; bit = bits.findNextSetBit (bit + 1))
        set.add (juce::String (bit));
    return set.joinIntoString (",");
}

/** Grey ink of a list's no-items message: pixels of the snapshot that are neither background nor
    outline, in the top and the bottom half. */
std::pair<int, int> messageInk (juce::Component& list, juce::Colour background)
{
    const auto image = list.createComponentSnapshot (list.getLocalBounds());
    int top = 0, bottom = 0;
    // The 2 px margin keeps the outline out of the count.
    for (int y = 2; y < image.getHeight() - 2; ++y)
        for (int x = 2; x < image.getWidth() - 2; ++x)
        {
            const auto pixel = image.getPixelAt (x, y);
            // Grey means red and blue less than 8 apart; the pixel must also be more than 20
            // brighter than the background, which drops the faint edges of the letters.
            const auto greyish = std::abs (pixel.getRed() - pixel.getBlue()) < 8 && pixel.getRed() > background.getRed() + 20;
            if (greyish)
                ++(y < image.getHeight() / 2 ? top : bottom);
        }
    return { top, bottom };
}
} // namespace

TEST (DeviceSettingsPanel, BufferSizesStartAtSixtyFourSamplesWithTheirLatency)
{
    struct Case
    {
        double rate;
        bool reportsZeroRate;
        std::vector<const char*> items;
    };
    // The latency is the size divided by the rate: 64 / 48000 is 1.33 ms, shown as 1.3, and 128 /
    // 44100 is 2.90 ms, shown as 2.9.
    const Case cases[] = {
        { 48000.0, false, { "64 samples (1.3 ms)", "128 samples (2.7 ms)" } },
        { 48000.0, true, { "64 samples (1.3 ms)", "128 samples (2.7 ms)" } }, // a rate of 0 counts as 48000
        { 44100.0, false, { "64 samples (1.5 ms)", "128 samples (2.9 ms)" } },
    };
    for (const auto& c : cases)
    {
        NullDeviceScript script;
        script.sampleRates = { c.rate };
        // 16 and 32 are offered by the device but must not appear in the box.
        script.bufferSizes = { 16, 32, 64, 128 };
        // The default is the last size, so a box that simply selected its first entry would fail.
        script.defaultBufferSize = 128;
        script.reportsZeroSampleRate = c.reportsZeroRate;
        DevicePanelRig rig ({ script });

        auto* box = rig.boxLabelled ("Audio buffer size:");
        ASSERT_NE (box, nullptr);
        EXPECT_EQ (DevicePanelRig::itemTexts (*box), juce::StringArray (c.items.data(), (int) c.items.size()))
            << c.rate << (c.reportsZeroRate ? " reported as 0" : "");
        // The id is the buffer size itself, so the choice can be read back without parsing the
        // text.
        EXPECT_EQ (box->getItemId (0), 64);
        EXPECT_EQ (box->getItemId (1), 128);
        EXPECT_EQ (box->getSelectedId(), 128);
    }
}

TEST (DeviceSettingsPanel, SampleRatesAreListedRoundedWithTheirRoundedRateAsId)
{
    NullDeviceScript script;
    // The fractions round in both directions: 22050.4 goes down to 22050 and 96000.6 up to 96001.
    script.sampleRates = { 22050.4, 44100.0, 96000.6 };
    DevicePanelRig rig ({ script });

    auto* box = rig.boxLabelled ("Sample rate:");
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (DevicePanelRig::itemTexts (*box), juce::StringArray ({ "22050 Hz", "44100 Hz", "96001 Hz" }));
    for (auto [index, id] : { std::pair { 0, 22050 }, { 1, 44100 }, { 2, 96001 } })
        EXPECT_EQ (box->getItemId (index), id);
    // The device's rate may have a fraction while ids are whole numbers, so it has to be rounded
    // the same way to find its entry.
    EXPECT_EQ (box->getSelectedId(), juce::roundToInt (rig.manager.getCurrentAudioDevice()->getCurrentSampleRate()));
}

TEST (DeviceSettingsPanel, ChoosingARateOrABufferSizeReopensTheDeviceWithIt)
{
    NullDeviceScript script;
    script.sampleRates = { 44100.0, 48000.0 };
    script.bufferSizes = { 128, 256, 512 };
    DevicePanelRig rig ({ script });

    // The rate goes first because the buffer texts depend on it: 256 samples last 5.3 ms at 48000
    // but 5.8 ms at 44100, so the next choice also shows that the texts were renewed.
    DevicePanelRig::choose (*rig.boxLabelled ("Sample rate:"), "48000 Hz");
    EXPECT_EQ (rig.manager.getCurrentAudioDevice()->getCurrentSampleRate(), 48000.0);
    DevicePanelRig::choose (*rig.boxLabelled ("Audio buffer size:"), "256 samples (5.3 ms)");
    EXPECT_EQ (rig.manager.getCurrentAudioDevice()->getCurrentBufferSizeSamples(), 256);
    EXPECT_EQ (rig.boxLabelled ("Audio buffer size:")->getSelectedId(), 256);
}

TEST (DeviceSettingsPanel, ChannelListsNameSingleChannelsOrStereoPairs)
{
    struct Case
    {
        juce::StringArray channels;
        bool pairs;
        juce::StringArray rows;
    };
    // A pair drops the stem its second name shares with the first: "Out 1" and "Out 2" become "Out
    // 1 + 2". "Left" and "Right" share none and are kept whole. An odd last channel gets a row to
    // itself, and spaces around a name are trimmed.
    const Case cases[] = {
        { { "Out 1", "Out 2", "Out 3", "Out 4", "Out 5" }, true, { "Out 1 + 2", "Out 3 + 4", "Out 5" } },
        { { "Left", "Right" }, true, { "Left + Right" } },
        { { "Output 1", "Output 2", " Output 3 " }, true, { "Output 1 + 2", "Output 3" } },
        { { "Out 1", "Out 2", "Out 3" }, false, { "Out 1", "Out 2", "Out 3" } },
    };
    for (const auto& c : cases)
    {
        SelectorOptions options;
        // Above the five channels of the longest case, so the maximum plays no part in the naming.
        options.maxOutputs = 8;
        options.stereoPairs = c.pairs;
        DevicePanelRig rig ({ outputsNamed (c.channels) }, options);
        auto* list = dynamic_cast<juce::ListBox*> (rig.controlLabelled ("Active output channels:"));
        ASSERT_NE (list, nullptr);
        EXPECT_EQ (rowNames (*list), c.rows) << c.channels.joinIntoString (",");
    }
}

TEST (DeviceSettingsPanel, TickBoxClicksSwitchChannelsWithinTheMaximum)
{
    struct Case
    {
        bool pairs;
        int maxOutputs;
        int row;
        bool onTickBox;
        const char* active;
    };
    // Each case starts with channels 0 and 1 on. With single channels and a maximum of 2, ticking
    // row 3 drops channel 0 and leaves "1,3"; with a maximum of 4 there is room, so ticking row 2
    // just adds to them.
    const Case cases[] = {
        { true, 2, 1, true, "2,3" },    // one pair at most: ticking pair 2 switches pair 1 off
        { true, 4, 1, true, "0,1,2,3" },
        { true, 4, 0, true, "" },       // the minimum is 0, so the last pair may go
        { true, 2, 1, false, "0,1" },   // a click beside the tick box only selects the row
        { false, 2, 3, true, "1,3" },   // at the maximum the lowest channel goes first
        { false, 4, 2, true, "0,1,2" },
    };
    for (const auto& c : cases)
    {
        SelectorOptions options;
        options.maxOutputs = c.maxOutputs;
        options.stereoPairs = c.pairs;
        DevicePanelRig rig ({ outputsNamed ({ "Out 1", "Out 2", "Out 3", "Out 4" }) }, options);
        // The expected sets hold only from this start, so a different default stops the test here.
        ASSERT_EQ (activeChannels (rig.manager.getAudioDeviceSetup().outputChannels), "0,1");

        auto* list = dynamic_cast<TickBoxListBox*> (rig.controlLabelled ("Active output channels:"));
        ASSERT_NE (list, nullptr);
        const auto rowArea = list->getRowPosition (c.row, true);
        // Left of getTickX is the tick box, right of it the channel's name.
        const auto x = c.onTickBox ? list->getTickX() - 4 : list->getTickX() + 20;
        rig.click (*list, { x, rowArea.getCentreY() });

        // Built once and streamed into every expectation below, so a failure names its case.
        const auto context = ::testing::Message() << (c.pairs ? "pairs" : "channels") << ", max " << c.maxOutputs
                                                  << ", row " << c.row << (c.onTickBox ? " tick box" : " text");
        EXPECT_EQ (activeChannels (rig.manager.getAudioDeviceSetup().outputChannels), c.active) << context;
        // With no channel left the device stops but stays open.
        auto* device = rig.manager.getCurrentAudioDevice();
        EXPECT_EQ (device->isPlaying(), juce::String (c.active).isNotEmpty()) << context;
        // The active channels of the device are compared only while it plays; the stopped case is
        // covered by the check above.
        if (device->isPlaying())
        {
            EXPECT_EQ (activeChannels (device->getActiveOutputChannels()), c.active) << context;
        }
        // A click on the tick box selects its row as well as switching it.
        EXPECT_EQ (list->getSelectedRow(), c.row) << context;
    }
}

TEST (DeviceSettingsPanel, DoubleClickAndReturnSwitchARowAnywhere)
{
    SelectorOptions options;
    options.maxOutputs = 4;
    DevicePanelRig rig ({ outputsNamed ({ "Out 1", "Out 2", "Out 3", "Out 4" }) }, options);
    auto* list = dynamic_cast<TickBoxListBox*> (rig.controlLabelled ("Active output channels:"));
    ASSERT_NE (list, nullptr);

    // 10 px from the right edge is far from the tick box, which a single click would have to hit.
    // Row 1 is the second pair, so channels 2 and 3 join 0 and 1.
    rig.doubleClick (*list, { list->getWidth() - 10, list->getRowPosition (1, true).getCentreY() });
    EXPECT_EQ (activeChannels (rig.manager.getAudioDeviceSetup().outputChannels), "0,1,2,3");

    // Return acts on the selected row, so row 0 is selected first. Its pair was on and goes off,
    // which leaves "2,3".
    list->selectRow (0);
    list->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (activeChannels (rig.manager.getAudioDeviceSetup().outputChannels), "2,3");
}

TEST (DeviceSettingsPanel, ChannelListsAreTwoToFourRowsHigh)
{
    struct Case
    {
        juce::StringArray channels;
        int rows;
    };
    // One channel still gets 2 * 22 + 2 = 46 px and three get 68. Ten stop at 90, since a fifth
    // row would need 112.
    const Case cases[] = {
        { { "Mono" }, 2 },
        { { "1", "2", "3" }, 3 },
        { { "1", "2", "3", "4", "5", "6", "7", "8", "9", "10" }, 4 }, // 100 px hold four rows of 22
    };
    for (const auto& c : cases)
    {
        SelectorOptions options;
        // Allows more channels than any case has, so the maximum does not limit the list.
        options.maxOutputs = 16;
        // Gives one row to each channel, so the channel count is the row count.
        options.stereoPairs = false;
        DevicePanelRig rig ({ outputsNamed (c.channels) }, options);
        auto* list = dynamic_cast<juce::ListBox*> (rig.controlLabelled ("Active output channels:"));
        ASSERT_NE (list, nullptr);
        EXPECT_EQ (list->getRowHeight(), 22);
        EXPECT_EQ (list->getHeight(), c.rows * 22 + 2) << c.channels.size() << " channels";
    }
}

TEST (DeviceSettingsPanel, AChannelListWithoutItemsShowsItsMessage)
{
    // Left without initialisation, so it has no current device and the list finds no channels. It
    // is declared first because the details point to it and must not outlive it.
    juce::AudioDeviceManager noDevice;
    const AudioDeviceSetupDetails details { &noDevice, 0, 2, 0, 2, true };
    AudioDeviceSettingsPanel::ChannelSelectorListBox list (details, AudioDeviceSettingsPanel::ChannelSelectorListBox::outputChannels,
                                                           "(no audio output channels found)");
    list.refresh();
    list.setRowHeight (22);
    // 46 px is the height of a two-row list in the panel, which makes the upper half the first
    // row.
    list.setBounds (0, 0, 270, 46);

    EXPECT_EQ (list.getNumRows(), 0);
    // The ink has to be in the first row only: a message centred over the whole list would reach
    // into the lower half.
    const auto [top, bottom] = messageInk (list, list.findColour (juce::ListBox::backgroundColourId));
    EXPECT_GT (top, 20) << "no message in the upper half";
    EXPECT_EQ (bottom, 0);
}

TEST (DeviceSettingsPanel, DeviceBoxesFollowWhetherTheTypeSharesItsInputsAndOutputs)
{
    struct Case
    {
        bool separate;
        std::vector<const char*> present, absent;
    };
    // A type that shares its inputs and outputs gets one box for both; a type that separates them
    // gets two, and absent lists the labels that belong to the other kind.
    const Case cases[] = {
        { false, { "Device:" }, { "Output:", "Input:" } },
        { true, { "Output:", "Input:" }, { "Device:" } },
    };
    for (const auto& c : cases)
    {
        NullDeviceScript script;
        script.separateInputsAndOutputs = c.separate;
        script.inputDevices = { "Null Input" };
        script.inputChannels = { "In 1", "In 2" };
        DevicePanelRig rig ({ script });

        for (auto* label : c.present)
            EXPECT_NE (rig.boxLabelled (label), nullptr) << label;
        for (auto* label : c.absent)
            EXPECT_EQ (rig.boxLabelled (label), nullptr) << label;
        const auto meters = DevicePanelRig::all<SimpleDeviceManagerInputLevelMeter> (*rig.selector).size();
        // The level meter comes with the separate input box, so the shared layout has none.
        EXPECT_EQ (meters, c.separate ? 1u : 0u);
        // The opened output device is shown under whichever label the layout uses.
        EXPECT_EQ (rig.boxLabelled (c.separate ? "Output:" : "Device:")->getText(), "Null Output");
    }
}

TEST (DeviceSettingsPanel, WithoutACurrentDeviceOnlyTheDeviceBoxesStay)
{
    SelectorOptions options;
    options.maxInputs = 2;
    DevicePanelRig rig ({ NullDeviceScript {} }, options);
    ASSERT_NE (rig.boxLabelled ("Sample rate:"), nullptr);
    // Checked beforehand so that the disabled button further down is known to be a change.
    ASSERT_TRUE (rig.button ("Test")->isEnabled());

    DevicePanelRig::choose (*rig.boxLabelled ("Output:"), getNoDeviceString());
    ASSERT_TRUE (DevicePanelRig::pumpUntil ([&] { return rig.manager.getCurrentAudioDevice() == nullptr; }));
    // Lets messages still waiting run, so that the panel has taken in the loss of its device
    // before the checks.
    DevicePanelRig::pump (50);

    for (auto* gone : { "Active output channels:", "Sample rate:", "Audio buffer size:" })
        EXPECT_EQ (rig.controlLabelled (gone), nullptr) << gone;
    EXPECT_EQ (rig.boxLabelled ("Output:")->getText(), "<< none >>");
    // Dropping the output leaves no device at all, so the input box shows none as well.
    EXPECT_EQ (rig.boxLabelled ("Input:")->getText(), "<< none >>");
    EXPECT_FALSE (rig.button ("Test")->isEnabled());

    // Choosing a device again must bring the removed controls back, which needs the output box to
    // have stayed usable.
    DevicePanelRig::choose (*rig.boxLabelled ("Output:"), "Null Output");
    EXPECT_NE (rig.manager.getCurrentAudioDevice(), nullptr);
    EXPECT_NE (rig.boxLabelled ("Sample rate:"), nullptr);
    EXPECT_TRUE (rig.button ("Test")->isEnabled());
}

TEST (DeviceSettingsPanel, ADeviceThatFailsToOpenBringsUpTheErrorBox)
{
    NullDeviceScript script;
    script.outputDevices = { "Null Output", "Broken" };
    // Maps a device name to the error its open gives. "Null Output" has no entry, so the rig
    // starts with a working device.
    script.openErrors = { { "Broken", "The device is in use by another program" } };
    DevicePanelRig rig ({ script });
    // No window may be left from elsewhere, or front() below could find the wrong one.
    ASSERT_TRUE (DevicePanelRig::alertWindows().empty());

    DevicePanelRig::choose (*rig.boxLabelled ("Output:"), "Broken");
    // The box is waited for through the message loop instead of being expected as soon as the
    // choice returns.
    ASSERT_TRUE (DevicePanelRig::pumpUntil ([] { return ! DevicePanelRig::alertWindows().empty(); }));

    auto* alert = DevicePanelRig::alertWindows().front();
    EXPECT_EQ (alert->getName(), "Error when trying to open audio device!");
    EXPECT_TRUE (alert->getDescription().contains ("The device is in use by another program")) << alert->getDescription();
    EXPECT_TRUE (alert->isOnDesktop());
    EXPECT_EQ (rig.manager.getCurrentAudioDevice(), nullptr);
    // The failed choice is not kept and the earlier device does not come back: the box falls to
    // none, in step with the manager.
    EXPECT_EQ (rig.boxLabelled ("Output:")->getText(), "<< none >>");
}

TEST (DeviceSettingsPanel, ControlPanelAndResetButtonsReopenTheDevice)
{
    struct Case
    {
        bool hasControlPanel, panelChangesSettings;
        int opensAfterControlPanel;
    };
    // The device is reopened after its control panel only when that reports changed settings.
    const Case cases[] = { { true, true, 1 }, { true, false, 0 }, { false, false, 0 } };
    for (const auto& c : cases)
    {
        NullDeviceScript script;
        script.hasControlPanel = c.hasControlPanel;
        script.controlPanelChangesSettings = c.panelChangesSettings;
        DevicePanelRig rig ({ script });
        // A reference, so the numbers read later include the opens made by the clicks.
        const auto& counts = rig.type (0).counts();

        auto* controlPanel = rig.button ("Control Panel");
        auto* reset = rig.button ("Reset Device");
        ASSERT_EQ (controlPanel != nullptr, c.hasControlPanel);
        ASSERT_EQ (reset != nullptr, c.hasControlPanel);
        if (! c.hasControlPanel)
            continue;
        EXPECT_EQ (controlPanel->getTooltip(), "Opens the device's own control panel");

        // A copy taken after the rig's own opens, so the differences below count only what the
        // clicks cause.
        const auto opens = counts.opens;
        rig.click (*controlPanel, controlPanel->getLocalBounds().getCentre());
        EXPECT_EQ (counts.controlPanelShows, 1);
        EXPECT_EQ (counts.opens - opens, c.opensAfterControlPanel);

        // Fetched again because reopening can rebuild the panel and delete the earlier button.
        reset = rig.button ("Reset Device");
        ASSERT_NE (reset, nullptr);
        rig.click (*reset, reset->getLocalBounds().getCentre());
        // Reset reopens the device once in either case: 2 opens in all when the control panel
        // changed settings, otherwise 1.
        EXPECT_EQ (counts.opens - opens, c.opensAfterControlPanel + 1);
        EXPECT_NE (rig.manager.getCurrentAudioDevice(), nullptr);
    }
}

TEST (DeviceSettingsPanel, TheAdvancedButtonShowsAndHidesRateAndBufferSize)
{
    SelectorOptions options;
    options.hideAdvanced = true;
    DevicePanelRig rig ({ NullDeviceScript {} }, options);
    auto* advanced = rig.button ("Show advanced settings...");
    ASSERT_NE (advanced, nullptr);
    EXPECT_FALSE (rig.boxLabelled ("Sample rate:")->isVisible());
    EXPECT_FALSE (rig.boxLabelled ("Audio buffer size:")->isVisible());

    // The pointer is used again after each click, so the test relies on the button changing its
    // text in place without a rebuild of the panel.
    rig.click (*advanced, { 5, advanced->getHeight() / 2 });
    EXPECT_EQ (advanced->getButtonText(), "Hide advanced settings...");
    EXPECT_TRUE (rig.boxLabelled ("Sample rate:")->isVisible());
    // The label has to follow its box, or its text would stand beside an empty space.
    EXPECT_TRUE (rig.labelOf (*rig.boxLabelled ("Sample rate:"))->isVisible());

    rig.click (*advanced, { 5, advanced->getHeight() / 2 });
    EXPECT_EQ (advanced->getButtonText(), "Show advanced settings...");
    EXPECT_FALSE (rig.boxLabelled ("Audio buffer size:")->isVisible());
}

TEST (DeviceSettingsPanel, TheInputMeterShowsTheInputLevelWhileItIsShowing)
{
    // Runs a rig of its own for each picture, so no level is carried over from one to the next.
    // The returned image holds its own pixels and outlives the rig.
    const auto meterAfterRunning = [] (float level, bool hideBeforeSnapshot)
    {
        NullDeviceScript script;
        script.inputDevices = { "Null Input" };
        script.inputChannels = { "In 1", "In 2" };
        script.inputLevel = level;
        SelectorOptions options;
        options.inputsNeeded = 2;
        DevicePanelRig rig ({ script }, options);
        const auto meters = DevicePanelRig::all<SimpleDeviceManagerInputLevelMeter> (*rig.selector);
        EXPECT_EQ (meters.size(), 1u);
        // A fatal assertion cannot be used in a lambda that returns a value. The null image
        // returned here is caught by the isValid check in the caller.
        if (meters.empty())
            return juce::Image();
        EXPECT_GT (meters.front()->getWidth(), 0);
        // Gives the meter time to take in the input level before the picture or the hiding.
        DevicePanelRig::pump (300);
        if (hideBeforeSnapshot)
        {
            // Hiding the window stops the meter from showing, and the second wait lets it fall
            // back.
            rig.window.setVisible (false);
            DevicePanelRig::pump (150);
        }
        return meters.front()->createComponentSnapshot (meters.front()->getLocalBounds());
    };
    // Walks the area of a, so both images should have the same size.
    const auto differingPixels = [] (const juce::Image& a, const juce::Image& b)
    {
        int count = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                count += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
        return count;
    };

    // The hidden meter gets the same input as the sounding one, yet its picture must equal the
    // silent one to the pixel.
    const auto silent = meterAfterRunning (0.0f, false);
    const auto sounding = meterAfterRunning (0.125f, false);
    const auto hidden = meterAfterRunning (0.125f, true);
    ASSERT_TRUE (silent.isValid() && sounding.isValid() && hidden.isValid());
    EXPECT_GT (differingPixels (silent, sounding), 20) << "the meter does not move with the input";
    EXPECT_EQ (differingPixels (silent, hidden), 0) << "a meter that is not showing keeps its level";
}
