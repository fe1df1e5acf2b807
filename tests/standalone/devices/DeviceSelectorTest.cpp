/*
 * Drives a device selector built over scripted null devices and checks its layout, its lists and
 * its answers to clicks and device changes. Each test builds a DevicePanelRig from one script per
 * device type plus optional SelectorOptions, then finds controls by the text of their labels. It
 * acts through the rig's click, choose and plug calls and reads the result from the controls, the
 * device manager or the set of enabled MIDI inputs. Choosing a device type deletes the panel with
 * its boxes, so these are looked up again after such a step.
 */
#include "tests/standalone/devices/DevicePanelRig.h"

#include <gtest/gtest.h>

namespace
{
// Sets only the type's name and its single output device; a test that needs inputs adds them to
// the returned script.
NullDeviceScript typeNamed (const juce::String& name, const juce::String& device)
{
    NullDeviceScript script;
    script.typeName = name;
    script.outputDevices = { device };
    return script;
}

// Bounds are relative to the parent, and the controls sit at different depths, some inside the
// panel and some beside it. Converting from the parent's space makes their positions comparable,
// so c must have a parent.
juce::Rectangle<int> inSelector (DevicePanelRig& rig, juce::Component& c)
{
    return rig.selector->getLocalArea (c.getParentComponent(), c.getBounds());
}

// Gives null both when no control has that label and when the control is of another class. Callers
// need the derived type for getTickX.
TickBoxListBox* midiInputList (DevicePanelRig& rig)
{
    return dynamic_cast<TickBoxListBox*> (rig.controlLabelled ("Active MIDI inputs:"));
}
} // namespace

TEST (DeviceSelector, ControlsFillTheRightHalfAndLabelsEndWhereTheyBegin)
{
    NullDeviceScript first = typeNamed ("First", "Null Output");
    // The input device and its two channels are there so that the input box and the input channel
    // list count among the rows.
    first.inputDevices = { "Null Input" };
    first.inputChannels = { "In 1", "In 2" };
    SelectorOptions options;
    options.midiOutput = true;
    options.inputsNeeded = 2;
    // The second type is what brings up the type box, the first of the ten rows.
    DevicePanelRig rig ({ first, typeNamed ("Second", "Other Output") }, options);
    rig.midiInputs.plug ("Keys");
    // Lets the selector's tick pass, so the plugged input is in the list before anything is
    // measured.
    DevicePanelRig::pump (1100);

    // Counted so that the loop cannot pass by finding no labels at all.
    int rows = 0;
    for (auto* label : DevicePanelRig::all<juce::Label> (*rig.selector))
    {
        auto* control = label->getAttachedComponent();
        // A label without a control or without text does not make a row.
        if (control == nullptr || label->getText().isEmpty())
            continue;
        ++rows;
        const auto box = inSelector (rig, *control);
        const auto text = label->getText();
        // The panel is 600 wide, so 300 is its middle; a full control of 270 then ends at 570 and
        // leaves 30 at the right.
        EXPECT_EQ (box.getX(), 300) << text;
        // A row shared with the test button or the level meter still ends at 570.
        if (text == "Output:" || text == "Input:")
            EXPECT_LT (box.getRight(), 570) << text;
        else
            EXPECT_EQ (box.getWidth(), 270) << text;

        const auto labelArea = inSelector (rig, *label);
        EXPECT_EQ (labelArea.getRight(), 300) << text;
        // Centres are compared because a label may differ in height from a tall control such as a
        // list.
        EXPECT_EQ (labelArea.getCentreY(), box.getCentreY()) << text;
    }
    // Type, output, input, two channel lists, rate, buffer, MIDI inputs, MIDI channel, MIDI output.
    EXPECT_EQ (rows, 10);

    // The test button takes the right end of the output row, which is why that box has to stop
    // before 570.
    auto* test = rig.button ("Test");
    ASSERT_NE (test, nullptr);
    EXPECT_EQ (inSelector (rig, *test).getRight(), 570);
    EXPECT_EQ (inSelector (rig, *test).getY(), inSelector (rig, *rig.boxLabelled ("Output:")).getY());
}

TEST (DeviceSelector, OneDeviceTypeGivesNoTypeBoxAndThePanelStartsAtFifteen)
{
    struct Case
    {
        int types;
        bool typeBox;
        int panelTop;
    };
    // A type box of 24 px and a gap of 18 push the panel from 15 down to 57.
    const Case cases[] = { { 1, false, 15 }, { 2, true, 15 + 24 + 18 } };
    for (const auto& c : cases)
    {
        std::vector<NullDeviceScript> scripts { typeNamed ("First", "A") };
        if (c.types > 1)
            scripts.push_back (typeNamed ("Second", "B"));
        DevicePanelRig rig (scripts);

        auto* typeBox = rig.boxLabelled ("Audio device type:");
        EXPECT_EQ (typeBox != nullptr, c.typeBox) << c.types << " types";
        if (typeBox != nullptr)
        {
            EXPECT_EQ (DevicePanelRig::itemTexts (*typeBox), juce::StringArray ({ "First", "Second" }));
            EXPECT_EQ (typeBox->getText(), "First");
            EXPECT_EQ (typeBox->getY(), 15);
        }
        ASSERT_NE (rig.panel(), nullptr);
        EXPECT_EQ (rig.panel()->getY(), c.panelTop) << c.types << " types";
        EXPECT_EQ (rig.panel()->getX(), 0);
        EXPECT_EQ (rig.panel()->getWidth(), 600);
    }
}

TEST (DeviceSelector, TheActiveMidiChannelBoxListsAllAndTheSixteenChannels)
{
    DevicePanelRig rig ({ NullDeviceScript {} });
    auto* box = rig.boxLabelled ("Active MIDI channel");
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box, rig.selector->activeMidiChannelBox.get());
    ASSERT_EQ (box->getNumItems(), 17);
    EXPECT_EQ (box->getItemText (0), "ALL");
    // Ids run from 1 because a JUCE combo box keeps 0 for no selection. Index 16 therefore has the
    // id 17 but the text "16", so the index and not the id equals the channel number.
    for (int index = 0; index < 17; ++index)
        EXPECT_EQ (box->getItemId (index), index + 1);
    EXPECT_EQ (box->getItemText (16), "16");
    EXPECT_EQ (box->getText(), "ALL");

    // The selector fills the box but leaves its choice to the owner.
    DevicePanelRig::choose (*box, "16");
    // A refresh that filled the box anew and reset it to "ALL" would show here.
    rig.selector->updateAllControls();
    EXPECT_EQ (box->getSelectedItemIndex(), 16);
}

TEST (DeviceSelector, WithoutMidiInputsTheListIsTwoRowsHighWithItsMessage)
{
    DevicePanelRig rig ({ NullDeviceScript {} });
    auto* list = midiInputList (rig);
    ASSERT_NE (list, nullptr);
    EXPECT_EQ (list->getNumRows(), 0);
    // Two rows of 22 px plus 2 give 46, the height an empty list keeps to have room for its
    // message.
    EXPECT_EQ (list->getHeight(), 2 * 22 + 2);

    const auto image = list->createComponentSnapshot (list->getLocalBounds());
    // Counts bright pixels in the upper half, 2 px in from the edges to leave out the outline. The
    // list background has a red of 0x1f, well below the limit of 0x40, so what counts is text.
    int messageInk = 0;
    for (int y = 2; y < image.getHeight() / 2; ++y)
        for (int x = 2; x < image.getWidth() - 2; ++x)
            if (image.getPixelAt (x, y).getRed() > 0x40)
                ++messageInk;
    EXPECT_GT (messageInk, 20) << "(No MIDI inputs available) is not drawn";
}

TEST (DeviceSelector, PluggedAndUnpluggedInputsShowWithinOneTick)
{
    DevicePanelRig rig ({ NullDeviceScript {} });
    auto* list = midiInputList (rig);
    ASSERT_NE (list, nullptr);

    rig.midiInputs.plug ("Keys");
    rig.midiInputs.plug ("Pads");
    // Runs the message loop until the condition holds or the limit is reached, since the list
    // learns of the change from a timer and not from the plug call.
    ASSERT_TRUE (DevicePanelRig::pumpUntil ([&] { return list->getNumRows() == 2; }, 1100));
    EXPECT_EQ (list->getModel()->getNameForRow (1), "Pads");
    EXPECT_EQ (list->getHeight(), 2 * 22 + 2);

    rig.midiInputs.unplug ("Keys");
    ASSERT_TRUE (DevicePanelRig::pumpUntil ([&] { return list->getNumRows() == 1; }, 1100));
    // Pads has moved up from row 1 to row 0.
    EXPECT_EQ (list->getModel()->getNameForRow (0), "Pads");
}

TEST (DeviceSelector, TickBoxesSwitchMidiInputs)
{
    DevicePanelRig rig ({ NullDeviceScript {} });
    rig.midiInputs.plug ("Keys");
    rig.midiInputs.plug ("Pads");
    // Refreshes at once instead of waiting for the tick.
    rig.selector->updateAllControls();
    auto* list = midiInputList (rig);
    ASSERT_EQ (list->getNumRows(), 2);
    // Passing true makes the position relative to the list as it is scrolled, which is what a
    // click needs.
    const auto row = [&] (int r) { return list->getRowPosition (r, true).getCentreY(); };

    // The tick box lies left of getTickX and the name right of it, so -4 hits the box and +30 the
    // name. The enabled set goes from Pads to Keys and Pads by the double click, then to Keys
    // alone.
    rig.click (*list, { list->getTickX() - 4, row (1) });
    EXPECT_EQ (rig.midiInputs.enabled, std::set<juce::String> { "id:Pads" });
    rig.click (*list, { list->getTickX() + 30, row (0) });
    EXPECT_EQ (rig.midiInputs.enabled, std::set<juce::String> { "id:Pads" }) << "a click on the name only selects";
    EXPECT_EQ (list->getSelectedRow(), 0);
    rig.doubleClick (*list, { list->getTickX() + 30, row (0) });
    EXPECT_EQ (rig.midiInputs.enabled, (std::set<juce::String> { "id:Keys", "id:Pads" }));
    rig.click (*list, { list->getTickX() - 4, row (1) });
    EXPECT_EQ (rig.midiInputs.enabled, std::set<juce::String> { "id:Keys" });

    // The empty row below a single input does nothing.
    rig.midiInputs.unplug ("Pads");
    rig.selector->updateAllControls();
    ASSERT_EQ (list->getNumRows(), 1);
    // The list stays two rows high with one input, so this point is still inside it but below its
    // last row.
    rig.click (*list, { list->getTickX() - 4, row (1) });
    EXPECT_EQ (rig.midiInputs.enabled, std::set<juce::String> { "id:Keys" });
}

TEST (DeviceSelector, ChoosingATypeRebuildsThePanelEvenWhenTheTypeStays)
{
    // Two types of one name: whichever is chosen, the manager takes the first by name, so its
    // type stays, and the box goes back to the first entry of that name.
    DevicePanelRig rig ({ typeNamed ("Null", "A"), typeNamed ("Null", "B"), typeNamed ("Other", "C") });
    auto* typeBox = rig.boxLabelled ("Audio device type:");
    ASSERT_NE (typeBox, nullptr);
    ASSERT_EQ (DevicePanelRig::itemTexts (*rig.boxLabelled ("Output:")), juce::StringArray ({ "A", "<< none >>" }));

    // A SafePointer turns null when its component is deleted, so the test can tell a rebuilt panel
    // from a kept one even if the new one lands at the same address.
    juce::Component::SafePointer<juce::Component> before (rig.panel());
    // Chosen by id because two entries share the text "Null".
    DevicePanelRig::chooseId (*typeBox, 2);
    EXPECT_EQ (before, nullptr) << "the panel was kept";
    EXPECT_EQ (rig.manager.getCurrentDeviceTypeObject(), &rig.type (0));
    EXPECT_EQ (typeBox->getSelectedId(), 1);
    ASSERT_NE (rig.panel(), nullptr);
    // "A" and not "B" shows that the rebuilt panel lists the devices of the first type.
    EXPECT_EQ (DevicePanelRig::itemTexts (*rig.boxLabelled ("Output:")), juce::StringArray ({ "A", "<< none >>" }));

    DevicePanelRig::choose (*typeBox, "Other");
    EXPECT_EQ (rig.manager.getCurrentAudioDeviceType(), "Other");
    ASSERT_NE (rig.boxLabelled ("Output:"), nullptr);
    EXPECT_EQ (DevicePanelRig::itemTexts (*rig.boxLabelled ("Output:")), juce::StringArray ({ "C", "<< none >>" }));
    EXPECT_EQ (rig.boxLabelled ("Output:")->getText(), "C");
    EXPECT_EQ (typeBox->getText(), "Other");
}

TEST (DeviceSelector, TheMidiOutputBoxBeginsWithNoneAndASeparator)
{
    SelectorOptions options;
    options.midiOutput = true;
    DevicePanelRig rig ({ NullDeviceScript {} }, options);
    auto* box = rig.boxLabelled ("MIDI Output:");
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (rig.labelOf (*box)->getName(), "lm");

    // The menu is walked directly because the box's own item calls skip separators.
    juce::PopupMenu::MenuItemIterator items (*box->getRootMenu());
    ASSERT_TRUE (items.next());
    EXPECT_EQ (items.getItem().text, getNoDeviceString());
    // A value other than 0 is needed for the entry to be selectable.
    EXPECT_EQ (items.getItem().itemID, -1);
    ASSERT_TRUE (items.next());
    EXPECT_TRUE (items.getItem().isSeparator);

    DevicePanelRig::choose (*box, "<< none >>");
    EXPECT_TRUE (rig.manager.getDefaultMidiOutputIdentifier().isEmpty());
}

TEST (DeviceSelector, WithoutTheMidiInputListTheChannelBoxFollowsThePanel)
{
    struct Case
    {
        bool midiInputs;
        int gapBelowPanel;
    };
    // Without the list only one gap of 6 remains. With it the empty list of 46 px and a second gap
    // come between, 58 in all.
    const Case cases[] = { { false, 6 }, { true, 6 + 46 + 6 } };
    for (const auto& c : cases)
    {
        SelectorOptions options;
        options.midiInputs = c.midiInputs;
        DevicePanelRig rig ({ NullDeviceScript {} }, options);
        // The cast alone could fail for a control of another class, so the next check asks for the
        // label's control itself.
        EXPECT_EQ (midiInputList (rig) != nullptr, c.midiInputs);
        EXPECT_EQ (rig.controlLabelled ("Active MIDI inputs:") != nullptr, c.midiInputs);
        auto* channelBox = rig.selector->activeMidiChannelBox.get();
        EXPECT_EQ (channelBox->getY() - rig.panel()->getBottom(), c.gapBelowPanel);
        EXPECT_EQ (rig.selector->getHeight(), channelBox->getBottom() + 24);
    }
}

TEST (DeviceSelector, EveryChildDrawsWithTheDialogueLook)
{
    DevicePanelRig rig ({ NullDeviceScript {} });
    ASSERT_NE (rig.panel(), nullptr);
    // A component without a look of its own takes its parent's, so this fails for a child that
    // sets a different one.
    for (auto* child : DevicePanelRig::all<juce::Component> (*rig.selector))
        EXPECT_NE (dynamic_cast<KVDialogLF*> (&child->getLookAndFeel()), nullptr) << child->getName();
    EXPECT_EQ (rig.boxLabelled ("Sample rate:")->findColour (juce::ComboBox::backgroundColourId), juce::Colour (0xff1f201f));
}
