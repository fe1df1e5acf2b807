#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <vector>

// The metadata library narrowed in four steps, from left to right: collection,
// category, types, timbres. Each step keeps its result as a set of copies of
// library nodes. A change in one column recomputes that column's set once and
// leaves every set to its right a copy of it with "ALL" remembered, which is
// where the lists' own "ALL" re-selections would bring them step by step.
// Types and timbres match any selected tag (OR) or all of them (AND). Tags
// compare exactly, case included. Message thread only; needs no window.
//
// A set that is a copy of its left neighbour (the library, for the collection
// set) is made only when someone asks for it (set()); until then contents()
// reads the neighbour, so a click over a large library copies nothing. The
// collection set thus follows the library while "ALL" is selected; whoever
// changes the library selects a collection row again, as a rescan does.
class FilterCascade
{
public:
    enum class Column
    {
        collection,
        category,
        types,
        timbres
    };

    // The tags of a set's patches, each once, in the order first seen.
    struct Tags
    {
        juce::StringArray collections, categories, types, timbres;
    };

    // The cascade reads the library tree in place; it must outlive the cascade.
    explicit FilterCascade (juce::ValueTree& libraryTree);

    // A row of `column` with `tag` was selected (add) or deselected. For types and
    // timbres, `listTree` is that list's tree, whose "selected" rows AND mode reads.
    // False when nothing changed: "ALL" selected again over an unchanged set to its left.
    bool change (Column column, const juce::Identifier& tag, bool add, bool andMode, const juce::ValueTree& listTree);

    // The set itself, its copies made first if it still stands for its left neighbour.
    juce::ValueTree& set (Column column);
    // What the set holds, without copying: the set itself or the neighbour it copies.
    const juce::ValueTree& contents (Column column) const;
    // The sets holding copies of their own; the others read these or the library. What
    // changes a patch's node in the library and in these changes it in every set.
    std::vector<juce::ValueTree> heldSets() const;
    const juce::Identifier& rememberedTag (Column column) const noexcept { return remembered[(size_t) column]; }

    static Tags collectTags (const juce::ValueTree& set);

    // One OR step: "ALL" copies source (add) or empties dest; another tag appends
    // the source's matching patches (add) or removes dest's matching patches.
    static void filter (const juce::ValueTree& source, juce::ValueTree& dest, const juce::Identifier& tag, bool add,
                        const juce::Identifier& attribute);
    // A types or timbres step; AND mode keeps the source's patches carrying every
    // tag selected in listTree, and leaves dest as it is when none is selected.
    static void doAndOrFiltering (bool andMode, const juce::ValueTree& source, juce::ValueTree& dest,
                                  const juce::Identifier& tag, bool add, const juce::Identifier& attribute,
                                  const juce::ValueTree& listTree);

    // "types0", "types1", ...: the numbered property holding a patch's k-th tag. The
    // reference stays valid until the next call.
    static const juce::Identifier& numberedTag (const juce::Identifier& attribute, int k);

    juce::ValueTree& library;

private:
    void standForLeft (size_t index);
    void makeCopies (size_t index);
    void clear (size_t index);
    static bool hasSelectedRow (const juce::ValueTree& listTree);
    const juce::ValueTree& contents (size_t index) const;

    std::array<juce::ValueTree, 4> sets;
    std::array<juce::Identifier, 4> remembered;
    // True while the set is a copy of its left neighbour not yet made.
    std::array<bool, 4> standsForLeft {};
};

// The patch list's search: the field's text without a leading '~', which asks
// for the whole library instead of the filtered set; case is ignored.
class PatchSearch
{
public:
    // Takes the field's text; true when it searches the whole library.
    bool take (const juce::String& fieldText);
    bool isActive() const noexcept { return text.isNotEmpty(); }
    bool matches (const juce::ValueTree& patch) const;
    const juce::String& getText() const noexcept { return text; }

private:
    juce::String text;
};
