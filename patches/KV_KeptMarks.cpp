/*
 * Holds the marks as one tree with a child for each path, loaded once on construction and written
 * back whole after each change. Laying the marks over a library only reads them, and changes the
 * library's nodes in place.
 */
#include "patches/KV_KeptMarks.h"

#include "patches/KV_GzipHandler.h"
#include "patches/PatchIdentifiers.h"

namespace ids = Constants::PatchIdentifiers;

namespace
{
const juce::Identifier marksType { "KEPT_MARKS" };
const juce::Identifier markType { "Mark" };
} // namespace

KV_KeptMarks::KV_KeptMarks (juce::File marksFile) : file (std::move (marksFile))
{
    // A failed read gives an invalid tree, which has no type, so it is replaced by an empty one
    // just as a tree of another type is.
    marks = KV_GzipHandler::getValueTreeFromFile (file);
    if (! marks.hasType (marksType))
        marks = juce::ValueTree (marksType);
}

bool KV_KeptMarks::keep (const juce::String& path, const juce::Identifier& property, int value)
{
    auto mark = marks.getChildWithProperty (ids::Path, path);
    if (! mark.isValid())
    {
        mark = juce::ValueTree (markType, { { ids::Path, path } });
        marks.appendChild (mark, nullptr);
    }
    mark.setProperty (property, value, nullptr);
    return store();
}

bool KV_KeptMarks::forget (const juce::String& path, const juce::Identifier& property)
{
    auto mark = marks.getChildWithProperty (ids::Path, path);
    if (! mark.hasProperty (property))
        return true;
    mark.removeProperty (property, nullptr);
    // Only the path is left, so the node holds no mark. With both favourite and alpha kept,
    // dropping one leaves two properties and the node stays.
    if (mark.getNumProperties() == 1)
        marks.removeChild (mark, nullptr);
    return store();
}

void KV_KeptMarks::applyTo (juce::ValueTree& library) const
{
    for (const auto& mark : marks)
        for (auto node : library)
        {
            if (node[ids::Path].toString() != mark[ids::Path].toString())
                continue;
            if (mark.hasProperty (ids::Favourite))
                node.setProperty (ids::Favourite, static_cast<int> (mark[ids::Favourite]), nullptr);
            if (! mark.hasProperty (ids::Alpha))
                continue;
            // A kept rank of 0 or 3 is set on the node, while -1 takes away the rank the file gave
            // it.
            if (const auto rank = static_cast<int> (mark[ids::Alpha]); rank >= 0)
                node.setProperty (ids::Alpha, rank, nullptr);
            else
                node.removeProperty (ids::Alpha, nullptr);
        }
}

bool KV_KeptMarks::store() const
{
    return KV_GzipHandler::writeValueTreeToFile (marks, file);
}
