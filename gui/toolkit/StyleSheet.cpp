/*
 * Turns the current skin into colours and images. Each getter reads the skin member when called
 * and passes one candidate per skin through bySkin, so a new skin takes effect at the next call.
 * The image getters go through fetchForSkin, which loads the file whose name was chosen.
 */
#include "gui/toolkit/StyleSheet.h"

#include "resources/ImageFetch.h"

namespace
{
// Values outside the three skins (a damaged settings file) fall back to the last column.
template <typename T>
T bySkin(StyleSheet2::Skin skin, T mkI, T mkII, T mkIII, T other)
{
    // There is no default label, so a compiler can warn when a new enumerator is not handled. A
    // number outside the enum, such as 7, matches no case and reaches the return below.
    switch (skin)
    {
        case StyleSheet2::MKI: return mkI;
        case StyleSheet2::MKII: return mkII;
        case StyleSheet2::MKIII: return mkIII;
    }
    return other;
}

const juce::Colour lightGrey { 0xffc9c9c9 };
} // namespace

juce::Colour StyleSheet2::getGradingColour()
{
    // The candidates run MKI, MKII, MKIII, unknown: skin 1 gives gold, while 2 or a stray 9 gives
    // light grey.
    return bySkin(skin, blackColour, goldColour, lightGrey, lightGrey);
}

juce::Colour StyleSheet2::getLabelTextColour()
{
    // An unknown skin gets the default colour, which is fully transparent, so text drawn in it
    // does not show.
    return bySkin(skin, juce::Colour(0xff5a5a59), goldColour, lightGrey, juce::Colour());
}

juce::Colour StyleSheet2::getMacroColour()
{
    return bySkin(skin, purpleColour, greenColour, greenColour, greenColour);
}

juce::Colour StyleSheet2::getMacroGradingColour()
{
    const juce::Colour green { 0xff69d88c };
    return bySkin(skin, juce::Colour(0xff9c76f5), green, green, juce::Colour(0xff000000));
}

juce::Colour StyleSheet2::getMacroDraggableColour()
{
    return bySkin(skin, juce::Colours::white.darker(0.4f), goldColour, redColour, redColour);
}

namespace
{
juce::Image fetchForSkin(StyleSheet2::Skin skin, const char* mkI, const char* mkII, const char* mkIII)
{
    // An unknown skin leads to an empty path and so to a null image, without a fetch.
    const juce::String path = bySkin<const char*>(skin, mkI, mkII, mkIII, "");
    return path.isEmpty() ? juce::Image() : Paths::fetchImage(path);
}
} // namespace

// MKIII keeps the white rocker faces of MKI.
juce::Image StyleSheet2::getRockerSwitchOnImage()
{
    return fetchForSkin(skin, "White switch BLACK-DWN.png", "Grey switch BLACK-DWN.png", "White switch BLACK-DWN.png");
}

juce::Image StyleSheet2::getRockerSwitchOffImage()
{
    return fetchForSkin(skin, "White switch BLACK-UP.png", "Grey switch BLACK-UP.png", "White switch BLACK-UP.png");
}

juce::Image StyleSheet2::getXModCopyPasteButtonUp()
{
    return fetchForSkin(skin, "MXS3-WHITE-Button-up-43x43.png", "MXS3-GOLD-Button-up-43x43.png",
                        "MXS3-ORANGE-Button-up-43x43.png");
}

juce::Image StyleSheet2::getXModCopyPasteButtonDown()
{
    return fetchForSkin(skin, "MXS3-WHITE-Button-dwn-43x43.png", "MXS3-GOLD-Button-dwn-43x43.png",
                        "MXS3-ORANGE-Button-dwn-43x43.png");
}
