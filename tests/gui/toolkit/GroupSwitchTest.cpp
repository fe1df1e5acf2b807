/*
 * Checks that a group switch reports its index to an owner and leaves the lighting to that owner.
 * The Group helper plays the owner: a click reaches its callback, which records the index and
 * lights the matching switch. A lone wrapper then shows the same without any owner to light it.
 */
#include "gui/toolkit/KV_GroupSwitchWrapper.h"
#include "gui/toolkit/SwitchLookAndFeels.h"
#include "tests/gui/harness/DesktopWindow.h"
#include "tests/gui/harness/HeldKeys.h"
#include "tests/gui/harness/Mouse.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
// Three switches standing for one value, lit by the owner as the group's own users do.
struct Group
{
    Group()
    {
        for (int i = 0; i < 3; ++i)
        {
            switches[i].setIndex(i);
            switches[i].button.setName("Mode");
            switches[i].button.setLookAndFeel(&look);
            // The index comes back as an argument, so one handler serves all three switches.
            switches[i].setClickCallback([this](int index) { clicked.push_back(index); light(index); });
            window.place(switches[i].button, { 10 + 60 * i, 10, 50, 30 });
        }
        light(0);
    }
    // Detaches the look while both sides exist; the members are destroyed only after this body has
    // run.
    ~Group()
    {
        for (auto& s : switches)
            s.button.setLookAndFeel(nullptr);
    }

    void light(int index)
    {
        // Lighting sends no notification, so it cannot come back as another click and re-enter the
        // callback.
        for (auto& s : switches)
            s.button.setToggleState(s.getIndex() == index, juce::dontSendNotification);
    }
    std::array<bool, 3> lit() const
    {
        return { switches[0].button.getToggleState(), switches[1].button.getToggleState(),
                 switches[2].button.getToggleState() };
    }

    SquareToggleButtonLookAndFeel look;
    std::array<KV_GroupSwitchWrapper, 3> switches;
    std::vector<int> clicked;
    DesktopWindow window;
    HeldKeys keys;
    Mouse mouse { keys };
};

TEST(GroupSwitch, ClickHandsTheIndexToTheOwnerAndNeverTogglesItself)
{
    Group group;
    // The point is the centre of a 50 by 30 button.
    group.mouse.click(group.switches[2].button, { 25, 15 });
    EXPECT_EQ(group.clicked, std::vector<int> { 2 });
    EXPECT_EQ(group.lit(), (std::array<bool, 3> { false, false, true }));

    group.mouse.click(group.switches[2].button, { 25, 15 });
    EXPECT_EQ(group.clicked, (std::vector<int> { 2, 2 }));
    EXPECT_EQ(group.lit(), (std::array<bool, 3> { false, false, true })) << "a click on the lit one keeps it lit";

    // An empty callback has to be tolerated: the click does nothing, and the third switch stays
    // lit from before.
    group.switches[1].setClickCallback({});
    group.mouse.click(group.switches[1].button, { 25, 15 });
    EXPECT_EQ(group.lit(), (std::array<bool, 3> { false, false, true })) << "no callback, no light";
}

TEST(GroupSwitch, IndexAndNameAreTheOwners)
{
    KV_GroupSwitchWrapper wrapper;
    EXPECT_EQ(wrapper.getIndex(), 0);
    wrapper.setIndex(7);
    wrapper.button.setName("VCFFreq");
    int received = -1;
    wrapper.setClickCallback([&](int index) { received = index; });
    wrapper.button.triggerClick();
    // triggerClick() only posts a message, so the loop has to run briefly before the callback can
    // have been called.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    EXPECT_EQ(received, 7);
    EXPECT_FALSE(wrapper.button.getToggleState());
    EXPECT_EQ(wrapper.button.getName(), "VCFFreq");
}
} // namespace
