/*
 * Drags patches and slots onto the program-change list of a complete browse page and checks what
 * ends up in the patch manager's slot trees. A drop on free slots is written at once. A drop that
 * would overwrite an assigned slot opens an alert first, and the answer decides whether the slots
 * change, unless an earlier answer has switched the question off. A slot holds a patch name and a
 * path, with the name "Empty" marking a free one. Helpers scroll the needed row into view before
 * the mouse uses it.
 */
#include "browser/library/PatchListboxRowComponent.h"
#include "browser/library/ProgramChangeListRowComponent.h"
#include "patches/KVJuce_UPB_StateTrees.h"
#include "processor/PropertiesFileStore.h"
#include "tests/browser/library/BrowsePageStage.h"

#include <gtest/gtest.h>

using namespace BrowserTesting;

namespace
{
namespace states = KVJuce_UPB_StateTrees;
const auto command = juce::ModifierKeys::commandModifier;

class ProgramChangeSlots : public BrowsePageStage, public ::testing::Test
{
protected:
    ProgramChangeSlots()
    {
        build();
        page->setProgramChangeView (true);
        Pump::forMilliseconds (20);
    }

    KVJuce_UPB_ProgramChangeList& slotList() { return page->getProgramChangeList(); }
    // A ValueTree is a handle to shared data, so a property set on the returned value changes the
    // manager's own slot.
    juce::ValueTree slot (int row) { return manager->progChangeSlots.getChild (row); }
    juce::String slotPatch (int row) { return slot (row)[states::AssignedPatch].toString(); }
    juce::String slotPath (int row) { return slot (row)[states::SlotPath].toString(); }
    juce::String pathOf (const juce::String& name) { return node (name)["path"].toString(); }

    // Prepares an assigned slot without a drag, so that no question comes up. Name and path are
    // set together, as a drop does.
    void assignDirectly (int row, const juce::String& name)
    {
        slot (row).setProperty (states::AssignedPatch, name, nullptr);
        slot (row).setProperty (states::SlotPath, pathOf (name), nullptr);
    }

    ProgramChangeListRowComponent& slotRow (int row)
    {
        // A row component exists only while its row is in view, so the list is scrolled and the
        // message loop pumped before the component is fetched.
        slotList().scrollToEnsureRowIsOnscreen (row);
        Pump::forMilliseconds (10);
        auto* component = dynamic_cast<ProgramChangeListRowComponent*> (slotList().getComponentForRowNumber (row));
        EXPECT_NE (component, nullptr) << row;
        return *component;
    }

    PatchListboxRowComponent& patchRow (const juce::String& name)
    {
        // Looks the row up by name at each call, because sorting, filtering and searching move the
        // patches to other rows.
        const int row = patches().findRow (name);
        EXPECT_GE (row, 0) << name;
        patches().scrollToEnsureRowIsOnscreen (row);
        Pump::forMilliseconds (10);
        auto* component = dynamic_cast<PatchListboxRowComponent*> (patches().getComponentForRowNumber (row));
        EXPECT_NE (component, nullptr) << name;
        return *component;
    }

    void dragOnto (juce::Component& from, int targetSlot)
    {
        // Fetching the target may scroll the slot list, so it comes before the drop position is
        // worked out relative to the dragged component.
        auto& target = slotRow (targetSlot);
        const auto centre = target.getLocalBounds().getCentre().toFloat();
        mouse.drag (from, { 30.0f, 10.0f }, from.getLocalPoint (&target, centre));
        // The drop has to be finished before its result is read; the extra pump leaves time for an
        // alert to open.
        Pump::until ([this] { return ! window.isDragAndDropActive(); });
        Pump::forMilliseconds (30);
    }

    void dragPatch (const juce::String& name, int targetSlot) { dragOnto (patchRow (name), targetSlot); }

    // A command press toggles the mark, so calling this twice for one patch would take the mark
    // away again.
    void mark (const juce::String& name)
    {
        keys.change (command);
        mouse.click (patchRow (name), { 30.0f, 10.0f });
        keys.change ({});
        Pump::forMilliseconds (10);
    }

    size_t openAlerts() const { return alertHost.manager.alerts.size(); }
};
} // namespace

TEST_F(ProgramChangeSlots, OnePatchFillsAFreeSlotAtOnceAndAnAssignedOneOnlyAfterTheQuestion)
{
    // Slot 3 is free, so name and path are written without a question.
    dragPatch ("Warm Pad", 3);
    EXPECT_EQ (openAlerts(), 0u);
    EXPECT_EQ (slotPatch (3), "Warm Pad");
    EXPECT_EQ (slotPath (3), pathOf ("Warm Pad"));

    dragPatch ("Gap", 3);
    ASSERT_EQ (openAlerts(), 1u);
    EXPECT_EQ (lastAlert()->title, "WARNING");
    EXPECT_EQ (lastAlert()->message, "The current drag operation will overwrite pre-existing slots. Do you want to continue?\n"
                                     "Press OK & Hide to to not show this message again.");
    EXPECT_EQ (lastAlert()->button1.getButtonText(), "OK");
    EXPECT_EQ (lastAlert()->button2.getButtonText(), "OK & Hide");
    EXPECT_EQ (lastAlert()->button3.getButtonText(), "Cancel");
    // While the alert is open the slot still holds the earlier patch.
    EXPECT_EQ (slotPatch (3), "Warm Pad");
    // Answers count from 0 in button order: 0 is "OK", 1 is "OK & Hide" and 2 is "Cancel".
    answer (2);
    EXPECT_EQ (slotPatch (3), "Warm Pad");

    dragPatch ("Gap", 3);
    // This answer does two things: it assigns the patch and sets the stored question state to
    // false.
    answer (1);
    EXPECT_EQ (slotPatch (3), "Gap");
    EXPECT_EQ (slotPath (3), pathOf ("Gap"));
    EXPECT_FALSE (static_cast<bool> (manager->progChangeOverwriteState[states::State]));

    // Never asked again, also by a patch manager that reads the stored state.
    dragPatch ("Duo Lead", 3);
    EXPECT_EQ (openAlerts(), 0u);
    EXPECT_EQ (slotPatch (3), "Duo Lead");
    const auto propertiesFile = scratch.file ("props.kelvane");
    ASSERT_TRUE (PropertiesFileStore (propertiesFile).write ({ {}, manager->patchDirectories, { manager->progChangeOverwriteState }, {} }));
    // A second manager on the same properties file plays the part of a restart and has to read the
    // question state back as false.
    Morvex_PatchManager restarted (processor.getValueTreeState(), manager->patchDirectories, libraryFile,
                                   Morvex_PatchManager::Locations { { factoryFolder, userFolder }, propertiesFile });
    EXPECT_FALSE (static_cast<bool> (restarted.progChangeOverwriteState[states::State]));
}

TEST_F(ProgramChangeSlots, MarkedPatchesFillSlotsByNameUpToTheLastSlotAndLoseTheirMarks)
{
    for (auto* name : { "Warm Pad", "Gap", "Duo Lead", "Low bass" })
        mark (name);
    dragPatch ("Gap", 126);
    EXPECT_EQ (openAlerts(), 0u);
    // The four marked patches are taken by name: Duo Lead, Gap, Low bass, Warm Pad. From slot 126
    // there is room for two, so the last two are left out, and the target slot gets "Duo Lead"
    // although "Gap" was the row dragged.
    EXPECT_EQ (slotPatch (126), "Duo Lead");
    EXPECT_EQ (slotPath (126), pathOf ("Duo Lead"));
    EXPECT_EQ (slotPatch (127), "Gap");
    EXPECT_EQ (slotPath (127), pathOf ("Gap"));
    EXPECT_EQ (slotPatch (125), "Empty");
    EXPECT_EQ (patches().countMarkedRows(), 0);
}

TEST_F(ProgramChangeSlots, MarkedPatchesOverAnAssignedSlotChangeNothingUntilTheAnswer)
{
    assignDirectly (127, "Init");
    for (auto* name : { "PADDED", "Gap", "Duo Lead" })
        mark (name);
    dragPatch ("Gap", 125);
    // The target slot 125 is free, but three patches reach up to 127, which is assigned. One
    // assigned slot anywhere in that range is enough for the question.
    ASSERT_EQ (openAlerts(), 1u);
    EXPECT_EQ (lastAlert()->message, "The current drag operation will overwrite pre-existing slots. Do you want to continue?\n"
                                     "Press Overwrite and Hide to to not show this message again.");
    EXPECT_EQ (lastAlert()->button1.getButtonText(), "Overwrite");
    EXPECT_EQ (lastAlert()->button2.getButtonText(), "Overwrite and Hide");
    EXPECT_EQ (slotPatch (125), "Empty");
    EXPECT_EQ (slotPatch (127), "Init");
    // The marks stay until the answer and go once the slots have been filled.
    EXPECT_EQ (patches().countMarkedRows(), 3);

    answer (0);
    EXPECT_EQ (slotPatch (125), "Duo Lead");
    EXPECT_EQ (slotPatch (126), "Gap");
    EXPECT_EQ (slotPatch (127), "PADDED");
    EXPECT_EQ (patches().countMarkedRows(), 0);
    // The plain "Overwrite" answer leaves the question switched on for the next drop.
    EXPECT_TRUE (static_cast<bool> (manager->progChangeOverwriteState[states::State]));
}

TEST_F(ProgramChangeSlots, ASlotMovesOntoAFreeSlotAndNotOntoItselfAndAFreeSlotDoesNotDrag)
{
    assignDirectly (4, "Gap");
    dragOnto (slotRow (4), 8);
    EXPECT_EQ (slotPatch (8), "Gap");
    EXPECT_EQ (slotPath (8), pathOf ("Gap"));
    // A move empties its source slot, both name and path. The slot keeps its type, which belongs
    // to the position and not to the patch.
    EXPECT_EQ (slotPatch (4), "Empty");
    EXPECT_EQ (slotPath (4), "");
    EXPECT_EQ (slot (4).getType(), states::slotType (4));

    dragOnto (slotRow (8), 8);
    // A slot dropped on itself must not be treated as a move, or emptying the source would wipe
    // the patch just written.
    EXPECT_EQ (slotPatch (8), "Gap");
    EXPECT_EQ (openAlerts(), 0u);

    // A free slot starts no drag, so nothing reaches the target.
    auto& freeRow = slotRow (2);
    // Press, drag and release are separate calls here so that the drag state can be checked while
    // the button is still down.
    mouse.press (freeRow, { 30.0f, 10.0f });
    mouse.dragTo (freeRow, { 30.0f, 60.0f });
    EXPECT_FALSE (window.isDragAndDropActive());
    mouse.release (freeRow, { 30.0f, 60.0f });

    // Onto an assigned slot: the move text, then the move on the first button.
    assignDirectly (10, "PADDED");
    dragOnto (slotRow (8), 10);
    ASSERT_EQ (openAlerts(), 1u);
    // Moving a slot has its own wording, different from the one for patches dropped from the list.
    EXPECT_TRUE (lastAlert()->message.endsWith ("Press Overwrite and Hide to to not show this message again when this plugin is reopened."));
    answer (0);
    EXPECT_EQ (slotPatch (10), "Gap");
    EXPECT_EQ (slotPatch (8), "Empty");
}

TEST_F(ProgramChangeSlots, ClearFromARowMenuEmptiesThatSlotOnly)
{
    assignDirectly (1, "Gap");
    assignDirectly (2, "PADDED");
    auto& row = slotRow (1);
    mouse.click (row, { 30.0f, 10.0f }, juce::ModifierKeys::rightButtonModifier);
    // The row stays highlighted while its menu is open and loses the highlight after the choice.
    EXPECT_TRUE (row.isHighlighted());
    chooseMenuItem (0);
    EXPECT_EQ (slotPatch (1), "Empty");
    EXPECT_EQ (slotPath (1), "");
    EXPECT_EQ (slotPatch (2), "PADDED");
    Pump::forMilliseconds (20);
    EXPECT_FALSE (slotRow (1).isHighlighted());
}

// The patch rows are reused as the list refills: the answer uses the patch that was
// dropped, not what the source row shows by then, and nothing once the row has gone.
TEST_F(ProgramChangeSlots, TheAnswerAssignsThePatchDroppedEvenAfterTheListChanged)
{
    assignDirectly (0, "Init");
    // A SafePointer turns null when the component is deleted, so the test can tell a reused row
    // from one that has gone.
    juce::Component::SafePointer<PatchListboxRowComponent> source (&patchRow ("Low bass"));
    ASSERT_EQ (source->rowIndex, 0);
    dragOnto (*source, 0);
    ASSERT_EQ (openAlerts(), 1u);

    // The alert keeps the user out, but the lists can still refill, as after a rescan.
    collections().setToValue (collections().findRow ("Pads"), true, false);
    Pump::forMilliseconds (20);
    ASSERT_NE (source, nullptr);
    // The same component now shows another patch. An answer that read the row at this point would
    // assign "PADDED" instead of "Low bass".
    ASSERT_EQ (source->rowNode.getType().toString(), "PADDED");
    answer (0);
    EXPECT_EQ (slotPatch (0), "Low bass");
    EXPECT_EQ (slotPath (0), pathOf ("Low bass"));

    // A search that leaves no row takes the source component away.
    dragPatch ("Warm Pad", 0);
    ASSERT_EQ (openAlerts(), 1u);
    page->getPatchHeader().searchField.setText ("nothing matches", true);
    Pump::forMilliseconds (20);
    ASSERT_EQ (patches().getNumRows(), 0);
    // The row that started the drag no longer exists, so even the confirming answer leaves the
    // slot as it was.
    answer (0);
    EXPECT_EQ (slotPatch (0), "Low bass");
}

TEST_F(ProgramChangeSlots, RowsAlternateTheirGroundAndShowFreeSlotsDimmed)
{
    assignDirectly (1, "Gap");
    // The pixel positions below are row number times row height, which holds only with the list
    // scrolled to its top.
    slotList().scrollToEnsureRowIsOnscreen (0);
    slotList().selectRow (2);
    Pump::forMilliseconds (20);
    const auto image = slotList().createComponentSnapshot (slotList().getLocalBounds());
    const int rowHeight = slotList().getRowHeight();
    // Samples the middle of the row two pixels below its top edge, to read the ground colour and
    // not the text.
    const auto groundOf = [&] (int row) { return image.getPixelAt (slotList().getWidth() / 2, row * rowHeight + 2); };
    EXPECT_EQ (groundOf (0), juce::Colour (0xff383838));
    EXPECT_EQ (groundOf (1), juce::Colour (0xff2b2b2b));
    // Row 2 is the selected one: the ground of an even row, brightened.
    EXPECT_EQ (groundOf (2), juce::Colour (0xff383838).brighter (0.75f));
    EXPECT_EQ (groundOf (3), juce::Colour (0xff2b2b2b));

    // The brightest text pixel of the left-hand text: "Empty" at 5/7 of a patch name's.
    const auto brightestLeftText = [&] (int row) {
        float brightest = 0.0f;
        for (int y = row * rowHeight; y < (row + 1) * rowHeight; ++y)
            for (int x = 0; x < slotList().getWidth() / 3; ++x)
                brightest = juce::jmax (brightest, image.getPixelAt (x, y).getBrightness());
        return brightest;
    };
    // Rows 1 and 3 are both odd and share one ground, so the ratio compares the text alone. 5/7 is
    // about 0.714, and the tolerance accepts roughly 0.684 to 0.744.
    EXPECT_NEAR (brightestLeftText (3) / brightestLeftText (1), 5.0f / 7.0f, 0.03f);
    EXPECT_EQ (slotList().getNumRows(), 128);
}
