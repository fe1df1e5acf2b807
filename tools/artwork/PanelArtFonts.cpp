/*
 * Makes fonts from the embedded faces, creating each typeface on first request and reusing it for
 * later heights. labelFont and roundFont differ only in the family they pass to embeddedFont.
 */
#include "tools/artwork/PanelArtFonts.h"

#include <map>
#include <utility>

namespace
{
juce::Font embeddedFont(std::string_view family, EmbeddedFontFaces::Weight weight, float height)
{
    // The keys hold views, not copies, of the family names, so a family must outlive the map, as
    // the string literals passed below do.
    static std::map<std::pair<std::string_view, EmbeddedFontFaces::Weight>, juce::Typeface::Ptr> typefaces;
    auto& typeface = typefaces[{ family, weight }];
    if (typeface == nullptr)
    {
        const auto* face = EmbeddedFontFaces::find(family, weight);
        jassert(face != nullptr);
        typeface = juce::Typeface::createSystemTypefaceFor(face->data, (size_t) face->size);
    }
    return juce::Font(typeface).withHeight(height);
}
} // namespace

namespace PanelArtFonts
{
juce::Font labelFont(float height, EmbeddedFontFaces::Weight weight)
{
    return embeddedFont("Oswald", weight, height);
}

juce::Font roundFont(float height, EmbeddedFontFaces::Weight weight)
{
    return embeddedFont("Sintony", weight, height);
}
} // namespace PanelArtFonts
