/*
 * Resolves font requests to embedded faces, creating each typeface on demand, and installs one
 * shared instance as the default look.
 */
#include "gui/toolkit/DefaultLookAndFeel.h"

#include "gui/toolkit/EmbeddedFontFaces.h"

juce::Typeface::Ptr Morvex_DefaultLookAndFeel::getTypefaceForFont(const juce::Font& font)
{
    const auto family = font.getTypefaceName().toStdString();
    const auto style = font.getTypefaceStyle().toStdString();
    // The nearest weight may be served: "Sintony" in semi-bold has no exact face and gets the
    // regular one.
    const auto* face = EmbeddedFontFaces::find(family, EmbeddedFontFaces::weightOfStyle(style));
    if (face == nullptr)
        return juce::LookAndFeel_V4::getTypefaceForFont(font);

    auto& typeface = typefaces[face->data];
    if (typeface == nullptr)
        typeface = juce::Typeface::createSystemTypefaceFor(face->data, (size_t) face->size);
    return typeface;
}

Morvex_DefaultLookAndFeel& installDefaultLookAndFeel()
{
    static Morvex_DefaultLookAndFeel lookAndFeel;
    // Without this check, repeated calls would needlessly empty the typeface cache, which is
    // cleared so that earlier lookups are resolved again through this look.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() != &lookAndFeel)
    {
        juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel);
        juce::Typeface::clearTypefaceCache();
    }
    return lookAndFeel;
}
