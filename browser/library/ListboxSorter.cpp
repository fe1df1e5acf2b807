#include "browser/library/ListboxSorter.h"

#include "patches/PatchIdentifiers.h"

namespace ids = Constants::PatchIdentifiers;

namespace
{
bool isAllRow (const juce::ValueTree& row)
{
    return row.getType() == ids::All;
}

bool isNumber (const juce::var& value)
{
    return value.isInt() || value.isInt64() || value.isDouble() || value.isBool();
}

// -1 when first is less, otherwise 1; 1 also when the values do not compare.
int lessFirst (const juce::var& first, const juce::var& second)
{
    if (isNumber (first) && isNumber (second))
        return static_cast<double> (first) < static_cast<double> (second) ? -1 : 1;
    if (first.isString() && second.isString())
        return first.toString().compare (second.toString()) < 0 ? -1 : 1;
    return 1;
}
} // namespace

int ListboxSorter::compareNames (const juce::ValueTree& first, const juce::ValueTree& second)
{
    const auto order = first.getType().toString().toLowerCase().compareNatural (second.getType().toString().toLowerCase());
    return (order > 0) - (order < 0);
}

int ListboxSorter::compareAllFirst (const juce::ValueTree& first, const juce::ValueTree& second)
{
    const bool firstIsAll = isAllRow (first), secondIsAll = isAllRow (second);
    if (firstIsAll == secondIsAll)
        return 0;
    return firstIsAll ? -1 : 1;
}

int ListboxSorter::compareNumberFirst (const juce::ValueTree& first, const juce::ValueTree& second,
                                       const juce::Identifier& property)
{
    const auto* firstValue = first.getPropertyPointer (property);
    const auto* secondValue = second.getPropertyPointer (property);
    if (firstValue != nullptr && secondValue != nullptr)
        return lessFirst (*firstValue, *secondValue);
    if (secondValue != nullptr)
        return 1;
    if (firstValue != nullptr)
        return -1;
    return compareNames (first, second);
}

int ListboxSorter::AtoZ::compareElements (const juce::ValueTree& first, const juce::ValueTree& second)
{
    if (isAllRow (first) || isAllRow (second))
        return compareAllFirst (first, second);
    return compareNames (first, second);
}

int ListboxSorter::ZtoA::compareElements (const juce::ValueTree& first, const juce::ValueTree& second)
{
    if (isAllRow (first) || isAllRow (second))
        return compareAllFirst (first, second);
    return compareNames (second, first);
}

int ListboxSorter::Collection::compareElements (const juce::ValueTree& first, const juce::ValueTree& second)
{
    if (isAllRow (first) || isAllRow (second))
        return compareAllFirst (first, second);
    return compareNumberFirst (first, second, ids::ColumnOrder);
}

int ListboxSorter::Alpha::compareElements (const juce::ValueTree& first, const juce::ValueTree& second)
{
    return compareNumberFirst (first, second, ids::Alpha);
}

int ListboxSorter::Fav::compareElements (const juce::ValueTree& first, const juce::ValueTree& second)
{
    const bool firstIsFavourite = first[ids::Favourite];
    const bool secondIsFavourite = second[ids::Favourite];
    if (firstIsFavourite == secondIsFavourite)
        return compareNames (first, second);
    return firstIsFavourite ? -1 : 1;
}
