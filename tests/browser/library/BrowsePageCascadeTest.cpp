/*
 * Drives the filter lists of a real browse page with clicks and typed searches, and compares what
 * the lists and the patch list then show. The fixture builds a page on construction; a table holds
 * click sequences with the row texts expected after them. The other tests check that a click
 * resets the lists to its right, and how the search text works with the selections or around them.
 */
#include "tests/browser/library/BrowsePageStage.h"

#include <gtest/gtest.h>

using namespace BrowserTesting;

namespace
{
class BrowsePageCascade : public BrowsePageStage, public ::testing::Test
{
protected:
    BrowsePageCascade() { build(); }

    // Any letter other than c, g or t gives the timbres list, so a mistyped column is not
    // reported.
    KVJuce_UPB_List& list (char column)
    {
        switch (column)
        {
            case 'c': return collections();
            case 'g': return categories();
            case 't': return types();
            default: return timbres();
        }
    }
};

struct Click
{
    char column; // c collection, g category, t types, m timbres
    const char* tag;
    bool command = false;
};

// The expected texts are joined with commas, in the form rowTexts, selectedTexts and patchSet
// return them; selected collections come in row order, not click order.
struct CascadeCase
{
    const char* name;
    bool typesInAndMode;
    std::vector<Click> clicks;
    const char* patches; // sorted
    const char* collectionRows, *categoryRows, *typeRows;
    const char* selectedCollections;
};

// Bass and bass are separate types: Low bass is missing from the patches of type Bass. Choosing
// Bass or Lead gives four patches, while AND leaves only Duo Lead, which has both. Taking Lead out
// again drops PADDED. In collection Leads, the category Lead drops Low bass, and the type row bass
// goes with it.
const CascadeCase cascadeCases[] = {
    { "everything", false, {}, "Duo Lead, Gap, Init, Loose, Low bass, Odd Init, PADDED, Warm Pad",
      "ALL, Init, Leads, Pads", "ALL, Bass, Lead, Pad", "ALL, Bass, bass, Lead", "ALL" },
    { "types Bass or Lead", false, { { 't', "Bass" }, { 't', "Lead", true } }, "Duo Lead, Gap, PADDED, Warm Pad",
      "ALL, Init, Leads, Pads", "ALL, Bass, Lead, Pad", "ALL, Bass, bass, Lead", "ALL" },
    { "types Bass and Lead", true, { { 't', "Bass" }, { 't', "Lead", true } }, "Duo Lead",
      "ALL, Init, Leads, Pads", "ALL, Bass, Lead, Pad", "ALL, Bass, bass, Lead", "ALL" },
    { "Lead taken out of Bass or Lead", false, { { 't', "Bass" }, { 't', "Lead", true }, { 't', "Lead", true } },
      "Duo Lead, Gap, Warm Pad", "ALL, Init, Leads, Pads", "ALL, Bass, Lead, Pad", "ALL, Bass, bass, Lead", "ALL" },
    { "collection Leads", false, { { 'c', "Leads" } }, "Duo Lead, Gap, Low bass", "ALL, Init, Leads, Pads",
      "ALL, Bass, Lead", "ALL, Bass, bass, Lead", "Leads" },
    { "collection Leads, category Lead", false, { { 'c', "Leads" }, { 'g', "Lead" } }, "Duo Lead, Gap",
      "ALL, Init, Leads, Pads", "ALL, Bass, Lead", "ALL, Bass, Lead", "Leads" },
    { "collection Init", false, { { 'c', "Init" } }, "Init, Odd Init", "ALL, Init, Leads, Pads", "ALL", "ALL", "Init" },
    { "collections Pads and Leads", false, { { 'c', "Pads" }, { 'c', "Leads", true } },
      "Duo Lead, Gap, Low bass, PADDED, Warm Pad", "ALL, Init, Leads, Pads", "ALL, Bass, Lead, Pad",
      "ALL, Bass, bass, Lead", "Leads, Pads" },
};
} // namespace

TEST_F(BrowsePageCascade, EachClickNarrowsTheListsToItsRightAndThePatchList)
{
    for (const auto& step : cascadeCases)
    {
        SCOPED_TRACE (step.name);
        // The GUI properties and the manager outlive the rebuild, so a case may start from
        // selections the one before it stored; the case without clicks has to stay first.
        build();
        // The button toggles, so this gives AND only while the stored mode is OR.
        if (step.typesInAndMode)
            clickButton (page->getTypesAndOrButton());
        for (const auto& click : step.clicks)
            clickTag (list (click.column), click.tag, click.command);
        Pump::forMilliseconds (20);

        EXPECT_EQ (patchSet(), step.patches);
        EXPECT_EQ (rowTexts (collections().listTree), step.collectionRows);
        EXPECT_EQ (rowTexts (categories().listTree), step.categoryRows);
        EXPECT_EQ (rowTexts (types().listTree), step.typeRows);
        EXPECT_EQ (selectedTexts (collections().listTree), step.selectedCollections);
    }
}

// The lists to the right of a click show all their tags with "ALL" selected, and their sets
// are copies of the set to their left, as the lists' own "ALL" selections would leave them.
TEST_F(BrowsePageCascade, ListsRightOfAClickStartAgainFromAll)
{
    using Column = FilterCascade::Column;
    auto& cascade = page->getCascade();
    clickTag (collections(), "Leads");
    // Chosen before the category, so that the click on Lead has a selection to its right to undo.
    clickTag (types(), "Bass");
    clickTag (categories(), "Lead");

    EXPECT_EQ (selectedTexts (collections().listTree), "Leads");
    EXPECT_EQ (selectedTexts (categories().listTree), "Lead");
    EXPECT_EQ (selectedTexts (types().listTree), "ALL");
    EXPECT_EQ (selectedTexts (timbres().listTree), "ALL");
    EXPECT_EQ (cascade.rememberedTag (Column::collection).toString(), "Leads");
    EXPECT_EQ (cascade.rememberedTag (Column::category).toString(), "Lead");
    EXPECT_EQ (cascade.rememberedTag (Column::types).toString(), "ALL");
    EXPECT_EQ (cascade.rememberedTag (Column::timbres).toString(), "ALL");
    for (auto column : { Column::types, Column::timbres })
    {
        // Relies on the enumerators following the lists from left to right: types is compared with
        // category, timbres with types.
        const auto& left = cascade.set (static_cast<Column> ((int) column - 1));
        const auto& right = cascade.set (column);
        ASSERT_EQ (right.getNumChildren(), left.getNumChildren());
        for (int i = 0; i < left.getNumChildren(); ++i)
            EXPECT_TRUE (right.getChild (i).isEquivalentTo (left.getChild (i)));
    }
    // The two are Duo Lead and Gap.
    EXPECT_EQ (cascade.set (Column::category).getNumChildren(), 2);
}

TEST_F(BrowsePageCascade, SearchNarrowsTheFilteredSetAndATildeSearchesTheWholeLibrary)
{
    typeSearch ("pad");
    EXPECT_EQ (patchSet(), "PADDED, Warm Pad");
    EXPECT_EQ ((*guiProperties)["searchBarText"].toString(), "pad");

    // None of Duo Lead, Gap and Low bass contains the search text.
    clickTag (collections(), "Leads");
    EXPECT_EQ (patchSet(), "");

    typeSearch ("~pad");
    EXPECT_EQ (patchSet(), "PADDED, Warm Pad");
    EXPECT_EQ ((*guiProperties)["searchBarText"].toString(), "pad");

    // A tilde alone matches every patch, although Leads is still selected.
    typeSearch ("~");
    EXPECT_EQ (patchSet(), "Duo Lead, Gap, Init, Loose, Low bass, Odd Init, PADDED, Warm Pad");

    // The next tag click gives the filtered set again, narrowed by the search text.
    typeSearch ("~pad");
    clickTag (collections(), "Pads");
    EXPECT_EQ (patchSet(), "PADDED, Warm Pad");
    // Of the two patches left, PADDED alone has the type Lead.
    clickTag (categories(), "Pad");
    clickTag (types(), "Lead");
    EXPECT_EQ (patchSet(), "PADDED");
}
