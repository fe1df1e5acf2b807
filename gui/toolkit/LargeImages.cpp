/*
 * Maps each skin to the paths of its section backdrops and hands the large images to the
 * prefetcher in one list.
 */
#include "gui/toolkit/LargeImages.h"

#include "resources/ImageFetch.h"

const char* LargeImages::mainSectionBackground(StyleSheet2::Skin skin)
{
    switch (skin)
    {
        case StyleSheet2::MKI: return "Backgrounds/White/Morvex_main_section_white.png";
        case StyleSheet2::MKII: return "Backgrounds/Black/Morvex_main_section_black.png";
        case StyleSheet2::MKIII: return "Backgrounds/Orange/Morvex_main_section_orange.png";
    }
    // Reached only by a value outside the three skins; callers must be ready for null, as prefetch
    // is.
    return nullptr;
}

const char* LargeImages::effectsSectionBackground(StyleSheet2::Skin skin)
{
    switch (skin)
    {
        case StyleSheet2::MKI: return "Backgrounds/White/Morvex_fx_section_white.png";
        case StyleSheet2::MKII: return "Backgrounds/Black/Morvex_fx_section_black.png";
        case StyleSheet2::MKIII: return "Backgrounds/Orange/Morvex_fx_section_orange.png";
    }
    return nullptr;
}

void LargeImages::prefetch(StyleSheet2::Skin skin)
{
    // The orange backdrops are requested whatever the skin.
    juce::StringArray paths { editorBackground, effectsKnob, effectsKnobShadow, vintageKnob, octaveRocker,
                              mainSectionBackground(StyleSheet2::MKIII), effectsSectionBackground(StyleSheet2::MKIII) };
    // For MKIII both backdrops are already listed, so nothing is added; MKI adds its two white
    // ones.
    for (const auto* backdrop : { mainSectionBackground(skin), effectsSectionBackground(skin) })
        if (backdrop != nullptr)
            paths.addIfNotAlreadyThere(backdrop);
    Paths::prefetchImages(paths);
}
