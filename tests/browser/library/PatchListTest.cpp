/*
 * Drives the patch list with simulated clicks, keys and drags, then checks the selected row, the
 * number of loads and the files on disk. Rows are copied from the library's nodes and sorted A to
 * Z, so the full list has fixed indices: Duo Lead 0, Gap 1, Init 2, Loose 3, Low bass 4, Odd Init
 * 5, PADDED 6, Warm Pad 7. A click or step in the list sets the manager's current patch, and a
 * selection made in the library comes back to the list. Updates arrive through the message loop,
 * so tests pump it before checking results.
 */
#include "browser/library/KVJuce_UPB_PatchList.h"
#include "browser/library/PatchListboxRowComponent.h"
#include "tests/browser/support/ListStage.h"

#include <gtest/gtest.h>

using namespace BrowserTesting;

namespace
{
// Keeps one entry per removal callback, so a node reported twice would appear twice. It is
// registered with the manager for exactly its own lifetime and must be destroyed before the
// manager, because the destructor still uses the reference.
class RemovalLog : public KVJuce_UPB_MDL_Manager::Listener
{
public:
    explicit RemovalLog (KVJuce_UPB_MDL_Manager& m) : manager (m) { manager.listeners.add (this); }
    ~RemovalLog() override { manager.listeners.remove (this); }
    void nodeRemoved (juce::ValueTree& node) override { removed.add (node["name"].toString()); }

    juce::StringArray removed;

private:
    KVJuce_UPB_MDL_Manager& manager;
};

// Takes what the patch rows drag to the program-change slots.
class DropTarget : public juce::Component, public juce::DragAndDropTarget
{
public:
    // Accepts every drag, so whether a drop arrives depends only on whether the row started one.
    bool isInterestedInDragSource (const SourceDetails&) override { return true; }
    void itemDropped (const SourceDetails& details) override
    {
        descriptions.add (details.description.toString());
        // The cast gives null when the source component is gone or is not a patch row. The raw
        // pointer does not follow the row's lifetime, so it is read soon after the drop, while the
        // list still shows that row.
        source = dynamic_cast<PatchListboxRowComponent*> (details.sourceComponent.get());
    }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }

    juce::StringArray descriptions;
    PatchListboxRowComponent* source = nullptr;
};

class PatchList : public ListStage, public ::testing::Test
{
protected:
    PatchList()
    {
        // The files must exist before a row is clicked, since a click loads from the row's path.
        writePatchFiles();
        place (list, 0);
        fill();
    }

    // The rows as the browse page makes them: every library node, then A to Z.
    void fill (const juce::StringArray& leaveOut = {})
    {
        // Old rows have to go first: setPatchData gives no second row to a name already listed,
        // and a name in leaveOut would otherwise keep the row from the previous fill.
        list.listTree.removeAllChildren (nullptr);
        list.triggerAsyncUpdate();
        // A node without a rank passes -1 as its alpha.
        for (const auto& node : library().libraryTree)
            if (! leaveOut.contains (node["name"].toString()))
                list.setPatchData (node["name"], node["path"], node["favourite"], node.getProperty ("alpha", -1));
        // Mode 1 sorts by name, which is what makes the row indices used by the tests predictable.
        list.sortPatchData (1);
        Pump::forMilliseconds (10);
    }

    int row (const juce::String& name) const { return list.findRow (name); }

    // JUCE keeps components only for rows on screen, so the index must be a visible row; for
    // others the lookup returns null.
    PatchListboxRowComponent& rowComponent (int index)
    {
        auto* component = dynamic_cast<PatchListboxRowComponent*> (list.getComponentForRowNumber (index));
        EXPECT_NE (component, nullptr) << index;
        return *component;
    }

    // Gives the word "none" for an empty selection, so one string comparison covers both cases.
    juce::String selectedRow() const { return list.getNumSelectedRows() == 0 ? "none" : list.rowText (list.getSelectedRow (0)); }

    KVJuce_UPB_PatchList list { "Patch_VT", guiProperties, "patchLBState", *manager, &library(), alertHost.manager };
    LoadCounter loads { *manager };
};

// In this mode a press marks rows for dragging to the program-change slots instead of selecting
// and loading them. The marks are the "multidrag" property on the children of listTree.
class ProgramChangeMode : public PatchList
{
protected:
    ProgramChangeMode()
    {
        list.programChangeMode = true;
        list.triggerAsyncUpdate();
        Pump::forMilliseconds (10);
    }

    // The modifiers are held only around the click and released before the loop is pumped, so they
    // cannot leak into the next press.
    void pressRow (int index, juce::ModifierKeys held = {})
    {
        keys.change (held);
        mouse.click (rowComponent (index), { 30.0f, 10.0f });
        keys.change ({});
        Pump::forMilliseconds (10);
    }

    // Names come out in list order, not in the order they were pressed: marking rows 2, 4 and 0
    // gives "Duo Lead, Init, Low bass". A row's name is the type of its tree node, hence
    // getType().
    juce::String marked() const
    {
        juce::StringArray names;
        for (const auto& child : list.listTree)
            if (static_cast<bool> (child["multidrag"]))
                names.add (child.getType().toString());
        return names.joinIntoString (", ");
    }
};
} // namespace

// Names identify rows, so the twin appended last adds nothing: the count stays at 8 and the row
// keeps the path of the node that came first.
TEST_F(PatchList, ASecondPatchOfTheSameNameGivesNoRowAndTheFirstPathStays)
{
    const auto firstPath = node ("Warm Pad")["path"].toString();
    auto twin = node ("Warm Pad").createCopy();
    twin.setProperty ("path", scratch.file ("Other/Warm Pad.xml").getFullPathName(), nullptr);
    library().libraryTree.appendChild (twin, nullptr);
    fill();

    EXPECT_EQ (list.getNumRows(), 8);
    EXPECT_EQ (list.listTree.getChildWithName ("Warm Pad")["path"].toString(), firstPath);
}

TEST_F(PatchList, AClickLoadsOnceAndTheSameRowClickedAgainLoadsAgain)
{
    click (list, row ("Gap"));
    EXPECT_EQ (loads.loads, 1);
    EXPECT_EQ (manager->currentPatchPath, node ("Gap")["path"].toString());
    EXPECT_EQ (selectedRow(), "Gap");
    // The selection is also stored in the GUI properties, as an array of row numbers under the key
    // given to the list's constructor.
    EXPECT_EQ ((*guiProperties)["patchLBState"], juce::var (juce::Array<juce::var> { row ("Gap") }));

    click (list, row ("Gap"));
    EXPECT_EQ (loads.loads, 2);

    int doubleClicks = 0;
    // A double click counts as one load, taking the total from 2 to 3, and calls the callback
    // once.
    list.doubleClickCallback = [&] { ++doubleClicks; };
    mouse.doubleClick (list, rowPoint (list, row ("Warm Pad")));
    Pump::forMilliseconds (10);
    EXPECT_EQ (loads.loads, 3);
    EXPECT_EQ (doubleClicks, 1);
    EXPECT_EQ (manager->currentPatchPath, node ("Warm Pad")["path"].toString());
}

// The single load belongs to selectPatch itself. When the list then moves its selection to follow,
// it must not load the patch a second time. currentNode is compared by identity: ValueTree
// equality means the same underlying node, not equal contents.
TEST_F(PatchList, APatchSelectedElsewhereSelectsItsRowAndLoadsNothingMore)
{
    library().selectPatch ("PADDED", true);
    Pump::forMilliseconds (10);
    EXPECT_EQ (loads.loads, 1);
    EXPECT_EQ (selectedRow(), "PADDED");
    EXPECT_EQ (list.currentNode, node ("PADDED"));
}

TEST_F(PatchList, AFilteredOutCurrentPatchLeavesNoRowSelectedAndTheListAtItsTop)
{
    // At a height of 100 the last row, Warm Pad, is out of view until the list scrolls to it. That
    // gives the test a scrolled position to see reset when the unlisted Gap is selected.
    list.setBounds (list.getX(), list.getY(), 200, 100);
    fill ({ "Gap" });
    library().selectPatch ("Warm Pad", true);
    Pump::forMilliseconds (10);
    ASSERT_EQ (selectedRow(), "Warm Pad");
    ASSERT_GT (list.getViewport()->getViewPositionY(), 0);

    library().selectPatch ("Gap", true);
    Pump::forMilliseconds (10);
    EXPECT_EQ (selectedRow(), "none");
    EXPECT_EQ (list.getViewport()->getViewPositionY(), 0);
    // One load for Warm Pad and one for Gap: a patch without a row is still loaded.
    EXPECT_EQ (loads.loads, 2);
}

TEST_F(PatchList, StepsStopAtTheEndsAndDoNothingWhenTheCurrentPatchIsNotListed)
{
    const struct
    {
        const char* current;
        bool next;
        const char* expected;
    } cases[] = { { "Duo Lead", true, "Gap" }, { "Gap", false, "Duo Lead" },  { "Warm Pad", true, "Warm Pad" },
                  { "Duo Lead", false, "Duo Lead" }, { "Loose", true, "Loose" } };
    // Loose has no row in this test, so a step from it has no starting point and must leave the
    // selection alone.
    fill ({ "Loose" });
    for (const auto& c : cases)
    {
        library().selectPatch (c.current, true);
        Pump::forMilliseconds (10);
        // Counted after selectPatch has settled, so the difference covers the step alone: 1 when
        // it moves, 0 at either end of the list or when the current patch has no row.
        const int before = loads.loads;
        c.next ? list.selectNext (false) : list.selectPrev (false);
        Pump::forMilliseconds (10);
        const bool moved = juce::String (c.expected) != c.current;
        EXPECT_EQ (loads.loads - before, moved ? 1 : 0) << c.current << (c.next ? " next" : " previous");
        EXPECT_EQ (library().selectedNode["name"].toString(), c.expected) << c.current;
    }
}

// The path is Init, Loose, Init, Gap. The click and the two steps up load a patch, the step down
// to Loose selects its row without loading, so the total is 3.
TEST_F(PatchList, ArrowKeysStepThroughThePatches)
{
    click (list, row ("Init"));
    list.grabKeyboardFocus();
    press (list, juce::KeyPress (juce::KeyPress::downKey));
    EXPECT_EQ (selectedRow(), "Loose");
    press (list, juce::KeyPress (juce::KeyPress::upKey));
    press (list, juce::KeyPress (juce::KeyPress::upKey));
    EXPECT_EQ (selectedRow(), "Gap");
    EXPECT_EQ (loads.loads, 3); // Loose has no file
}

// A plain press on a marked row keeps the whole group, so that a group can be picked up and
// dragged. A plain press on an unmarked row replaces the group, and a command press toggles one
// row. Row 4 is pressed while marked and changes nothing; row 5 is not marked and ends up as the
// only one.
TEST_F(ProgramChangeMode, PlainClicksMarkOneRowAndKeepAMarkedGroup)
{
    pressRow (2);
    EXPECT_EQ (marked(), "Init");
    pressRow (4, juce::ModifierKeys::commandModifier);
    pressRow (0, juce::ModifierKeys::commandModifier);
    EXPECT_EQ (marked(), "Duo Lead, Init, Low bass");
    pressRow (4);
    EXPECT_EQ (marked(), "Duo Lead, Init, Low bass");
    pressRow (0, juce::ModifierKeys::commandModifier);
    EXPECT_EQ (marked(), "Init, Low bass");
    pressRow (5);
    EXPECT_EQ (marked(), "Odd Init");
    EXPECT_EQ (loads.loads, 0);
    EXPECT_EQ (list.getNumSelectedRows(), 0);
}

// Returning false from keyPressed lets another component handle the key. The right key is still
// consumed, so only up and down are given away. The one load comes from selectPatch.
TEST_F(ProgramChangeMode, UpAndDownAreLeftToOthersAndLoadNothing)
{
    library().selectPatch ("Gap", true);
    Pump::forMilliseconds (10);
    EXPECT_FALSE (list.keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_FALSE (list.keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_TRUE (list.keyPressed (juce::KeyPress (juce::KeyPress::rightKey)));
    Pump::forMilliseconds (10);
    EXPECT_EQ (selectedRow(), "Gap");
    EXPECT_EQ (loads.loads, 1);
}

TEST_F(ProgramChangeMode, ShiftMarksFromTheAnchorOrFromTheFirstRow)
{
    // No row has been pressed yet, so the anchor is -1 and the range runs from row 0 to row 3.
    pressRow (3, juce::ModifierKeys::shiftModifier);
    EXPECT_EQ (marked(), "Duo Lead, Gap, Init, Loose");
    // The plain press drops the old marks and puts the anchor at 6. The shift press on 4 then
    // marks 4 to 6, so a range may also run upwards.
    pressRow (6);
    pressRow (4, juce::ModifierKeys::shiftModifier);
    EXPECT_EQ (marked(), "Low bass, Odd Init, PADDED");
    list.setAllMultiDragFalse();
    EXPECT_EQ (list.multidragAnchor, -1);
    EXPECT_EQ (marked(), "");
    EXPECT_EQ (loads.loads, 0);
}

// Traces the mark set through presses and drags: three marks drag as "ProgramChangeMulti", one
// mark as "ProgramChange", and an unmarked row starts no drag.
TEST_F(ProgramChangeMode, MarkedRowsDragAsOneOrManyAndAnUnmarkedRowDoesNotDrag)
{
    DropTarget target;
    window.place (target, { 600, 100, 200, 200 });
    const auto dragRow = [&] (int index, juce::ModifierKeys held = {}) {
        keys.change (held);
        auto& from = rowComponent (index);
        // The drop point is the target's centre, converted into the row's coordinates because the
        // mouse helper works relative to the component it starts from.
        mouse.drag (from, { 30.0f, 10.0f }, from.getLocalPoint (&target, juce::Point<float> (100.0f, 100.0f)));
        keys.change ({});
        // The drop is delivered through the message loop, so the descriptions are read only after
        // the drag has ended.
        Pump::until ([this] { return ! window.isDragAndDropActive(); });
        Pump::forMilliseconds (20);
    };

    // Rows named C, A and B in that order, all marked, dragged from C.
    list.listTree.removeAllChildren (nullptr);
    for (auto* name : { "C", "A", "B" })
        list.setPatchData (name, scratch.file (juce::String (name) + ".xml").getFullPathName(), 0, -1);
    list.triggerAsyncUpdate();
    Pump::forMilliseconds (10);
    for (int i : { 0, 1, 2 })
        pressRow (i, juce::ModifierKeys::commandModifier);
    EXPECT_EQ (rowComponent (0).getDragLabel(), "C + 2 more");
    dragRow (0);
    EXPECT_EQ (target.descriptions, juce::StringArray { "ProgramChangeMulti" });
    ASSERT_NE (target.source, nullptr);
    // The multi drag hands over its rows sorted by name, although the list shows C, A, B.
    EXPECT_EQ (rowTexts (target.source->patchList.getSortedMultiDragChildren()), "A, B, C");

    // Command-pressing A takes its mark away, so the drag that follows starts from an unmarked row.
    dragRow (1, juce::ModifierKeys::commandModifier);
    EXPECT_EQ (marked(), "C, B");
    EXPECT_EQ (target.descriptions.size(), 1);

    // Unmarks B, which leaves C as the only marked row.
    pressRow (2, juce::ModifierKeys::commandModifier);

    dragRow (0);
    ASSERT_EQ (target.descriptions.size(), 2);
    EXPECT_EQ (target.descriptions[1], "ProgramChange");
    EXPECT_EQ (target.source->rowNode.getType().toString(), "C");
    EXPECT_EQ (rowComponent (0).getDragLabel(), "C");
}

TEST_F(PatchList, DeletePatchTrashesTheFileAndRemovesTheNodeOnce)
{
    RemovalLog removals (library());
    // The path is taken now because the node no longer exists after the delete.
    const juce::File file (node ("Gap")["path"].toString());
    click (list, row ("Gap"));
    rightClick (list, row ("Gap"));
    chooseMenuItem (0);

    EXPECT_FALSE (file.exists());
    ASSERT_EQ (platform.trashed.size(), 1u);
    EXPECT_EQ (platform.trashed[0], file);
    EXPECT_FALSE (node ("Gap").isValid());
    EXPECT_EQ (removals.removed, juce::StringArray { "Gap" });
    EXPECT_EQ (lastAlert(), nullptr);
}

TEST_F(PatchList, DeletePatchChangesNothingWhenTheFileIsGoneOrTheTrashRefusesIt)
{
    RemovalLog removals (library());
    click (list, row ("Loose")); // no file
    rightClick (list, row ("Loose"));
    chooseMenuItem (0);
    EXPECT_TRUE (node ("Loose").isValid());
    EXPECT_TRUE (platform.trashed.empty());

    // A machine without a trash folder: the patch and its file both stay, and the user is told.
    platform.refuseTrash = true;
    const juce::File file (node ("Warm Pad")["path"].toString());
    click (list, row ("Warm Pad"));
    rightClick (list, row ("Warm Pad"));
    chooseMenuItem (0);
    // The scripted platform records the request even when it refuses it, so the size is 1 while
    // the file stays.
    EXPECT_EQ (platform.trashed.size(), 1u);
    EXPECT_TRUE (file.existsAsFile());
    EXPECT_TRUE (node ("Warm Pad").isValid());
    EXPECT_TRUE (removals.removed.isEmpty());
    // One alert in total, so the attempt on Loose, which has no file, raised none.
    ASSERT_EQ (alertHost.manager.alerts.size(), 1u);
    EXPECT_EQ (lastAlert()->title, "WARNING");
    EXPECT_TRUE (lastAlert()->message.contains (file.getFullPathName())) << lastAlert()->message;
}

TEST_F(PatchList, ShowPatchFileRevealsTheRowsPathAndNothingWhenItIsMissing)
{
    click (list, row ("Duo Lead"));
    rightClick (list, row ("Duo Lead"));
    chooseMenuItem (1);
    ASSERT_EQ (platform.revealed.size(), 1u);
    EXPECT_EQ (platform.revealed[0].getFullPathName(), node ("Duo Lead")["path"].toString());
    EXPECT_TRUE (alertHost.manager.alerts.empty());

    click (list, row ("Loose"));
    rightClick (list, row ("Loose"));
    chooseMenuItem (1);
    // Still 1: a path with no file behind it is not passed to the platform.
    EXPECT_EQ (platform.revealed.size(), 1u);

    // A desktop without a file manager: the user is told, not left waiting for a window.
    platform.noFileManager = true;
    click (list, row ("Duo Lead"));
    rightClick (list, row ("Duo Lead"));
    chooseMenuItem (1);
    ASSERT_EQ (alertHost.manager.alerts.size(), 1u);
    EXPECT_EQ (lastAlert()->title, "WARNING");
    EXPECT_TRUE (lastAlert()->message.contains ("file manager")) << lastAlert()->message;
    EXPECT_TRUE (lastAlert()->message.contains (node ("Duo Lead")["path"].toString())) << lastAlert()->message;
}

TEST_F(PatchList, TheHeartSetsABoolFavouriteThatSortsLikeAnIntAndLoadsNothing)
{
    auto& gap = rowComponent (row ("Gap"));
    EXPECT_FALSE (gap.heartButton.getToggleState());
    mouse.click (gap.heartButton, gap.heartButton.getLocalBounds().getCentre().toFloat());
    Pump::forMilliseconds (10);

    const auto favourite = list.listTree.getChildWithName ("Gap")["favourite"];
    // The click stores a bool, while fill copies whatever type the library's node holds. Sort mode
    // 3 has to rank both kinds together, which puts Gap and PADDED in front, by name between
    // themselves.
    EXPECT_TRUE (favourite.isBool());
    EXPECT_TRUE (static_cast<bool> (favourite));
    EXPECT_EQ (loads.loads, 0);
    EXPECT_EQ (selectedRow(), "none");

    list.sortPatchData (3);
    EXPECT_EQ (rowTexts (list.listTree).upToFirstOccurrenceOf (", Duo", false, false), "Gap, PADDED");
    EXPECT_TRUE (rowComponent (row ("PADDED")).heartButton.getToggleState());
}

// The badge has to follow the row's "alpha" property exactly. It lies on top of the row, so a
// click on it must reach the row beneath and select Gap.
TEST_F(PatchList, TheAlphaBadgeShowsExactlyOnRowsWithARankAndTakesNoClicks)
{
    for (int i = 0; i < list.getNumRows(); ++i)
    {
        auto& component = rowComponent (i);
        EXPECT_EQ (component.alphaBadge.isVisible(), list.listTree.getChild (i).hasProperty ("alpha")) << list.rowText (i);
    }
    auto& badge = rowComponent (row ("Gap")).alphaBadge;
    ASSERT_TRUE (badge.isVisible());
    mouse.click (badge, badge.getLocalBounds().getCentre().toFloat());
    Pump::forMilliseconds (10);
    EXPECT_EQ (selectedRow(), "Gap"); // the click went through to the row
    EXPECT_FALSE (badge.isEnabled());
}
