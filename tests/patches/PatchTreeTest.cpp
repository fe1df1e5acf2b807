/*
 * Checks the empty patch template and the way user metadata is merged into it. The template has
 * fixed children and properties in a fixed order. The merge joins the numbered tag slots into
 * lists, skips empty texts and the path, and adds unknown properties at the end. It also changes
 * the user's tree, so each test looks at both sides where that matters.
 */
#include "patches/MacroData.h"
#include "patches/PatchIdentifiers.h"
#include "patches/PatchTree.h"

#include <gtest/gtest.h>

namespace ids = Constants::PatchIdentifiers;

namespace
{
// Returns the names in their stored order, so comparing two lists checks the order as well as the
// presence of each property.
juce::StringArray propertyNames (const juce::ValueTree& tree)
{
    juce::StringArray names;

    for (int i = 0; i < tree.getNumProperties(); ++i)
        names.add (tree.getPropertyName (i).toString());

    return names;
}
} // namespace

TEST (PatchTemplate, HasTheThreeChildrenAndSkeletonValuesInOrder)
{
    const auto patch = PatchTree::createPatchTemplate();

    ASSERT_TRUE (patch.hasType (ids::Patch));
    ASSERT_EQ (patch.getNumChildren(), 3);
    EXPECT_TRUE (patch.getChild (0).hasType (ids::Metadata));
    EXPECT_TRUE (patch.getChild (1).hasType (ids::ParameterData));
    EXPECT_TRUE (patch.getChild (2).hasType (ids::MacroData));

    const auto metadata = patch.getChild (0);
    // Comparing the whole list also catches a property that is missing, which reading its value
    // would not: that gives empty text in both cases.
    EXPECT_EQ (propertyNames (metadata),
               juce::StringArray ({ "name", "author", "collection", "notes", "category", "types", "timbres",
                                    "favourite", "instrument" }));
    EXPECT_EQ (metadata[ids::Favourite].toString(), "0");
    EXPECT_EQ (metadata[ids::Instrument].toString(), "Morvex3");
    EXPECT_EQ (metadata[ids::Name].toString(), "");

    EXPECT_EQ (patch.getChild (1).getNumChildren(), 0);

    const auto macros = patch.getChild (2);
    ASSERT_EQ (macros.getNumChildren(), 4);

    for (int i = 0; i < 4; ++i)
    {
        const auto macro = macros.getChild (i);
        EXPECT_EQ (macro.getType().toString(), "macro" + juce::String (i + 1));
        EXPECT_EQ (propertyNames (macro), juce::StringArray ({ "name" }));
        EXPECT_EQ (macro[ids::Name].toString(), "Macro " + juce::String (i + 1));
        EXPECT_EQ (macro.getNumChildren(), 0);
    }
}

// ValueTree copies share their data, so a template handed out from one stored tree would carry the
// first caller's change into the second call.
TEST (PatchTemplate, EachCallGivesAnIndependentTree)
{
    auto first = PatchTree::createPatchTemplate();
    first.getChild (0).setProperty (ids::Name, "Changed", nullptr);

    EXPECT_EQ (PatchTree::createPatchTemplate().getChild (0)[ids::Name].toString(), "");
}

// Each test gets a new fixture and with it a fresh template and an empty user tree.
class UserMetadata : public ::testing::Test
{
protected:
    juce::ValueTree patch = PatchTree::createPatchTemplate();
    juce::ValueTree user { "userMetadata" };

    // Returns a handle to the child inside the patch, not a copy, so it shows later changes.
    juce::ValueTree metadata() { return patch.getChildWithName (ids::Metadata); }
};

TEST_F (UserMetadata, EmptyUserTreeLeavesTheSkeletonUnchanged)
{
    // A real copy is needed: a second handle would change along with the patch and always compare
    // equal.
    const auto before = metadata().createCopy();
    PatchTree::parseUserInputtedMetadata (patch, user);

    EXPECT_TRUE (metadata().isEquivalentTo (before));
}

// The slots are set in the order 0, 9, 3, 5, and slot 5 is empty. The result "a,d,j," follows the
// slot numbers and leaves no gap for the empty one.
TEST_F (UserMetadata, TagsJoinInSlotOrderEachFollowedByAComma)
{
    user.setProperty ("types0", "a", nullptr);
    user.setProperty ("types9", "j", nullptr);
    user.setProperty ("types3", "d", nullptr);
    user.setProperty ("types5", "", nullptr);
    user.setProperty ("timbres2", "Warm", nullptr);

    PatchTree::parseUserInputtedMetadata (patch, user);

    EXPECT_EQ (metadata()[ids::Types].toString(), "a,d,j,");
    EXPECT_EQ (metadata()[ids::Timbres].toString(), "Warm,");

    // The numbered slots are consumed from the user tree, the joined lists set on it.
    EXPECT_EQ (propertyNames (user), juce::StringArray ({ "types", "timbres" }));
}

TEST_F (UserMetadata, NoTagsGiveEmptyLists)
{
    user.setProperty ("types1", "", nullptr);
    PatchTree::parseUserInputtedMetadata (patch, user);

    EXPECT_EQ (metadata()[ids::Types].toString(), "");
    // The list is set on the user tree even when it is empty, so later code finds the property
    // there.
    EXPECT_TRUE (user.hasProperty (ids::Types));
}

// An empty text does not replace what the template holds, and the path stays out because it
// belongs to the file's place, not to the patch.
TEST_F (UserMetadata, EmptyTextsKeepSkeletonValuesAndPathNeverArrives)
{
    user.setProperty (ids::Name, "", nullptr);
    user.setProperty (ids::Author, "Someone", nullptr);
    user.setProperty (ids::Path, "/somewhere/Bass.xml", nullptr);
    user.setProperty (ids::Favourite, 1, nullptr);

    PatchTree::parseUserInputtedMetadata (patch, user);

    EXPECT_EQ (metadata()[ids::Name].toString(), "");
    EXPECT_EQ (metadata()[ids::Author].toString(), "Someone");
    EXPECT_EQ (metadata()[ids::Favourite].toString(), "1");
    // The number 1 set above must arrive as text, matching the template's "0".
    EXPECT_TRUE (metadata()[ids::Favourite].isString());
    EXPECT_FALSE (metadata().hasProperty (ids::Path));
}

// Nine template properties plus two new ones make eleven. Index 8 is still the last of the
// template, and the new ones follow in the order they were set.
TEST_F (UserMetadata, NewPropertiesFollowTheNineInOrderOfFirstSetting)
{
    user.setProperty (ids::Alpha, "13", nullptr);
    user.setProperty (ids::MacroLabel1, "Sweep", nullptr);

    PatchTree::parseUserInputtedMetadata (patch, user);

    const auto names = propertyNames (metadata());
    ASSERT_EQ (names.size(), 11);
    EXPECT_EQ (names[8], "instrument");
    EXPECT_EQ (names[9], "alpha");
    EXPECT_EQ (names[10], "macro_label1");
    EXPECT_EQ (metadata()[ids::Alpha].toString(), "13");
}

// The merge does not create a missing metadata child, so the bare patch stays empty.
TEST_F (UserMetadata, PatchWithoutMetadataIsLeftAlone)
{
    juce::ValueTree bare (ids::Patch);
    user.setProperty (ids::Name, "X", nullptr);

    PatchTree::parseUserInputtedMetadata (bare, user);

    EXPECT_EQ (bare.getNumChildren(), 0);
    EXPECT_EQ (bare.getNumProperties(), 0);
}
