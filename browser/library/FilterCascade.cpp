/*
 * Narrows the patch library through a row of sets, each drawn from the one to its left, and
 * matches patch names for the search field. change() updates one column's set, then marks the sets
 * to its right as standing for their neighbours. The standsForLeft flags steer the rest:
 * contents() walks past marked sets, while makeCopies() fills them before one is edited or handed
 * out. In OR mode the deselection of "ALL" must reach change() before a tag's selection, since
 * matching patches are appended to whatever the set holds.
 */
#include "browser/library/FilterCascade.h"

#include "patches/PatchIdentifiers.h"

#include <unordered_set>

namespace ids = Constants::PatchIdentifiers;

namespace
{
constexpr int cachedTagSlots = 32;

std::array<juce::Identifier, cachedTagSlots> makeNumbered (const juce::Identifier& attribute)
{
    std::array<juce::Identifier, cachedTagSlots> names;
    for (int k = 0; k < cachedTagSlots; ++k)
        names[(size_t) k] = attribute.toString() + juce::String (k);
    return names;
}

// These kinds spread their tags over numbered properties; other attributes hold one value under
// the plain name.
bool isNumberedKind (const juce::Identifier& attribute)
{
    return attribute == ids::Types || attribute == ids::Timbres;
}

// Appends one copy of the patch for each of its numbered tags equal to tag.
void appendPerMatchingTag (const juce::ValueTree& patch, juce::ValueTree& dest, const juce::var& tag,
                           const juce::Identifier& attribute)
{
    // The first missing number ends the search, so numbers must run without a gap: with types0 and
    // types2 but no types1, types2 is not compared.
    for (int k = 0;; ++k)
    {
        const auto* value = patch.getPropertyPointer (FilterCascade::numberedTag (attribute, k));
        if (value == nullptr)
            return;
        if (value->toString() == tag.toString())
            dest.appendChild (patch.createCopy(), nullptr);
    }
}

void removeEvery (juce::ValueTree& dest, const juce::Identifier& property, const juce::String& tag)
{
    // Runs from the end because removing a child shifts those after it. A patch without the
    // property reads as empty text, so only an empty tag would match it.
    for (int i = dest.getNumChildren(); --i >= 0;)
        if (dest.getChild (i)[property].toString() == tag)
            dest.removeChild (i, nullptr);
}
} // namespace

// No set stands for its neighbour yet, so contents() is empty for every column until the first
// change().
FilterCascade::FilterCascade (juce::ValueTree& libraryTree)
    : library (libraryTree),
      sets { juce::ValueTree ("Col_FVT"), juce::ValueTree ("Cat_FVT"), juce::ValueTree ("Type_FVT"),
             juce::ValueTree ("Timbre_FVT") }
{
}

const juce::Identifier& FilterCascade::numberedTag (const juce::Identifier& attribute, int k)
{
    // Making an identifier looks its text up in the string pool, too slow once per patch and tag.
    static const auto types = makeNumbered (ids::Types);
    static const auto timbres = makeNumbered (ids::Timbres);
    if (k < cachedTagSlots && attribute == ids::Types)
        return types[(size_t) k];
    if (k < cachedTagSlots && attribute == ids::Timbres)
        return timbres[(size_t) k];
    // Numbers from 32 up, and other attributes, share this one identifier per thread, so the next
    // such call overwrites the text behind an earlier reference.
    thread_local juce::Identifier other;
    other = attribute.toString() + juce::String (k);
    return other;
}

void FilterCascade::filter (const juce::ValueTree& source, juce::ValueTree& dest, const juce::Identifier& tag, bool add,
                            const juce::Identifier& attribute)
{
    if (tag == ids::All)
    {
        if (add)
            dest.copyPropertiesAndChildrenFrom (source, nullptr);
        else
            dest.removeAllChildren (nullptr);
        return;
    }

    const juce::var tagText (tag.toString());
    if (add)
    {
        for (const auto& patch : source)
        {
            if (isNumberedKind (attribute))
                appendPerMatchingTag (patch, dest, tagText, attribute);
            else if (patch[attribute].toString() == tag.toString())
                dest.appendChild (patch.createCopy(), nullptr);
        }
        return;
    }

    if (! isNumberedKind (attribute))
    {
        removeEvery (dest, attribute, tag.toString());
        return;
    }
    // Tags numbered 10 or above are not looked at when removing.
    for (int k = 0; k < 10; ++k)
        removeEvery (dest, numberedTag (attribute, k), tag.toString());
}

void FilterCascade::doAndOrFiltering (bool andMode, const juce::ValueTree& source, juce::ValueTree& dest,
                                      const juce::Identifier& tag, bool add, const juce::Identifier& attribute,
                                      const juce::ValueTree& listTree)
{
    if (! andMode || tag == ids::All)
    {
        filter (source, dest, tag, add, attribute);
        return;
    }

    juce::Array<juce::var> selectedTags;
    // A list row carries its tag as the type name of its tree node.
    for (const auto& row : listTree)
        if (static_cast<bool> (row[ids::Selected]))
            selectedTags.add (row.getType().toString());
    if (selectedTags.isEmpty())
        return;

    // Narrowing tag by tag leaves the source's patches that carry every selected tag.
    auto working = source.createCopy();
    // With Bass and Lead selected, and patches A (Bass, Lead) and B (Bass), the first pass keeps A
    // and B and the second only A.
    for (const auto& selected : selectedTags)
    {
        dest.removeAllChildren (nullptr);
        for (const auto& patch : working)
            appendPerMatchingTag (patch, dest, selected, attribute);
        // The copy is needed because a ValueTree is a handle to a shared node: a plain assignment
        // would let the next pass empty working along with dest.
        working = dest.createCopy();
    }
}

juce::ValueTree& FilterCascade::set (Column column)
{
    makeCopies ((size_t) column);
    return sets[(size_t) column];
}

const juce::ValueTree& FilterCascade::contents (Column column) const
{
    return contents ((size_t) column);
}

// Returns handles to the cascade's own nodes, not copies, so edits made through them show in the
// sets.
std::vector<juce::ValueTree> FilterCascade::heldSets() const
{
    std::vector<juce::ValueTree> held;
    for (size_t index = 0; index < sets.size(); ++index)
        if (! standsForLeft[index])
            held.push_back (sets[index]);
    return held;
}

const juce::ValueTree& FilterCascade::contents (size_t index) const
{
    // If timbres, types and category are marked, contents of timbres comes from the collection
    // set. Index 0 returns before the decrement, so the unsigned index cannot wrap.
    for (;; --index)
    {
        if (! standsForLeft[index])
            return sets[index];
        if (index == 0)
            return library;
    }
}

void FilterCascade::standForLeft (size_t index)
{
    sets[index].removeAllChildren (nullptr);
    standsForLeft[index] = true;
}

// Works leftwards first, since a marked neighbour is empty and copying it would lose its patches.
// The recursion stops at the first set that already has its own copies.
void FilterCascade::makeCopies (size_t index)
{
    if (! standsForLeft[index])
        return;
    if (index > 0)
        makeCopies (index - 1);
    sets[index].copyPropertiesAndChildrenFrom (index > 0 ? sets[index - 1] : library, nullptr);
    standsForLeft[index] = false;
}

// Leaves a set that is truly empty. With the flag still up, the same lack of children would be
// read as "same as the left neighbour".
void FilterCascade::clear (size_t index)
{
    sets[index].removeAllChildren (nullptr);
    standsForLeft[index] = false;
}

bool FilterCascade::change (Column column, const juce::Identifier& tag, bool add, bool andMode, const juce::ValueTree& listTree)
{
    const auto index = (size_t) column;
    // A set whose copies were made through set() no longer stands for its neighbour, so selecting
    // "ALL" there again counts as a change and drops them.
    const bool copiesLeft = tag == ids::All && add;
    // "ALL" again over a set that already copies its neighbour changes nothing. The
    // library is not followed here, so a collection click always counts as a change.
    if (index > 0 && copiesLeft && standsForLeft[index] && remembered[index] == ids::All)
        return false;

    remembered[index] = tag;
    // Indexed by Column, so the order has to follow that enum.
    const juce::Identifier attributes[] = { ids::Collection, ids::Category, ids::Types, ids::Timbres };
    const auto& attribute = attributes[index];

    if (copiesLeft)
        standForLeft (index);
    else if (tag == ids::All)
        clear (index);
    else if (index >= 2 && andMode)
    {
        // The set is rebuilt from its source unless no tag is selected, when it stays.
        if (hasSelectedRow (listTree))
        {
            clear (index);
            doAndOrFiltering (true, contents (index - 1), sets[index], tag, add, attribute, listTree);
        }
    }
    else
    {
        // Both directions edit the set in place: a removal needs the patches to be there, and an
        // append must land among the set's own copies.
        makeCopies (index);
        filter (index > 0 ? contents (index - 1) : library, sets[index], tag, add, attribute);
    }

    // Each list to the right is refilled with "ALL" selected, which copies the set to its left.
    for (auto right = index + 1; right < sets.size(); ++right)
    {
        remembered[right] = ids::All;
        standForLeft (right);
    }
    return true;
}

bool FilterCascade::hasSelectedRow (const juce::ValueTree& listTree)
{
    for (const auto& row : listTree)
        if (static_cast<bool> (row[ids::Selected]))
            return true;
    return false;
}

namespace
{
// Keeps each tag's first appearance; the set makes the test for one cheap in a large library.
struct FirstSeen
{
    // Takes a pointer so that a missing property, which arrives as null, is skipped just as empty
    // text is.
    void add (const juce::var* value, juce::StringArray& into)
    {
        if (value == nullptr)
            return;
        auto text = value->toString();
        if (text.isNotEmpty() && seen.insert (text).second)
            into.add (std::move (text));
    }

    std::unordered_set<juce::String> seen;
};
} // namespace

// Gathers the four kinds in one pass over the patches. Numbered tags are read up to the first
// missing number.
FilterCascade::Tags FilterCascade::collectTags (const juce::ValueTree& set)
{
    Tags tags;
    FirstSeen collections, categories, types, timbres;
    const auto addNumbered = [] (const juce::ValueTree& patch, const juce::Identifier& attribute, FirstSeen& seen,
                                 juce::StringArray& into) {
        for (int k = 0;; ++k)
        {
            const auto* value = patch.getPropertyPointer (numberedTag (attribute, k));
            if (value == nullptr)
                return;
            seen.add (value, into);
        }
    };
    for (const auto& patch : set)
    {
        collections.add (patch.getPropertyPointer (ids::Collection), tags.collections);
        categories.add (patch.getPropertyPointer (ids::Category), tags.categories);
        addNumbered (patch, ids::Types, types, tags.types);
        addNumbered (patch, ids::Timbres, timbres, tags.timbres);
    }
    return tags;
}

// "~bass" stores "bass" and returns true; "~" alone also returns true but leaves no text, so
// matches() then accepts every patch.
bool PatchSearch::take (const juce::String& fieldText)
{
    const bool wholeLibrary = fieldText.startsWithChar ('~');
    text = wholeLibrary ? fieldText.substring (1) : fieldText;
    return wholeLibrary;
}

bool PatchSearch::matches (const juce::ValueTree& patch) const
{
    return ! isActive() || patch[ids::Name].toString().containsIgnoreCase (text);
}
