#pragma once

#include <MorvexFonts.h>

#include <array>
#include <string_view>

// The font faces built into the program and the family names and weights the GUI asks for
// them by. Header-only, so the artwork program draws its labels with the very same faces.
namespace EmbeddedFontFaces
{
enum class Weight
{
    regular,
    semiBold,
    bold
};

struct Face
{
    std::string_view family;
    Weight weight;
    const char* data;
    int size;
};

inline const std::array<Face, 8>& all()
{
    static const std::array<Face, 8> faces { {
        { "Digital-7 Italic", Weight::regular, MorvexFonts::DSEG14ClassicItalic_ttf, MorvexFonts::DSEG14ClassicItalic_ttfSize },
        { "Oswald", Weight::regular, MorvexFonts::RobotoCondensedRegular_ttf, MorvexFonts::RobotoCondensedRegular_ttfSize },
        { "Oswald", Weight::semiBold, MorvexFonts::RobotoCondensedMedium_ttf, MorvexFonts::RobotoCondensedMedium_ttfSize },
        { "Oswald", Weight::bold, MorvexFonts::RobotoCondensedBold_ttf, MorvexFonts::RobotoCondensedBold_ttfSize },
        { "Sintony", Weight::regular, MorvexFonts::LatoRegular_ttf, MorvexFonts::LatoRegular_ttfSize },
        { "Sintony", Weight::bold, MorvexFonts::LatoBold_ttf, MorvexFonts::LatoBold_ttfSize },
        { "Arial", Weight::regular, MorvexFonts::LiberationSansRegular_ttf, MorvexFonts::LiberationSansRegular_ttfSize },
        { "Arial", Weight::bold, MorvexFonts::LiberationSansBold_ttf, MorvexFonts::LiberationSansBold_ttfSize },
    } };
    return faces;
}

// The face of a family closest to the weight asked for: the exact weight, else the heaviest
// lighter one the family has, else its first face; nullptr for a family that is not built in.
inline const Face* find(std::string_view family, Weight weight)
{
    const Face* best = nullptr;
    for (const auto& face : all())
    {
        if (face.family != family)
            continue;
        if (face.weight == weight)
            return &face;
        if (best == nullptr || (face.weight < weight && (best->weight > weight || face.weight > best->weight)))
            best = &face;
    }
    return best;
}
// The weight a framework style name asks for ("Regular", "SemiBold", "Semi Bold", "Medium",
// "Bold", "Bold Italic", ...): italics have no faces of their own and draw upright.
inline Weight weightOfStyle(std::string_view style)
{
    const auto has = [style](std::string_view word) { return style.find(word) != std::string_view::npos; };
    if (has("Semi") || has("semi") || has("Demi") || has("demi") || has("Medium") || has("medium"))
        return Weight::semiBold;
    if (has("Bold") || has("bold") || has("Heavy") || has("Black"))
        return Weight::bold;
    return Weight::regular;
}
} // namespace EmbeddedFontFaces
