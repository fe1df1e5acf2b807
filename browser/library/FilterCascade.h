#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <array>

// The metadata library narrowed in four steps, from left to right: collection,
// category, types, timbres. Each step keeps its result as a set of copies of
// library nodes. A change in one column recomputes that column's set once and
// leaves every set to its right a copy of it with "ALL" remembered, which is
// where the lists' own "ALL" re-selections would bring them step by step.
// Types and timbres match any selected tag (OR) or all of them (AND). Tags
// compare exactly, case included. Message thread only; needs no window.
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
    void change (Column column, const juce::Identifier& tag, bool add, bool andMode, const juce::ValueTree& listTree);

    juce::ValueTree& set (Column column) noexcept { return sets[(size_t) column]; }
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

    // "types0", "types1", ...: the numbered property holding a patch's k-th tag.
    static juce::Identifier numberedTag (const juce::Identifier& attribute, int k);

    juce::ValueTree& library;

private:
    std::array<juce::ValueTree, 4> sets;
    std::array<juce::Identifier, 4> remembered;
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
