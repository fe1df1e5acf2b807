/*
 * Checks the default state tree that the browser generates for its interface: page flags, search
 * text, list selections, the last save folder and the save page's entries. The function is static
 * and takes the folder list, so the tests need no open browser and simply read the returned tree.
 * The save page's entries are in a child tree, whose property order is checked as well as its
 * values.
 */
#include "browser/shell/KVJuce_UniversalPatchBrowser.h"

#include <gtest/gtest.h>

namespace
{
// The paths only serve as values to compare. A count of 3 gives folder0, folder1 and folder2.
juce::Array<juce::File> folders (int count)
{
    juce::Array<juce::File> list;
    for (int i = 0; i < count; ++i)
        list.add (juce::File ("/scratch/patches/folder" + juce::String (i)));
    return list;
}

// Marks a value that is no array, so a plain 0 reads "not an array [0]" and cannot pass for the
// list "[0]".
juce::String indicesOf (const juce::var& value)
{
    juce::StringArray text;
    if (auto* array = value.getArray())
        for (auto& item : *array)
            text.add (item.toString());
    return (value.isArray() ? "[" : "not an array [") + text.joinIntoString (",") + "]";
}
} // namespace

TEST(BrowserGUIStateTest, StartsOnTheBrowsePageWithNothingChosen)
{
    const auto state = KVJuce_UniversalPatchBrowser::generateDefaultGUIProperties (folders (2));
    ASSERT_NE (state, nullptr);
    EXPECT_EQ (state->getType().toString(), "GUIProperties");

    for (auto* key : { "addCollectionVisible", "saveMenuVisible", "showProgChange" })
    {
        SCOPED_TRACE (key);
        // The type is checked first because a missing property also converts to false and would
        // pass the next check.
        ASSERT_TRUE (state->getProperty (key).isBool());
        EXPECT_FALSE (static_cast<bool> (state->getProperty (key)));
    }
    ASSERT_TRUE (state->getProperty ("searchBarText").isString());
    EXPECT_EQ (state->getProperty ("searchBarText").toString(), "");

    for (auto* key : { "colLBState", "catLBState", "typLBState", "timLBState" })
        EXPECT_EQ (indicesOf (state->getProperty (key)), "[0]") << key;
    // The patch list starts at -1, which is no row, while the four lists above start at row 0.
    EXPECT_EQ (indicesOf (state->getProperty ("patchLBState")), "[-1]");
    EXPECT_EQ (state->getNumChildren(), 1);
}

TEST(BrowserGUIStateTest, SaveFolderStartsInTheUserFolderOnlyWhenOneIsListed)
{
    // The expected folder is the second entry, not the last one: three folders still give folder1.
    // With fewer than two there is no second entry, and the value is empty.
    const struct
    {
        int directories;
        juce::String expected;
    } cases[] = { { 0, "" }, { 1, "" }, { 2, "/scratch/patches/folder1" }, { 3, "/scratch/patches/folder1" } };

    for (const auto& c : cases)
    {
        const auto state = KVJuce_UniversalPatchBrowser::generateDefaultGUIProperties (folders (c.directories));
        const auto value = state->getProperty ("lastDirectorySaved");
        // A missing property would also read as empty text, so the type is checked separately.
        EXPECT_TRUE (value.isString()) << c.directories;
        EXPECT_EQ (value.toString(), c.expected) << c.directories << " directories";
    }
}

TEST(BrowserGUIStateTest, SavePageEntriesStartUntitledInTheirReadingOrder)
{
    const auto state = KVJuce_UniversalPatchBrowser::generateDefaultGUIProperties ({});
    const auto entries = state->getChildWithName ("IVT_State");
    ASSERT_TRUE (entries.isValid());

    juce::StringArray expectedOrder { "name", "author", "collection", "category" };
    // Types and timbres alternate slot by slot: types0, timbres0, types1 and so on. With the four
    // names before them and the four macro labels after, that makes 28 entries.
    for (int i = 0; i < 10; ++i)
        expectedOrder.addArray ({ "types" + juce::String (i), "timbres" + juce::String (i) });
    // Macro labels count from 1, unlike the slots above, which count from 0.
    for (int i = 1; i <= 4; ++i)
        expectedOrder.add ("macro_label" + juce::String (i));

    // With equal counts, a matching name at every position also rules out extra entries.
    ASSERT_EQ (entries.getNumProperties(), expectedOrder.size());
    for (int i = 0; i < expectedOrder.size(); ++i)
    {
        const auto name = entries.getPropertyName (i);
        EXPECT_EQ (name.toString(), expectedOrder[i]) << "position " << i;
        EXPECT_TRUE (entries.getProperty (name).isString()) << expectedOrder[i];
    }

    EXPECT_EQ (entries["name"].toString(), "Untitled");
    EXPECT_EQ (entries["collection"].toString(), "Init");
    EXPECT_EQ (entries["author"].toString(), "");
    EXPECT_EQ (entries["types9"].toString(), "");
    EXPECT_EQ (entries["macro_label1"].toString(), "Macro 1");
    EXPECT_EQ (entries["macro_label4"].toString(), "Macro 4");
}

TEST(BrowserGUIStateTest, EveryCallMakesItsOwnTree)
{
    const auto first = KVJuce_UniversalPatchBrowser::generateDefaultGUIProperties (folders (2));
    const auto second = KVJuce_UniversalPatchBrowser::generateDefaultGUIProperties (folders (2));
    // Copies of a value tree share their data, so a default tree handed out twice would carry
    // these edits into the second result. The child is changed too, since it could be shared even
    // if the outer tree were not.
    first->setProperty ("searchBarText", "pad", nullptr);
    first->getChildWithName ("IVT_State").setProperty ("name", "Mine", nullptr);
    EXPECT_EQ (second->getProperty ("searchBarText").toString(), "");
    EXPECT_EQ (second->getChildWithName ("IVT_State")["name"].toString(), "Untitled");
}
