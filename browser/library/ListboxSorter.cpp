/*
 * Decides which of two list rows goes first. The comparators settle a special key first, such as
 * the "ALL" row, a rank or the favourite flag, and turn to compareNames for rows that key leaves
 * open. Names go through the ASCII routine, and reach the framework's slower comparison only when
 * that routine gives up. No state is kept between calls.
 */
#include "browser/library/ListboxSorter.h"

#include "patches/PatchIdentifiers.h"

namespace ids = Constants::PatchIdentifiers;

namespace
{
bool isAllRow (const juce::ValueTree& row)
{
    // Identifiers compare by their pooled text, so the match is exact, letter case included.
    return row.getType() == ids::All;
}

bool isNumber (const juce::var& value)
{
    return value.isInt() || value.isInt64() || value.isDouble() || value.isBool();
}

// The framework's case-insensitive natural comparison (juce::String::compareNatural) for
// texts of plain ASCII, without its per-character calls into the C library: sorting ten
// thousand patch names makes over a hundred thousand comparisons. Answers 2 when either
// text holds a character beyond ASCII, for the framework's own comparison to decide.
namespace Ascii
{
// Lies outside the -1, 0 and 1 of a real answer, so the caller can tell it apart.
constexpr int notAscii = 2;

bool isSpace (unsigned char c) { return c == ' ' || (c >= 9 && c <= 13); }
bool isDigit (unsigned char c) { return c >= '0' && c <= '9'; }
bool isLetterOrDigit (unsigned char c) { return isDigit (c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
unsigned char upper (unsigned char c) { return c >= 'a' && c <= 'z' ? (unsigned char) (c - 'a' + 'A') : c; }

// Digit runs with a leading zero compare digit by digit.
int compareLeft (const unsigned char* s1, const unsigned char* s2)
{
    // The first differing digit decides: "05" goes before "1", and "007" before "01". Without a
    // difference, the run that ends first goes first.
    for (;; ++s1, ++s2)
    {
        const bool digit1 = isDigit (*s1), digit2 = isDigit (*s2);
        if (! (digit1 || digit2)) return 0;
        if (! digit1) return -1;
        if (! digit2) return 1;
        if (*s1 != *s2) return *s1 < *s2 ? -1 : 1;
    }
}

// Other digit runs compare by value: the longer run is larger, else the first difference.
int compareRight (const unsigned char* s1, const unsigned char* s2)
{
    // A difference is only remembered in bias, because a longer run outweighs it. For "9" and "10"
    // the first digits set bias to 1, then the first run ends and the answer is -1. "12" and "13"
    // end together, so their bias of -1 stands.
    for (int bias = 0;; ++s1, ++s2)
    {
        const bool digit1 = isDigit (*s1), digit2 = isDigit (*s2);
        if (! (digit1 || digit2)) return bias;
        if (! digit1) return -1;
        if (! digit2) return 1;
        if (*s1 != *s2 && bias == 0) bias = *s1 < *s2 ? -1 : 1;
    }
}

int compareNatural (const char* first, const char* second)
{
    // Read as unsigned, since a UTF-8 byte beyond ASCII would be negative in a signed char and
    // slip past the 0x80 tests.
    auto s1 = reinterpret_cast<const unsigned char*> (first);
    auto s2 = reinterpret_cast<const unsigned char*> (second);
    for (bool firstLoop = true;; firstLoop = false)
    {
        if (*s1 >= 0x80 || *s2 >= 0x80)
            return notAscii;
        const bool space1 = isSpace (*s1), space2 = isSpace (*s2);
        // Spaces before the first character are ignored. Later, a gap on one side only decides:
        // "Pad" goes before "Pad A" because it ends there, and "Pad A" before "PadA". Gaps on both
        // sides match whatever their lengths.
        if (! firstLoop && (space1 != space2))
        {
            if (*s1 == 0) return -1;
            if (*s2 == 0) return 1;
            return space2 ? 1 : -1;
        }
        while (isSpace (*s1)) ++s1;
        while (isSpace (*s2)) ++s2;
        // Skipping spaces may have moved either pointer to a byte not yet tested.
        if (*s1 >= 0x80 || *s2 >= 0x80)
            return notAscii;

        if (isDigit (*s1) && isDigit (*s2))
        {
            // One leading zero on either side is enough for the digit-by-digit rule. Equal runs
            // answer 0 with s1 and s2 unmoved, and the loop then steps through their digits like
            // other characters.
            const int result = (*s1 == '0' || *s2 == '0') ? compareLeft (s1, s2) : compareRight (s1, s2);
            if (result != 0)
                return result;
        }

        auto c1 = *s1, c2 = *s2;
        if (c1 >= 0x80 || c2 >= 0x80)
            return notAscii;
        if (c1 != 0) ++s1;
        if (c2 != 0) ++s2;
        if (c1 != c2)
        {
            c1 = upper (c1);
            c2 = upper (c2);
        }
        if (c1 == c2)
        {
            if (c1 == 0)
                return 0;
            continue;
        }
        const bool alnum1 = isLetterOrDigit (c1), alnum2 = isLetterOrDigit (c2);
        // Punctuation and the end of a text go before letters and digits: "Pad-" and "Pad" both
        // precede "Pad1".
        if (alnum2 && ! alnum1) return -1;
        if (alnum1 && ! alnum2) return 1;
        return c1 < c2 ? -1 : 1;
    }
}
} // namespace Ascii

// -1 when first is less, otherwise 1; 1 also when the values do not compare.
int lessFirst (const juce::var& first, const juce::var& second)
{
    // Different number kinds meet as double, so an int 2 goes before a double 2.5.
    if (isNumber (first) && isNumber (second))
        return static_cast<double> (first) < static_cast<double> (second) ? -1 : 1;
    if (first.isString() && second.isString())
        return first.toString().compare (second.toString()) < 0 ? -1 : 1;
    return 1;
}
} // namespace

int ListboxSorter::compareNames (const juce::ValueTree& first, const juce::ValueTree& second)
{
    // The natural comparison folds the case of every differing character itself, so
    // lower-casing both texts first would give the same answer at the cost of two copies.
    const auto firstText = first.getType(), secondText = second.getType();
    const auto order = Ascii::compareNatural (firstText.getCharPointer().getAddress(), secondText.getCharPointer().getAddress());
    if (order != Ascii::notAscii)
        return order;
    const auto framework = firstText.toString().compareNatural (secondText.toString(), false);
    // Reduced to the sign, so both paths answer -1, 0 or 1.
    return (framework > 0) - (framework < 0);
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
    // Tested first because compareAllFirst also answers 0 for two ordinary rows, which would pass
    // for a tie.
    if (isAllRow (first) || isAllRow (second))
        return compareAllFirst (first, second);
    return compareNames (first, second);
}

int ListboxSorter::ZtoA::compareElements (const juce::ValueTree& first, const juce::ValueTree& second)
{
    if (isAllRow (first) || isAllRow (second))
        return compareAllFirst (first, second);
    // Only the names change places, so "ALL" stays on top in this order too.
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
    // A missing property reads as false, so such a row counts as no favourite.
    const bool firstIsFavourite = first[ids::Favourite];
    const bool secondIsFavourite = second[ids::Favourite];
    if (firstIsFavourite == secondIsFavourite)
        return compareNames (first, second);
    return firstIsFavourite ? -1 : 1;
}
