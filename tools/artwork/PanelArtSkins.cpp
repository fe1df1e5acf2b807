/*
 * Holds the one table of skin colours, which callers share by constant reference. The values are
 * given by position, so they must follow the member order of PanelSkin: a colour member added or
 * moved there shifts the later colours, and the compiler cannot tell one juce::Colour from
 * another.
 */
#include "tools/artwork/PanelArtSkins.h"

const std::array<PanelSkin, 3>& panelSkins()
{
    // Built once, on the first call. Colours are written as alpha, red, green, blue, so 0x8c000000
    // is a partly transparent black and 0xff a solid colour.
    static const std::array<PanelSkin, 3> skins { {
        { "White", "white",
          juce::Colour(0xffc4c7c9), juce::Colour(0xffa9acae),
          juce::Colour(0xfff6f6f4), juce::Colour(0xffe2e2df),
          juce::Colour(0xffffffff), juce::Colour(0xff8e9193), juce::Colour(0x8c000000),
          juce::Colour(0xff2e3133), juce::Colour(0xff5a5a59), juce::Colour(0xff6e6e6d),
          juce::Colour(0xff7fa9af), juce::Colour(0xff26292b), juce::Colour(0xff6a6c6d),
          juce::Colour(0xff0e1213), juce::Colour(0xff2a2d2f), false },
        { "Black", "black",
          juce::Colour(0xff101010), juce::Colour(0xff070707),
          juce::Colour(0xff232322), juce::Colour(0xff151515),
          juce::Colour(0xff3d3a2e), juce::Colour(0xff000000), juce::Colour(0xff5c5331),
          juce::Colour(0xffb8a55a), juce::Colour(0xff998a46), juce::Colour(0xff7a6f39),
          juce::Colour(0xff7a6f39), juce::Colour(0xff040404), juce::Colour(0xff7a6f39),
          juce::Colour(0xff050505), juce::Colour(0xff080808), true },
        { "Orange", "orange",
          juce::Colour(0xfffe5a0e), juce::Colour(0xffd94600),
          juce::Colour(0xff333334), juce::Colour(0xff242425),
          juce::Colour(0xff505052), juce::Colour(0xff0c0c0c), juce::Colour(0x8c000000),
          juce::Colour(0xfff2f2f2), juce::Colour(0xffc9c9c9), juce::Colour(0xffa8a8a8),
          juce::Colour(0xfffe5000), juce::Colour(0xff0a0a0a), juce::Colour(0xff8c8c8c),
          juce::Colour(0xff070707), juce::Colour(0xff161616), true },
    } };
    return skins;
}
