#include "browser/library/FilterCascade.h"
#include "tests/browser/support/BrowserFixture.h"

#include <gtest/gtest.h>

using namespace BrowserTesting;

namespace
{
using Column = FilterCascade::Column;

juce::String names (const juce::ValueTree& set)
{
    juce::StringArray found;
    for (const auto& patch : set)
        found.add (patch["name"].toString());
    return found.joinIntoString (", ");
}

// A types list tree with the given rows marked selected.
juce::ValueTree typeRows (std::initializer_list<const char*> selected)
{
    juce::ValueTree rows ("Type_VT");
    for (auto* tag : { "ALL", "Bass", "Lead", "bass" })
        rows.appendChild (juce::ValueTree (tag, { { "selected", std::find_if (selected.begin(), selected.end(), [tag] (const char* s) {
                                                          return juce::String (s) == tag;
                                                      }) != selected.end() } }),
                          nullptr);
    return rows;
}
} // namespace

// One OR step over the fixture library, from an empty set; the table shows which patches a
// tag takes in, how often, and what a removal leaves.
TEST(FilterCascadeTest, OneStepMatchesWholeTagsExactlyAndPerNumberedSlot)
{
    const auto library = makeLibraryTree();
    const struct
    {
        const char* tag;
        const char* attribute;
        const char* expected;
    } cases[] = {
        { "Bass", "types", "Warm Pad, Duo Lead, Gap" },
        { "Lead", "types", "PADDED, Duo Lead" }, // "Gap" has no types1, so its types2 is never read
        { "bass", "types", "Low bass" },
        { "Leads", "collection", "Duo Lead, Gap, Low bass" },
        { "Lead", "category", "Duo Lead, Gap" },
        { "Warm", "timbres", "Warm Pad, Low bass" },
        { "Pa", "category", "" },
    };
    for (const auto& step : cases)
    {
        SCOPED_TRACE (step.tag);
        juce::ValueTree dest ("Type_FVT");
        FilterCascade::filter (library, dest, step.tag, true, step.attribute);
        EXPECT_EQ (names (dest), step.expected);
    }

    // A patch matching two tags in OR mode is held twice. Removing one tag takes out every copy
    // carrying it in any of the first ten slots, gaps or not, so "Gap" goes with "Lead" too.
    juce::ValueTree dest ("Type_FVT");
    FilterCascade::filter (library, dest, "Bass", true, "types");
    FilterCascade::filter (library, dest, "Lead", true, "types");
    EXPECT_EQ (names (dest), "Warm Pad, Duo Lead, Gap, PADDED, Duo Lead");
    FilterCascade::filter (library, dest, "Lead", false, "types");
    EXPECT_EQ (names (dest), "Warm Pad");
    FilterCascade::filter (library, dest, "ALL", false, "types");
    EXPECT_EQ (dest.getNumChildren(), 0);
}

TEST(FilterCascadeTest, RemovingLooksAtTheFirstTenTagSlotsOnly)
{
    juce::ValueTree library ("MD_LIB");
    juce::ValueTree patch ("Patch", { { "name", "Many" } });
    for (int k = 0; k < 11; ++k)
        patch.setProperty ("types" + juce::String (k), k == 10 ? "Deep" : "T" + juce::String (k), nullptr);
    library.appendChild (patch, nullptr);

    juce::ValueTree dest ("Type_FVT");
    FilterCascade::filter (library, dest, "Deep", true, "types");
    ASSERT_EQ (names (dest), "Many");
    FilterCascade::filter (library, dest, "Deep", false, "types");
    EXPECT_EQ (names (dest), "Many");
    FilterCascade::filter (library, dest, "T9", false, "types");
    EXPECT_EQ (names (dest), "");
}

TEST(FilterCascadeTest, AndModeKeepsPatchesWithEverySelectedTagAndLeavesTheSetWithNone)
{
    const auto library = makeLibraryTree();
    juce::ValueTree dest ("Type_FVT");
    FilterCascade::doAndOrFiltering (true, library, dest, "Lead", true, "types", typeRows ({ "Bass", "Lead" }));
    EXPECT_EQ (names (dest), "Duo Lead");

    FilterCascade::doAndOrFiltering (true, library, dest, "Bass", false, "types", typeRows ({}));
    EXPECT_EQ (names (dest), "Duo Lead");

    FilterCascade::doAndOrFiltering (true, library, dest, "ALL", true, "types", typeRows ({}));
    EXPECT_EQ (dest.getNumChildren(), library.getNumChildren());
}

// The sets to the right of a change read as copies of their neighbour, and become real
// copies, node for node, once asked for; a change to the left leaves them copying again.
TEST(FilterCascadeTest, SetsRightOfAChangeAreCopiesOfTheirNeighbour)
{
    auto library = makeLibraryTree();
    FilterCascade cascade (library);
    const auto rows = typeRows ({ "Bass" });

    // As a click on "Bass" under "ALL" reports them: "ALL" deselected first, then "Bass" selected.
    EXPECT_TRUE (cascade.change (Column::collection, "Leads", true, false, {}));
    EXPECT_TRUE (cascade.change (Column::types, "ALL", false, false, rows));
    EXPECT_TRUE (cascade.change (Column::types, "Bass", true, false, rows));
    EXPECT_EQ (names (cascade.contents (Column::timbres)), "Duo Lead, Gap");
    EXPECT_EQ (names (cascade.contents (Column::category)), "Duo Lead, Gap, Low bass");

    auto& timbres = cascade.set (Column::timbres);
    ASSERT_EQ (timbres.getNumChildren(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE (timbres.getChild (i).isEquivalentTo (cascade.set (Column::types).getChild (i)));
    EXPECT_EQ (timbres.getType().toString(), "Timbre_FVT");
    EXPECT_EQ (cascade.rememberedTag (Column::timbres).toString(), "ALL");

    EXPECT_TRUE (cascade.change (Column::category, "Bass", true, false, {}));
    EXPECT_EQ (names (cascade.contents (Column::timbres)), "Duo Lead, Gap, Low bass, Low bass");
    EXPECT_EQ (cascade.rememberedTag (Column::types).toString(), "ALL");

    // Marking a patch in the library and in the held sets marks it in every set.
    for (auto held : cascade.heldSets())
        if (auto copy = held.getChildWithProperty ("name", "Low bass"); copy.isValid())
            copy.setProperty ("favourite", 1, nullptr);
    for (auto column : { Column::collection, Column::category, Column::types, Column::timbres })
        EXPECT_EQ (cascade.contents (column).getChildWithProperty ("name", "Low bass")["favourite"].toString(), "1");
    EXPECT_EQ (cascade.heldSets().size(), 2u);

    // "ALL" again over a set that already copies its neighbour is no change; the collection always is.
    EXPECT_FALSE (cascade.change (Column::types, "ALL", true, false, rows));
    EXPECT_TRUE (cascade.change (Column::collection, "ALL", true, false, {}));
    EXPECT_EQ (cascade.contents (Column::timbres).getNumChildren(), library.getNumChildren());
}

TEST(FilterCascadeTest, TagsOfASetComeOnceEachInFirstSeenOrder)
{
    const auto tags = FilterCascade::collectTags (makeLibraryTree());
    EXPECT_EQ (tags.collections.joinIntoString (","), "Init,Pads,Leads");
    EXPECT_EQ (tags.categories.joinIntoString (","), "Pad,Lead,Bass,Init");
    EXPECT_EQ (tags.types.joinIntoString (","), "Bass,Lead,bass,Init");
    EXPECT_EQ (tags.timbres.joinIntoString (","), "Warm,Bright");
}

TEST(PatchSearchTest, ATildeAsksForTheWholeLibraryAndCaseIsIgnored)
{
    PatchSearch search;
    const juce::ValueTree padded ("Patch", { { "name", "PADDED" } });
    EXPECT_FALSE (search.take ("pad"));
    EXPECT_TRUE (search.matches (padded));
    EXPECT_TRUE (search.take ("~dd"));
    EXPECT_EQ (search.getText(), "dd");
    EXPECT_TRUE (search.matches (padded));
    EXPECT_TRUE (search.take ("~"));
    EXPECT_FALSE (search.isActive());
    EXPECT_TRUE (search.matches (padded));
    EXPECT_FALSE (search.take ("lead"));
    EXPECT_FALSE (search.matches (padded));
}
