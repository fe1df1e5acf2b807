/*
 * Copies a tree node by node while dropping text that is not valid UTF-8. The recursion collects a
 * description of each dropped item in one shared list, and the public copyOf logs those entries
 * once the copy is complete.
 */
#include "patches/KV_ReadableTree.h"

#include "patches/Utf8Check.h"

namespace
{
bool isReadable (const juce::var& value)
{
    if (value.isString())
        return Utf8Check::isValid (value.toString());

    // One bad string, however deeply nested, makes the whole array unreadable, so the property is
    // dropped rather than stored with items missing.
    if (const auto* items = value.getArray())
        return std::all_of (items->begin(), items->end(), [] (const juce::var& item) { return isReadable (item); });

    return true;
}

// Where the left-out item was, for the report, in bytes that can be shown.
juce::String describe (const juce::ValueTree& node, const juce::String& what)
{
    const auto type = node.getType().toString();
    return (Utf8Check::isValid (type) ? type : juce::String ("?")) + ": " + what;
}

void copyInto (juce::ValueTree& target, const juce::ValueTree& source, juce::StringArray& leftOut)
{
    for (int i = 0; i < source.getNumProperties(); ++i)
    {
        const auto name = source.getPropertyName (i);

        // The name is tested before the value because the message for a bad value contains the
        // name.
        if (! Utf8Check::isValid (name.toString()))
            leftOut.add (describe (source, "a property name"));
        else if (! isReadable (source[name]))
            leftOut.add (describe (source, "the value of " + name.toString()));
        else
            target.setProperty (name, source[name], nullptr);
    }

    for (const auto& child : source)
    {
        if (! Utf8Check::isValid (child.getType().toString()))
        {
            leftOut.add (describe (source, "a child's type"));
            // Skipping the child drops its whole subtree, including descendants that are valid
            // themselves.
            continue;
        }

        juce::ValueTree copy (child.getType());
        copyInto (copy, child, leftOut);
        target.appendChild (copy, nullptr);
    }
}
} // namespace

juce::ValueTree KV_ReadableTree::copyOf (const juce::ValueTree& tree, juce::StringArray& leftOut)
{
    if (! tree.isValid() || ! Utf8Check::isValid (tree.getType().toString()))
    {
        if (tree.isValid())
            leftOut.add ("the root's type");

        return {};
    }

    // The caller's list may already hold entries; starting from its old size logs only those added
    // by this copy.
    const auto reportedBefore = leftOut.size();
    juce::ValueTree copy (tree.getType());
    copyInto (copy, tree, leftOut);

    for (int i = reportedBefore; i < leftOut.size(); ++i)
        juce::Logger::writeToLog ("Not written, not valid UTF-8: " + leftOut[i]);

    return copy;
}

juce::ValueTree KV_ReadableTree::copyOf (const juce::ValueTree& tree)
{
    juce::StringArray leftOut;
    return copyOf (tree, leftOut);
}
