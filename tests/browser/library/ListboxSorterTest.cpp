/*
 * Checks the orders used for tag lists and patch lists, first on pairs of rows and then on whole
 * sorted lists. A comparator answers -1 when its first row goes first, 1 when it goes after, and 0
 * for a tie. Rows are bare trees whose type is the text shown, with optional properties for rank
 * or favourite. The last test fills a real patch list from the fixture library and sorts it by
 * each choice.
 */
#include "browser/library/KVJuce_UPB_PatchList.h"
#include "browser/library/ListboxSorter.h"
#include "gui/toolkit/KVJuce_UPB_AlertManager.h"
#include "tests/browser/support/BrowserFixture.h"

#include <gtest/gtest.h>

using namespace BrowserTesting;

namespace
{
// The text becomes the tree's type, not a property, because the comparators read the name from
// there.
juce::ValueTree row (const juce::String& text, juce::NamedValueSet properties = {})
{
    juce::ValueTree tree (text);
    for (const auto& p : properties)
        tree.setProperty (p.name, p.value, nullptr);
    return tree;
}

// Takes the order as a template argument, so a check names the comparator without creating one.
// Sorting a tree, further down, does need an object.
template <typename Comparator>
int compare (const juce::ValueTree& a, const juce::ValueTree& b)
{
    return Comparator::compareElements (a, b);
}

juce::StringArray texts (const juce::ValueTree& tree)
{
    juce::StringArray result;
    for (const auto& child : tree)
        result.add (child.getType().toString());
    return result;
}
} // namespace

TEST(ListboxSorterTest, AllGoesFirstEitherWayRoundAndTwoAllRowsAreEqual)
{
    const auto all = row ("ALL"), aardvark = row ("aardvark"), zebra = row ("Zebra");
    // Carries the lowest order number used here, to show that "ALL" goes ahead even of a numbered
    // collection.
    const auto collectionFirst = row ("Init", { { "colOrder", 0 } });
    for (const auto& other : { aardvark, zebra, collectionFirst })
    {
        SCOPED_TRACE (other.getType().toString());
        EXPECT_EQ (compare<ListboxSorter::AtoZ> (all, other), -1);
        EXPECT_EQ (compare<ListboxSorter::AtoZ> (other, all), 1);
        EXPECT_EQ (compare<ListboxSorter::ZtoA> (all, other), -1);
        EXPECT_EQ (compare<ListboxSorter::ZtoA> (other, all), 1);
        EXPECT_EQ (compare<ListboxSorter::Collection> (all, other), -1);
        EXPECT_EQ (compare<ListboxSorter::Collection> (other, all), 1);
    }
    EXPECT_EQ (compare<ListboxSorter::AtoZ> (all, row ("ALL")), 0);
    EXPECT_EQ (compare<ListboxSorter::ZtoA> (all, row ("ALL")), 0);
    EXPECT_EQ (compare<ListboxSorter::Collection> (all, row ("ALL")), 0);
}

TEST(ListboxSorterTest, NamesCompareNaturallyAndWithoutLetterCase)
{
    const struct
    {
        const char *first, *second;
        // The answer expected from AtoZ. ZtoA must give its negative, while Fav and Alpha must
        // give the same, as rows without mark or rank fall back to the name.
        int atoz;
    } cases[] = { { "Pad 2", "Pad 10", -1 }, { "pad", "PAD", 0 }, { "Bass", "ambient", 1 }, { "Lead 9b", "lead 9B", 0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.first) + " / " + c.second);
        EXPECT_EQ (compare<ListboxSorter::AtoZ> (row (c.first), row (c.second)), c.atoz);
        EXPECT_EQ (compare<ListboxSorter::ZtoA> (row (c.first), row (c.second)), -c.atoz);
        EXPECT_EQ (compare<ListboxSorter::Fav> (row (c.first), row (c.second)), c.atoz);
        EXPECT_EQ (compare<ListboxSorter::Alpha> (row (c.first), row (c.second)), c.atoz);
    }
}

// The name order is the framework's natural comparison of the lower-cased texts, also for
// spaces, leading zeros, punctuation and letters beyond ASCII.
TEST(ListboxSorterTest, NameOrderIsTheNaturalOrderOfTheLowerCasedTexts)
{
    // A small set of letters, digits and separators makes near-equal texts and runs of digits
    // frequent, which is where a natural comparison is hardest to match.
    const juce::String alphabet ("aAbBzZ09012  \t_-.[]~`^");
    const juce::StringArray beyondAscii { juce::CharPointer_UTF8 ("\xc3\xa9"), juce::CharPointer_UTF8 ("\xc3\x89"),
                                          juce::CharPointer_UTF8 ("\xc2\xa0") };
    // The fixed seed repeats the same texts on each run, so a failure can be reproduced.
    juce::Random random (1234);
    const auto randomText = [&] {
        juce::String text;
        // Between 1 and 8 characters. Never 0, since the text becomes a tree type and that must
        // not be empty.
        const int length = 1 + random.nextInt (8);
        for (int i = 0; i < length; ++i)
            text << (random.nextInt (40) == 0 ? beyondAscii[random.nextInt (beyondAscii.size())]
                                              : juce::String::charToString (alphabet[random.nextInt (alphabet.length())]));
        return text;
    };
    for (int i = 0; i < 20000; ++i)
    {
        // About one pair in five is a text and its upper-case copy, as two random texts would
        // seldom differ in case alone.
        const auto first = randomText(), second = random.nextInt (5) == 0 ? first.toUpperCase() : randomText();
        const auto expected = first.toLowerCase().compareNatural (second.toLowerCase());
        // compareNatural promises only a sign, so its result is reduced to -1, 0 or 1 before
        // comparing: 7 would give 1 - 0 = 1.
        ASSERT_EQ (ListboxSorter::compareNames (row (first), row (second)), (expected > 0) - (expected < 0))
            << "\"" << first << "\" against \"" << second << "\"";
    }
}

TEST(ListboxSorterTest, NumberedRowsGoFirstLowestFirstAndEqualNumbersAnswerOneBothWays)
{
    // The names run against the numbers, "Zed" with 0 and "Abc" with 1, so a comparator that went
    // by name would fail.
    const auto zeroCol = row ("Zed", { { "colOrder", 0 } }), oneCol = row ("Abc", { { "colOrder", 1 } });
    const auto plain = row ("Aaa");
    EXPECT_EQ (compare<ListboxSorter::Collection> (zeroCol, plain), -1);
    EXPECT_EQ (compare<ListboxSorter::Collection> (plain, zeroCol), 1);
    EXPECT_EQ (compare<ListboxSorter::Collection> (zeroCol, oneCol), -1);
    EXPECT_EQ (compare<ListboxSorter::Collection> (oneCol, zeroCol), 1);
    // Two rows with the same number get 1 whichever is passed first, never 0. Their order after a
    // sort is therefore not something to rely on.
    EXPECT_EQ (compare<ListboxSorter::Collection> (zeroCol, row ("Other", { { "colOrder", 0 } })), 1);
    EXPECT_EQ (compare<ListboxSorter::Collection> (row ("Other", { { "colOrder", 0 } }), zeroCol), 1);

    const auto alpha0 = row ("Zulu", { { "alpha", 0 } }), alpha3 = row ("Alpha", { { "alpha", 3 } });
    EXPECT_EQ (compare<ListboxSorter::Alpha> (alpha0, alpha3), -1);
    EXPECT_EQ (compare<ListboxSorter::Alpha> (alpha3, alpha0), 1);
    EXPECT_EQ (compare<ListboxSorter::Alpha> (alpha3, plain), -1);
    EXPECT_EQ (compare<ListboxSorter::Alpha> (plain, alpha0), 1);
    EXPECT_EQ (compare<ListboxSorter::Alpha> (alpha3, row ("B", { { "alpha", 3 } })), 1);
    // Alpha knows no "ALL" rule: a plain "ALL" goes by name among the rows without rank.
    EXPECT_EQ (compare<ListboxSorter::Alpha> (row ("ALL"), alpha3), 1);
}

TEST(ListboxSorterTest, FavouritesGoFirstWhetherMarkedAsIntOrBool)
{
    // The void value stands for a row that has no favourite property at all, which must count the
    // same as 0 and false.
    const juce::var marks[] = { 1, true }, unmarks[] = { 0, false, juce::var() };
    for (const auto& mark : marks)
        for (const auto& unmark : unmarks)
        {
            SCOPED_TRACE (mark.toString() + " against " + (unmark.isVoid() ? "missing" : unmark.toString()));
            const auto favourite = row ("Zed", { { "favourite", mark } });
            auto other = row ("Abc");
            if (! unmark.isVoid())
                other.setProperty ("favourite", unmark, nullptr);
            EXPECT_EQ (compare<ListboxSorter::Fav> (favourite, other), -1);
            EXPECT_EQ (compare<ListboxSorter::Fav> (other, favourite), 1);
        }
    // Both rows are favourites, one by int and one by bool, so the mark decides nothing and the
    // names do: "B" goes after "A".
    EXPECT_EQ (compare<ListboxSorter::Fav> (row ("B", { { "favourite", 1 } }), row ("A", { { "favourite", true } })), 1);
}

// A list with a second "ALL" row (a tag "ALL" read from a patch file): the sort must stay in
// bounds. The two rows stand where the framework's sort takes its first pivot from.
TEST(ListboxSorterTest, FortyRowsWithTwoAllRowsSortUnderEveryTagOrder)
{
    // 17 and 40 share no factor, so (i * 17) % 40 gives each number from 0 to 39 once, in mixed
    // order. The two "ALL" rows take the places of "Tag 17" and "Tag 20".
    juce::ValueTree list ("Type_VT");
    for (int i = 0; i < 40; ++i)
        list.appendChild (row (i == 1 || i == 20 ? juce::String ("ALL") : "Tag " + juce::String ((i * 17) % 40)), nullptr);

    ListboxSorter::AtoZ atoz;
    // The false lets the sort reorder rows that compare equal, so only positions that do not
    // depend on ties are checked.
    list.sort (atoz, nullptr, false);
    // Twenty characters cover exactly the first four rows with their separators: 4 + 4 + 6 + 6.
    EXPECT_EQ (texts (list).joinIntoString ("|").substring (0, 20), "ALL|ALL|Tag 0|Tag 1|");
    ListboxSorter::ZtoA ztoa;
    list.sort (ztoa, nullptr, false);
    EXPECT_EQ (texts (list)[1], "ALL");
    EXPECT_EQ (texts (list)[2], "Tag 39");
    ListboxSorter::Collection collection;
    // No row has a colOrder, so this order falls back to names. The count shows that no row was
    // lost on the way.
    list.sort (collection, nullptr, false);
    EXPECT_EQ (list.getNumChildren(), 40);
    EXPECT_EQ (texts (list)[39], "Tag 39");
}

// The fixture's patches in the patch list under each of its four orders.
class PatchListOrder : public ::testing::TestWithParam<std::pair<int, const char*>>
{
};

TEST_P(PatchListOrder, FixturePatchesReadInTheOrder)
{
    Fixture fixture;
    juce::Component host;
    KVJuce_UPB_AlertManager alerts (&host);
    KVJuce_UPB_PatchList list ("Patch_VT", fixture.guiProperties, "patchLBState", *fixture.manager, &fixture.library(), alerts);
    // A patch without an alpha property is passed in as -1, which must read as unranked; taken as
    // a rank it would sort ahead of the others under choice 4.
    for (const auto& node : fixture.library().libraryTree)
        list.setPatchData (node["name"], node["path"], node["favourite"], node.getProperty ("alpha", -1));

    list.sortPatchData (GetParam().first);
    EXPECT_EQ (texts (list.listTree).joinIntoString (", "), GetParam().second);
}

// Choice 1 is by name and 2 its exact reverse. Choice 3 puts the favourite "PADDED" first, and
// choice 4 the three ranked patches; the rest follow by name.
INSTANTIATE_TEST_SUITE_P(SortChoices, PatchListOrder,
                         ::testing::Values (std::pair { 1, "Duo Lead, Gap, Init, Loose, Low bass, Odd Init, PADDED, Warm Pad" },
                                            std::pair { 2, "Warm Pad, PADDED, Odd Init, Low bass, Loose, Init, Gap, Duo Lead" },
                                            std::pair { 3, "PADDED, Duo Lead, Gap, Init, Loose, Low bass, Odd Init, Warm Pad" },
                                            std::pair { 4, "Low bass, Gap, Duo Lead, Init, Loose, Odd Init, PADDED, Warm Pad" }));
