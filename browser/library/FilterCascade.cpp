#include "browser/library/FilterCascade.h"

#include "patches/PatchIdentifiers.h"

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

bool isNumberedKind (const juce::Identifier& attribute)
{
    return attribute == ids::Types || attribute == ids::Timbres;
}

// Appends one copy of the patch for each of its numbered tags equal to tag.
void appendPerMatchingTag (const juce::ValueTree& patch, juce::ValueTree& dest, const juce::var& tag,
                           const juce::Identifier& attribute)
{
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
    for (int i = dest.getNumChildren(); --i >= 0;)
        if (dest.getChild (i)[property].toString() == tag)
            dest.removeChild (i, nullptr);
}
} // namespace

FilterCascade::FilterCascade (juce::ValueTree& libraryTree)
    : library (libraryTree),
      sets { juce::ValueTree ("Col_FVT"), juce::ValueTree ("Cat_FVT"), juce::ValueTree ("Type_FVT"),
             juce::ValueTree ("Timbre_FVT") }
{
}

juce::Identifier FilterCascade::numberedTag (const juce::Identifier& attribute, int k)
{
    static const auto types = makeNumbered (ids::Types);
    static const auto timbres = makeNumbered (ids::Timbres);
    if (k < cachedTagSlots && attribute == ids::Types)
        return types[(size_t) k];
    if (k < cachedTagSlots && attribute == ids::Timbres)
        return timbres[(size_t) k];
    return attribute.toString() + juce::String (k);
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
    for (const auto& row : listTree)
        if (static_cast<bool> (row[ids::Selected]))
            selectedTags.add (row.getType().toString());
    if (selectedTags.isEmpty())
        return;

    // Narrowing tag by tag leaves the source's patches that carry every selected tag.
    auto working = source.createCopy();
    for (const auto& selected : selectedTags)
    {
        dest.removeAllChildren (nullptr);
        for (const auto& patch : working)
            appendPerMatchingTag (patch, dest, selected, attribute);
        working = dest.createCopy();
    }
}

void FilterCascade::change (Column column, const juce::Identifier& tag, bool add, bool andMode, const juce::ValueTree& listTree)
{
    const auto index = (size_t) column;
    remembered[index] = tag;

    switch (column)
    {
        case Column::collection: filter (library, sets[0], tag, add, ids::Collection); break;
        case Column::category: filter (sets[0], sets[1], tag, add, ids::Category); break;
        case Column::types: doAndOrFiltering (andMode, sets[1], sets[2], tag, add, ids::Types, listTree); break;
        case Column::timbres: doAndOrFiltering (andMode, sets[2], sets[3], tag, add, ids::Timbres, listTree); break;
    }

    // Each list to the right is refilled with "ALL" selected, which copies the set to its left.
    for (auto right = index + 1; right < sets.size(); ++right)
    {
        remembered[right] = ids::All;
        sets[right].copyPropertiesAndChildrenFrom (sets[right - 1], nullptr);
    }
}

FilterCascade::Tags FilterCascade::collectTags (const juce::ValueTree& set)
{
    Tags tags;
    const auto addNumbered = [] (const juce::ValueTree& patch, const juce::Identifier& attribute, juce::StringArray& found) {
        for (int k = 0;; ++k)
        {
            const auto* value = patch.getPropertyPointer (numberedTag (attribute, k));
            if (value == nullptr)
                return;
            if (auto text = value->toString(); text.isNotEmpty())
                found.addIfNotAlreadyThere (text);
        }
    };
    for (const auto& patch : set)
    {
        if (auto collection = patch[ids::Collection].toString(); collection.isNotEmpty())
            tags.collections.addIfNotAlreadyThere (collection);
        if (auto category = patch[ids::Category].toString(); category.isNotEmpty())
            tags.categories.addIfNotAlreadyThere (category);
        addNumbered (patch, ids::Types, tags.types);
        addNumbered (patch, ids::Timbres, tags.timbres);
    }
    return tags;
}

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
