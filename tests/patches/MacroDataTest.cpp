/*
 * Checks the tree that holds a patch's four macros: making it from the live mapping trees, sending
 * it through a patch file, and taking single macros back out. liveTrees supplies macros with none
 * to three mappings, and expectSameMappings compares name, order, parameter and amount. As a
 * juce::ValueTree is a handle to shared data, some tests edit the source afterwards or look at it
 * again, to prove that a real copy was made.
 */
#include "patches/MacroData.h"
#include "patches/PatchFile.h"
#include "patches/PatchIdentifiers.h"
#include "patches/PatchTree.h"
#include "tests/patches/ScratchFolder.h"

#include <gtest/gtest.h>

namespace ids = Constants::PatchIdentifiers;

namespace
{
struct StoredMapping
{
    juce::String id;
    float amount;
};

// Four live mapping trees with different names and mappings, as the macro parameters hold them.
std::array<juce::ValueTree, MacroData::numMacros> liveTrees()
{
    // Between them the amounts cover both signs, a value with no exact float form and a very small
    // one, and the third macro has no mapping, so the round trip must keep each of these.
    const std::array<std::vector<StoredMapping>, MacroData::numMacros> mappings { {
        { { "Cutoff", 0.75f }, { "Resonance", -0.125f } },
        { { "VCO1PulseWidth", 0.3f } },
        {},
        { { "DelayTimeSync", -1.0f }, { "ReverbMix", 1.0f }, { "VCO2Portamento", 1.0e-6f } },
    } };

    std::array<juce::ValueTree, MacroData::numMacros> trees;

    for (int i = 0; i < MacroData::numMacros; ++i)
    {
        trees[(size_t) i] = MacroData::createDefaultMacro (i);
        trees[(size_t) i].setProperty (ids::Name, "Live " + juce::String (i + 1), nullptr);

        for (auto& m : mappings[(size_t) i])
            MacroData::appendMapping (trees[(size_t) i], m.id, m.amount);
    }

    return trees;
}

void expectSameMappings (const juce::ValueTree& expected, const juce::ValueTree& actual)
{
    // A failed ASSERT only leaves this helper, not the calling test; it keeps the loop from
    // running over trees that do not match.
    ASSERT_EQ (expected.getType(), actual.getType());
    EXPECT_EQ (expected[ids::Name].toString(), actual[ids::Name].toString());
    ASSERT_EQ (expected.getNumChildren(), actual.getNumChildren());

    for (int i = 0; i < expected.getNumChildren(); ++i)
    {
        EXPECT_EQ (MacroData::getParameterID (expected.getChild (i)), MacroData::getParameterID (actual.getChild (i)));
        EXPECT_EQ (MacroData::getAmount (expected.getChild (i)), MacroData::getAmount (actual.getChild (i)));
    }
}
} // namespace

TEST (MacroData, WithoutAssignmentsFourNodesCarryOnlyTheirNames)
{
    std::array<juce::ValueTree, MacroData::numMacros> fresh;

    for (int i = 0; i < MacroData::numMacros; ++i)
        fresh[(size_t) i] = MacroData::createDefaultMacro (i);

    const auto data = MacroData::createMacroData (fresh);

    ASSERT_TRUE (data.hasType (ids::MacroData));
    ASSERT_EQ (data.getNumChildren(), 4);

    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (data.getChild (i).getType().toString(), "macro" + juce::String (i + 1));
        EXPECT_EQ (data.getChild (i).getNumProperties(), 1);
        EXPECT_EQ (data.getChild (i).getNumChildren(), 0);
    }
}

TEST (MacroData, AllFourMacrosRoundTripThroughAPatchFile)
{
    const auto live = liveTrees();
    auto patch = PatchTree::createPatchTemplate();
    // getChildWithName finds the first match, so a macro node left over from the template would be
    // read back in place of the new one.
    patch.removeChild (patch.getChildWithName (ids::MacroData), nullptr);
    patch.appendChild (MacroData::createMacroData (live), nullptr);

    ScratchFolder scratch;
    ASSERT_TRUE (PatchFile::write (patch, scratch.file ("m.xml")));
    const auto data = PatchFile::read (scratch.file ("m.xml")).getChildWithName (ids::MacroData);

    for (int i = 0; i < MacroData::numMacros; ++i)
    {
        const auto restored = MacroData::copyForRestore (data, MacroData::macroID (i), [] (auto&) { return true; });
        ASSERT_TRUE (restored.isValid());
        expectSameMappings (live[(size_t) i], restored);
    }
}

TEST (MacroData, CreatingTheDataCopiesSoLaterEditsDoNotLeakIn)
{
    auto live = liveTrees();
    const auto data = MacroData::createMacroData (live);
    // With only handles stored, data would follow these two edits and show Renamed with no
    // mappings.
    live[0].setProperty (ids::Name, "Renamed", nullptr);
    live[0].removeAllChildren (nullptr);

    EXPECT_EQ (data.getChild (0)[ids::Name].toString(), "Live 1");
    EXPECT_EQ (data.getChild (0).getNumChildren(), 2);
}

TEST (MacroData, RestoringAMacroTheDataDoesNotMentionGivesNothing)
{
    juce::ValueTree data (ids::MacroData);
    // Only macro2 is put in, so asking for macro1 must give an invalid tree, not some default.
    data.appendChild (liveTrees()[1], nullptr);
    const auto always = [] (auto&) { return true; };

    EXPECT_FALSE (MacroData::copyForRestore (data, "macro1", always).isValid());
    EXPECT_TRUE (MacroData::copyForRestore (data, "macro2", always).isValid());
    EXPECT_FALSE (MacroData::copyForRestore (juce::ValueTree(), "macro2", always).isValid());
}

TEST (MacroData, RestoringDropsMappingsOfUnknownParametersAndKeepsTheRestInOrder)
{
    const auto data = MacroData::createMacroData (liveTrees());
    const auto restored = MacroData::copyForRestore (data, "macro4", [] (const juce::String& id)
    {
        return id != "ReverbMix";
    });

    // macro4 has three mappings and the refused one is in the middle, so VCO2Portamento moves up
    // from index 2 to 1.
    ASSERT_EQ (restored.getNumChildren(), 2);
    EXPECT_EQ (MacroData::getParameterID (restored.getChild (0)), "DelayTimeSync");
    EXPECT_EQ (MacroData::getParameterID (restored.getChild (1)), "VCO2Portamento");
    EXPECT_EQ (restored[ids::Name].toString(), "Live 4");
    EXPECT_EQ (data.getChild (3).getNumChildren(), 3) << "the stored data is not changed";
}

TEST (MacroData, CopyingNamesMakesPropertiesEqualAndLeavesMappingsAlone)
{
    auto live = liveTrees()[0];
    live.setProperty ("stale", 1, nullptr);
    juce::ValueTree stored ("macroX", { { ids::Name, "Stored" } });
    juce::UndoManager undo;

    MacroData::copyNames (live, stored, &undo);

    EXPECT_EQ (live.getNumProperties(), 1);
    EXPECT_EQ (live[ids::Name].toString(), "Stored");
    EXPECT_EQ (live.getNumChildren(), 2);

    // Properties set with nullptr above are not in the undo history, so this one step takes back
    // just what copyNames did: the new name and the removal of stale.
    undo.undo();
    EXPECT_EQ (live[ids::Name].toString(), "Live 1");
    EXPECT_TRUE (live.hasProperty ("stale"));
}

TEST (MacroData, CopyingNamesFromNothingRemovesThem)
{
    auto live = liveTrees()[2];
    MacroData::copyNames (live, juce::ValueTree(), nullptr);

    // An invalid tree has no properties, and equal properties then means none at all; no void
    // value is left in their place.
    EXPECT_EQ (live.getNumProperties(), 0);
}
