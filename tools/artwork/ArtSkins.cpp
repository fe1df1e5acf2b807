/*
 * Holds the one table of skin names and colours that the button drawing loops over.
 */
#include "tools/artwork/ArtSkins.h"

const std::array<ArtSkin, 3>& artSkins()
{
    // Values follow the field order of ArtSkin, and the first six are all strings, so a swapped
    // pair still compiles and only shows up as wrong file names. The words differ within a skin:
    // MKII uses Black for its folder but Gold for its waveforms.
    static const std::array<ArtSkin, 3> skins {
        ArtSkin { "MKI", "White", "White", "WHITE", "White", "Blue switch-on-41x61.png",
                  juce::Colour (0xffe4e4e1), juce::Colour (0xff2f8cff),
                  { juce::Colour (0xfffbfbf9), juce::Colour (0xffc9cac6), juce::Colour (0xff8c8d89), 4.0f },
                  juce::Colour (0xff3a3b3d) },
        ArtSkin { "MKII", "Black", "Gold", "GOLD", "Grey", "Grey switch-on-41x61.png",
                  juce::Colour (0xff161616), juce::Colour (0xffd9c36a),
                  { juce::Colour (0xff343432), juce::Colour (0xff141413), juce::Colour (0xff7a6f39), 4.0f },
                  juce::Colour (0xff998a46) },
        ArtSkin { "MKIII", "Orange", "Orange", "ORANGE", "White", "White switch-on-41x61.png",
                  juce::Colour (0xff2a2a2c), juce::Colour (0xfffe5000),
                  { juce::Colour (0xff3d3d40), juce::Colour (0xff1d1d1f), juce::Colour (0xff0c0c0d), 4.0f },
                  juce::Colour (0xfffe6a1f) },
    };
    return skins;
}
