/*
 * Checks which differences between two lists of patch folders call for a rescan. A table pairs an
 * earlier list with a present one and states the expected answer; a second test edits one live
 * array and compares it with its earlier copy. The paths are compared as lists, and the tests
 * create no folders.
 */
#include "browser/library/PatchFolderChange.h"

#include <gtest/gtest.h>

namespace
{
struct RescanCase
{
    const char* what;
    juce::StringArray snapshot, present;
    bool rescans;
};

juce::Array<juce::File> folders (const juce::StringArray& paths)
{
    juce::Array<juce::File> result;
    for (const auto& path : paths)
        result.add (path.isEmpty() ? juce::File() : juce::File (path));
    return result;
}
} // namespace

TEST (RescanDecision, OnlyARealChangeOfTheFolderListRescans)
{
    // Order counts but letter case does not: the swapped pair holds the same two folders and still
    // rescans, while "/A/USER" matches "/a/User". An emptied row rescans although both lists have
    // two entries.
    const RescanCase cases[] {
        { "two empty lists", {}, {}, false },
        { "the same list", { "/a/Factory", "/a/User" }, { "/a/Factory", "/a/User" }, false },
        { "a letter-case difference", { "/a/Factory", "/a/User" }, { "/a/factory", "/A/USER" }, false },
        { "an add then a remove of one folder", { "/a/Factory", "/a/User" }, { "/a/Factory", "/a/User" }, false },
        { "an emptied row", { "/a/Factory", "/a/User" }, { "", "/a/User" }, true },
        { "two paths swapped", { "/a/Factory", "/a/User" }, { "/a/User", "/a/Factory" }, true },
        { "an extra folder", { "/a/Factory", "/a/User" }, { "/a/Factory", "/a/User", "/b" }, true },
        { "a folder removed", { "/a/Factory", "/a/User", "/b" }, { "/a/Factory", "/a/User" }, true },
        { "a folder replaced", { "/a/Factory", "/a/User" }, { "/a/Factory", "/c/User" }, true },
        { "a list from nothing", {}, { "/a/Factory" }, true },
    };

    for (const auto& c : cases)
        EXPECT_EQ (PatchFolderChange::needsRescan (folders (c.snapshot), folders (c.present)), c.rescans) << c.what;
}

TEST (RescanDecision, AnAddThenARemoveOnTheLiveListIsNoChange)
{
    juce::Array<juce::File> live { juce::File ("/a/Factory"), juce::File ("/a/User") };
    // juce::Array copies its elements, so the edits below leave this list at two folders.
    const auto snapshot = live;

    live.add (juce::File ("/b/Extra"));
    EXPECT_TRUE (PatchFolderChange::needsRescan (snapshot, live));
    live.remove (2);
    EXPECT_FALSE (PatchFolderChange::needsRescan (snapshot, live));
}
