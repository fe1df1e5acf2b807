/*
 * Tests the mapping amounts that a macro parameter keeps in its value tree, one "Mapping" child
 * per mapped parameter ID. An amount is an offset in the mapped parameter's 0..1 scale; it is
 * limited against that parameter's current value and snapped to whole steps before it is stored.
 * Changes to the tree make the macro announce its own value again, which listeners can observe,
 * and removal goes through the undo manager.
 */
#include "MacroTestRig.h"

#include <gtest/gtest.h>

namespace
{
using MacroTestRig::Tree;

// All three fields are in 0..1 units, and an amount may be negative. The stored amount lies
// between -hostValue and 1 - hostValue: a host value of 0.2 leaves room for 0.8, so a request of
// 1.5 is stored as 0.8.
struct AmountCase
{
    float hostValue;
    float requested;
    float stored;
};

class MacroAmountLimits : public ::testing::TestWithParam<AmountCase>
{
};

TEST_P (MacroAmountLimits, KeepTheMappedParameterInsideItsRangeAtFullMacro)
{
    const auto c = GetParam();
    Tree tree;
    // Set before mapping, because the amount is limited against the value the parameter has at
    // that moment.
    tree.set ("Level", c.hostValue);
    tree.map ("Level", c.requested);
    EXPECT_NEAR (tree.macro().getMappingAmount ("Level"), c.stored, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P (Cases, MacroAmountLimits,
                          ::testing::Values (AmountCase{ 0.5f, 0.8f, 0.5f }, AmountCase{ 0.5f, -0.8f, -0.5f },
                                             AmountCase{ 1.0f, 0.5f, 0.0f }, AmountCase{ 1.0f, -1.0f, -1.0f },
                                             AmountCase{ 0.0f, -0.3f, 0.0f }, AmountCase{ 0.2f, 1.5f, 0.8f },
                                             AmountCase{ 0.3f, 0.25f, 0.25f }));

TEST (MacroAmount, SnapsToWholeStepsOfAnIntervalOneParameter)
{
    Tree tree;
    // The mapping has to exist first, since setting an amount for an unmapped ID stores nothing.
    tree.map ("Steps", 0.0f);
    // One step is 0.25 here: 0.6 is 2.4 steps and becomes 0.5, 0.9 is 3.6 steps and becomes 1.
    // Steps stands at 0, so -0.3 is limited to 0.
    for (auto [requested, stored] : { std::pair{ 0.3f, 0.25f }, { 0.6f, 0.5f }, { 0.9f, 1.0f }, { -0.3f, 0.0f } })
    {
        tree.macro().setMappingAmount ("Steps", requested);
        EXPECT_FLOAT_EQ (tree.macro().getMappingAmount ("Steps"), stored) << requested;
    }
    // Snapping alone applies no limit, so the negative step survives here.
    EXPECT_FLOAT_EQ (tree.macro().snapToDiscreteAmount ("Steps", -0.3f), -0.25f);
}

TEST (MacroAmount, IsStoredAsADouble)
{
    Tree tree;
    tree.map ("Level", 0.25f);
    EXPECT_TRUE (tree.macro().getMapping ("Level").getProperty ("amount").isDouble());
}

TEST (MacroAmount, UnmappedOrUnmappableIDsStoreNothing)
{
    Tree tree;
    tree.macro().incrementMappingAmount ("Level", 0.4f);
    EXPECT_EQ (tree.macro().getMappingAmount ("Level"), 0.0f);
    EXPECT_FALSE (tree.macro().getMapping ("Level").isValid());

    tree.map ("Choice", 0.5f); // an int parameter cannot be mapped
    EXPECT_EQ (tree.macro().getMappingAmount ("Choice"), 0.0f);
    // Without steps to snap to, or without a known parameter, the amount comes back as given.
    EXPECT_FLOAT_EQ (tree.macro().snapToDiscreteAmount ("Choice", 0.3f), 0.3f);
    EXPECT_FLOAT_EQ (tree.macro().snapToDiscreteAmount ("NoSuchID", 0.3f), 0.3f);
}

TEST (MacroAmount, IncrementAddsAndStaysLimited)
{
    Tree tree;
    tree.set ("Level", 0.5f);
    tree.map ("Level", 0.2f);
    tree.macro().incrementMappingAmount ("Level", 0.1f);
    EXPECT_NEAR (tree.macro().getMappingAmount ("Level"), 0.3f, 1e-6f);
    // 0.3 + 5 is limited to 1 - 0.5 = 0.5.
    tree.macro().incrementMappingAmount ("Level", 5.0f);
    EXPECT_NEAR (tree.macro().getMappingAmount ("Level"), 0.5f, 1e-6f);
}

struct AnnouncementCounter : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float value) override { values.push_back (value); }
    void parameterGestureChanged (int, bool) override {}
    std::vector<float> values;
};

TEST (MacroMappingTree, AnnouncesTheMacroValueAgainOnAmountChangesOnly)
{
    Tree tree;
    tree.set ("macro1", 0.7f);
    AnnouncementCounter counter;
    // Added after the macro value was set, so that change is not counted.
    tree.macro().addListener (&counter);

    juce::ValueTree mapping ("Mapping");
    mapping.setProperty ("id", "Level", nullptr);
    mapping.setProperty ("amount", 0, nullptr);
    tree.macro().getMappingTree().appendChild (mapping, nullptr);
    // An appended mapping with amount 0 moves nothing, so no announcement is needed.
    EXPECT_TRUE (counter.values.empty());

    tree.macro().setMappingAmount ("Level", 0.2f);
    ASSERT_EQ (counter.values.size(), 1u);
    EXPECT_FLOAT_EQ (counter.values[0], 0.7f);

    juce::ValueTree positive ("Mapping");
    positive.setProperty ("id", "Shared", nullptr);
    positive.setProperty ("amount", 0.1, nullptr);
    tree.macro().getMappingTree().appendChild (positive, nullptr);
    // This mapping arrives with a non-zero amount, so appending it must announce at once.
    EXPECT_EQ (counter.values.size(), 2u);
    tree.macro().removeListener (&counter);
}

TEST (MacroMappingTree, RemovalZeroesFirstAndUndoesInOneStep)
{
    Tree tree;
    tree.map ("Level", 0.4f);
    // Starts a new undo step, so that the undo below reverts the removal and not the mapping made
    // before it.
    tree.undo.beginNewTransaction();

    struct Recorder : juce::ValueTree::Listener
    {
        void valueTreePropertyChanged (juce::ValueTree& t, const juce::Identifier&) override
        {
            events.push_back ("amount " + juce::String ((float)t["amount"]));
        }
        void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override { events.push_back ("removed"); }
        std::vector<juce::String> events;
    } recorder;
    // Listeners belong to the ValueTree object they were added to, so this relies on
    // getMappingTree returning the macro's own tree by reference.
    tree.macro().getMappingTree().addListener (&recorder);

    tree.macro().removeMapping ("Level");
    // The amount has to reach 0 while the mapping still exists, so listeners can clear its offset
    // before the ID is gone.
    EXPECT_EQ (recorder.events, (std::vector<juce::String>{ "amount 0", "removed" }));
    EXPECT_FALSE (tree.macro().getMapping ("Level").isValid());

    tree.undo.undo();
    EXPECT_NEAR (tree.macro().getMappingAmount ("Level"), 0.4f, 1e-6f);
    tree.macro().getMappingTree().removeListener (&recorder);
}

TEST (MacroMappingTree, IsNamedAfterTheMacroAndIsAMetaParameter)
{
    Tree tree;
    EXPECT_EQ (tree.macro().getMappingTree().getType().toString(), "macro1");
    EXPECT_EQ (tree.macro().getMappingTree()["name"].toString(), "Macro 1");
    // Tells the host that moving this parameter can affect others.
    EXPECT_TRUE (tree.macro().isMetaParameter());
}
} // namespace
