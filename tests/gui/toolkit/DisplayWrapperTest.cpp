/*
 * Follows one display wrapper through its life on a panel: unbound, bound to the bend range
 * parameter, moved by the parameter, dragged by the mouse, undone and destroyed. Values cross
 * between parameter and display with a delay, so the checks pump messages until the expected value
 * shows.
 */
#include "gui/toolkit/KV_DisplayWrapper.h"
#include "tests/gui/harness/GuiBaseRig.h"
#include "tests/gui/harness/Pump.h"
#include "tests/gui/harness/UndoSteps.h"

#include <gtest/gtest.h>

namespace
{
class DisplayWrapperTest : public ::testing::Test, protected GuiBaseRig
{
protected:
    ModdedPanel panel { fixture.tree(), editor, xmodPanel };

    void SetUp() override { window.place(panel, { 0, 0, 400, 300 }); }
};

TEST_F(DisplayWrapperTest, StartsUnboundAndOnceBoundFollowsAndEditsItsParameterInOneUndoStep)
{
    // Held by pointer so that the wrapper can be destroyed while the panel and the parameter live
    // on.
    auto bend = std::make_unique<KV_DisplayWrapper>();
    EXPECT_EQ(bend->attachment, nullptr);

    panel.initialiseDisplay(&bend->display, bend->attachment, ParameterIDs::BendRange);
    bend->display.setBounds(20, 20, 77, 61);
    ASSERT_NE(bend->attachment, nullptr);
    EXPECT_TRUE(bend->display.isVisible());
    EXPECT_EQ(bend->display.getParentComponent(), &panel);

    fixture.setPlain(ParameterIDs::BendRange, 3.0f);
    EXPECT_TRUE(Pump::until([&] { return bend->display.getValue() == 3.0; }));

    // The change to 3 is flushed into the state first and the history cleared after, which leaves
    // the drag as the one thing to undo.
    EXPECT_TRUE(UndoSteps::stateFlushed(fixture.tree(), ParameterIDs::BendRange));
    fixture.undo().clearUndoHistory();
    // Twenty pixels up at ten a unit adds 2, so 3 becomes 5, and a single undo must lead back to
    // 3.
    mouse.drag(bend->display, { 38, 40 }, { 38, 20 });
    EXPECT_TRUE(Pump::until([&] { return fixture.plain(ParameterIDs::BendRange) == 5.0f; }));
    EXPECT_TRUE(UndoSteps::stateFlushed(fixture.tree(), ParameterIDs::BendRange));
    fixture.undo().undo();
    EXPECT_TRUE(Pump::until([&] { return fixture.plain(ParameterIDs::BendRange) == 3.0f; }));

    bend.reset();
    fixture.setPlain(ParameterIDs::BendRange, 7.0f); // reaches no display once the wrapper has gone
    Pump::forMilliseconds(50);
    EXPECT_EQ(fixture.plain(ParameterIDs::BendRange), 7.0f);
}
} // namespace
