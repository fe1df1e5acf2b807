/*
 * Checks that the envelope panel's two amount sliders edit whichever amount parameter their
 * destination parameter selects. A destination's plain value is an index into a static table, and
 * the slider takes the ID found there as its component name, so most tests write a destination and
 * then read the name to see what is bound. Checks right after a plain write expect the rebind to
 * be done already; those after a patch load or a write from another thread pump the message loop
 * first.
 */
#include "engine/parameters/KV_MacroProcessorParameter.h"
#include "patches/Morvex_PatchManager.h"
#include "tests/gui/panels/SynthPanelRig.h"

#include <span>
#include <thread>

namespace
{
using Destinations = std::span<const Morvex_Env_Panel::Destination>;

class EnvPanelTest : public ::testing::Test
{
protected:
    Morvex_Env_Panel& panel() { return rig.main().getEnvelopePanel(); }

    // Every amount parameter of a table, plain.
    std::vector<float> amounts(Destinations table)
    {
        // The values keep the table's order, so two readings can be compared index by index.
        std::vector<float> values;
        for (const auto& d : table)
            values.push_back(rig.plain(d.amountID));
        return values;
    }

    juce::String menuItem(KVJuce_ChoiceDisplay& display, int id)
    {
        for (juce::PopupMenu::MenuItemIterator it(display.menu); it.next();)
            if (it.getItem().itemID == id)
                return it.getItem().text;
        // An unknown ID gives an empty string, so a comparison with a real label fails.
        return {};
    }

    juce::String shownText(KVJuce_ChoiceDisplay& display)
    {
        // Taking the snapshot runs the display's paint code, so the text is read after a fresh
        // paint.
        display.createComponentSnapshot(display.getLocalBounds());
        return display.text;
    }

    // Drags the slider's thumb up by 30 px; answers whether the drag reached the slider.
    void dragUp(KVJuce_Slider& slider)
    {
        const auto thumb = rig.thumbOf(slider);
        // Y grows downwards, so subtracting 30 moves up.
        rig.drag(thumb, thumb - juce::Point<float>(0.0f, 30.0f));
    }

    // The framework builds a new fixture for each test, so mappings and destinations set in one
    // never reach the next.
    SynthPanelRig rig;
};

TEST_F(EnvPanelTest, EveryDestinationBindsItsAmountWithAQuarterAtHalfTravel)
{
    struct Table
    {
        const char* destinationID;
        // A reference, so the checks see the panel's own wrapper as it is rebound.
        KV_ModdedComponentWrapper& amount;
        Destinations destinations;
    };
    for (const auto& t : { Table { "ATDestination", panel().touchAmount, Morvex_Env_Panel::touchDestinations },
                           Table { "VelocityDestination", panel().velocityAmount,
                                   Morvex_Env_Panel::velocityDestinations } })
        for (size_t i = 0; i < t.destinations.size(); ++i)
        {
            rig.setPlain(t.destinationID, static_cast<float>(i));
            const juce::String id = t.destinations[i].amountID;
            EXPECT_EQ(t.amount.slider.getName(), id);
            ASSERT_NE(t.amount.attachment, nullptr) << id;
            // The travel is skewed: 0.25 sits at the middle, where a linear 0 to 1 slider would
            // have 0.5.
            EXPECT_NEAR(t.amount.slider.valueToProportionOfLength(0.25), 0.5, 1e-6) << id;
            rig.setPlain(id, 0.5f);
            EXPECT_TRUE(Pump::until([&] { return t.amount.slider.getValue() == 0.5; })) << id << " follows";
        }
}

TEST_F(EnvPanelTest, TheTouchAmountFollowsTheChosenDestinationAndEditsOnlyItsParameter)
{
    auto& amount = panel().touchAmount.slider;
    auto& display = panel().touchDestination.display;
    // Menu IDs start at 1 and parameter values at 0, so item 6 is the destination written as 5
    // below.
    EXPECT_EQ(menuItem(display, 6), "LFO RATE");

    rig.setPlain("ATDestination", 5.0f);
    EXPECT_EQ(amount.getName(), "LFOATAmount");
    EXPECT_EQ(shownText(display), "LFOR");

    const auto before = amounts(Morvex_Env_Panel::touchDestinations);
    dragUp(amount);
    const auto after = amounts(Morvex_Env_Panel::touchDestinations);
    // Checks both ways: entry 5 must have changed, and an entry that is not 5 must not have.
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(after[i] != before[i], i == 5) << Morvex_Env_Panel::touchDestinations[i].amountID;

    rig.click(rig.inEditor(amount).getCentre() / rig.scale());
    EXPECT_EQ(rig.focused(), "LFOATAmount");

    rig.setPlain("ATDestination", 0.0f);
    EXPECT_EQ(amount.getName(), "VCFATAmount");
    EXPECT_EQ(shownText(display), "VCF");
}

TEST_F(EnvPanelTest, APatchLoadRebindsTheVelocityAmountWithoutAClick)
{
    juce::ValueTree data { "parameter_data" };
    // The stored value is a fraction of the range: 2/6 of 0 to 6 is index 2.
    data.appendChild({ "PARAM", { { "id", "VelocityDestination" }, { "value", 2.0 / 6.0 } } }, nullptr);
    rig.processor().getPatchManager()->restoreParameters(data);
    EXPECT_TRUE(Pump::until([&] { return panel().velocityAmount.slider.getName() == "VCAVelocity"; }));

    std::thread host([&] { rig.setPlain("VelocityDestination", 3.0f); }); // the host's thread
    // Joining first means the write is complete, so the pump waits only for the panel to react.
    host.join();
    EXPECT_TRUE(Pump::until([&] { return panel().velocityAmount.slider.getName() == "Macro1Velocity"; }));
}

TEST_F(EnvPanelTest, ADestinationOutsideTheTableBindsNothing)
{
    auto& wrapper = panel().touchAmount;
    // Index 12 lies past the table's end; the last test covers the other side with -1.
    panel().rebindAmount(wrapper, Morvex_Env_Panel::touchDestinations, 12.0f);
    EXPECT_EQ(wrapper.attachment, nullptr);
    EXPECT_EQ(wrapper.slider.getName(), "");
    EXPECT_EQ(wrapper.slider.getGlowAmount(), 0.0f);

    const auto before = amounts(Morvex_Env_Panel::touchDestinations);
    dragUp(wrapper.slider);
    EXPECT_EQ(amounts(Morvex_Env_Panel::touchDestinations), before) << "moving it writes nothing";

    rig.setPlain("ATDestination", 1.0f);
    EXPECT_EQ(wrapper.slider.getName(), "VCFModDepthATAmount") << "a later destination binds again";
}

TEST_F(EnvPanelTest, TheDestinationMenusTakeFiftyCanvasUnitsAsTheirItemHeight)
{
    rig.setScale(0.5f);
    // The cast drops any fraction, so a height from 25 to just under 26 passes, while full scale
    // must give exactly 50.
    EXPECT_EQ(static_cast<int>(panel().touchDestination.display.menuItemHeight), 25) << "the menu truncates";
    EXPECT_EQ(static_cast<int>(panel().velocityDestination.display.menuItemHeight), 25);
    rig.setScale(1.0f);
    EXPECT_EQ(panel().touchDestination.display.menuItemHeight, 50.0f);
}

// The amount slider's macro state follows the parameter it edits now, not the one it was
// first bound to: its corona shows for the destination's mapping and only for that.
TEST_F(EnvPanelTest, TheAmountSlidersCoronaFollowsTheCurrentDestinationsMacroMapping)
{
    auto& slider = panel().touchAmount.slider;
    auto& coronas = rig.main().getMacroPanel().getMacroGUIState();
    const auto map = [&](const char* id) {
        auto* macro = dynamic_cast<KV_MacroProcessorParameter*>(&rig.parameter("macro2"));
        macro->getMappingTree().appendChild({ "Mapping", { { "id", id }, { "amount", 0.4 } } }, nullptr);
    };

    rig.setPlain("ATDestination", 5.0f);
    map("VCFATAmount");
    coronas.setProperty("coronasAreVisible", 2, nullptr);
    EXPECT_FALSE(slider.isCoronaShown()) << "VCFATAmount is not what the slider edits";

    map("LFOATAmount");
    // A value tree reports a property only when it changes, so writing 2 over 2 would tell the
    // listeners nothing; passing through 0 makes the second write count.
    coronas.setProperty("coronasAreVisible", 0, nullptr);
    coronas.setProperty("coronasAreVisible", 2, nullptr);
    EXPECT_TRUE(slider.isCoronaShown());
    // The arrays count from 0, so "macro2" is entry 1.
    EXPECT_TRUE(slider.isAssignedToMacro[1]);
    EXPECT_FLOAT_EQ(slider.macroAmounts[1], 0.4f);

    rig.setPlain("ATDestination", 0.0f);
    coronas.setProperty("coronasAreVisible", 0, nullptr);
    coronas.setProperty("coronasAreVisible", 2, nullptr);
    EXPECT_TRUE(slider.isCoronaShown()) << "back on VCFATAmount, mapped too";
    // The mapping itself stays in the macro's tree; unbinding has to clear the slider's copy of
    // it.
    panel().rebindAmount(panel().touchAmount, Morvex_Env_Panel::touchDestinations, -1.0f);
    EXPECT_FALSE(slider.isAssignedToMacro[1]) << "an unbound slider has no macro state";
}
} // namespace
