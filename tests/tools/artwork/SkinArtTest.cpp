/*
 * Compares images from the packed archive with each other, so that a face missing from a skin, or
 * drawn alike where two should differ, fails a test. The first test works from a table of paths,
 * one per skin for each face, and checks every row for presence and then for pairs that look the
 * same. The other two tests name their files themselves and look at size, whole pixels or single
 * points. They all read through the one ShippedArchive that get() builds on first use, so no test
 * depends on another having run.
 */
#include "tests/support/SamePixels.h"
#include "tests/tools/artwork/ShippedArchive.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
// The image each skin shows for one face, as the look-and-feels fetch it: MKI, MKII, MKIII.
struct SkinFamily
{
    juce::String face;
    std::array<juce::String, 3> paths;
};

// Builds 31 rows on each call: seven written out, two for the unlit delay icons, twenty for the
// waveforms and two for the section backgrounds.
std::vector<SkinFamily> skinFamilies()
{
    // A path repeated in a row means those skins share one image. For the rocker, MKI and MKIII
    // both show the white switch, so only MKII is compared with each of them.
    std::vector<SkinFamily> families {
        { "rocker on", { "White switch BLACK-DWN.png", "Grey switch BLACK-DWN.png", "White switch BLACK-DWN.png" } },
        { "rocker off", { "White switch BLACK-UP.png", "Grey switch BLACK-UP.png", "White switch BLACK-UP.png" } },
        { "on/off rocker on", { "Blue switch-on-41x61.png", "Grey switch-on-41x61.png", "White switch-on-41x61.png" } },
        { "XMod button up", { "MXS3-WHITE-Button-up-43x43.png", "MXS3-GOLD-Button-up-43x43.png", "MXS3-ORANGE-Button-up-43x43.png" } },
        { "XMod button down",
          { "MXS3-WHITE-Button-dwn-43x43.png", "MXS3-GOLD-Button-dwn-43x43.png", "MXS3-ORANGE-Button-dwn-43x43.png" } },
        { "delay link on", { "Delay Switch Icons/On/Delay-link-icon-on.png", "Delay Switch Icons/On/Delay-link-icon-on.png",
                             "Delay Switch Icons/On/Delay-link-icon-on.png" } },
        { "delay arrow on", { "Delay Switch Icons/On/Delay-arrow-icon-on.png", "Delay Switch Icons/On/Delay-arrow-icon-on.png",
                              "Delay Switch Icons/On/Delay-arrow-icon-on.png" } },
    };
    for (auto icon : { "link", "arrow" })
        families.push_back ({ juce::String ("delay ") + icon + " off",
                              { juce::String ("Delay Switch Icons/White/Delay-") + icon + "-icon-off.png",
                                juce::String ("Delay Switch Icons/Black/Delay-") + icon + "-icon-off.png",
                                juce::String ("Delay Switch Icons/Orange/Delay-") + icon + "-icon-off.png" } });
    for (int n = 1; n <= 10; ++n)
    {
        // The slash leads the name so that it can follow any folder: for n = 3 the unlit white
        // face is Waveforms/White/Waveform-3-off.png.
        const auto name = "/Waveform-" + juce::String (n);
        const auto on = "Waveforms/On (Dark)" + name + "-on.png";
        families.push_back ({ "waveform " + juce::String (n) + " on", { on, on, on } });
        families.push_back ({ "waveform " + juce::String (n) + " off",
                              { "Waveforms/White" + name + "-off.png", "Waveforms/Gold" + name + "-off.png",
                                "Waveforms/Orange" + name + "-off.png" } });
    }
    families.push_back ({ "main section", { "Backgrounds/White/Morvex_main_section_white.png",
                                            "Backgrounds/Black/Morvex_main_section_black.png",
                                            "Backgrounds/Orange/Morvex_main_section_orange.png" } });
    families.push_back ({ "FX section", { "Backgrounds/White/Morvex_fx_section_white.png",
                                          "Backgrounds/Black/Morvex_fx_section_black.png",
                                          "Backgrounds/Orange/Morvex_fx_section_orange.png" } });
    return families;
}

}

TEST (ArtworkSkins, EverySkinHasItsFaceAndSkinsThatDifferLookDifferent)
{
    const auto& archive = ShippedArchive::get();
    for (const auto& family : skinFamilies())
    {
        for (const auto& path : family.paths)
            EXPECT_TRUE (archive.has (path)) << family.face << ": " << path;
        // Takes the pairs (0, 1), (0, 2) and (1, 2), each once. Equal paths are skipped, as an
        // image is bound to match itself.
        for (size_t a = 0; a < 3; ++a)
            for (size_t b = a + 1; b < 3; ++b)
                if (family.paths[a] != family.paths[b])
                {
                    EXPECT_FALSE (samePixels (archive.image (family.paths[a]), archive.image (family.paths[b])))
                        << family.face << ": " << family.paths[a] << " and " << family.paths[b];
                }
    }
}

// The two states of one switch must be told apart at a glance.
TEST (ArtworkSkins, SwitchStatesDiffer)
{
    const std::pair<const char*, const char*> states[] {
        { "White switch BLACK-UP.png", "White switch BLACK-DWN.png" },
        { "Grey switch BLACK-UP.png", "Grey switch BLACK-DWN.png" },
        { "Grey switch-off-41x61.png", "Grey switch-on-41x61.png" },
        { "Noise_switch-white-41x61.png", "Noise_switch-pink-41x61.png" },
        { "BypassLight-off-31x31.png", "BypassLight-on-31x31.png" },
        { "Lock-open-39x39.png", "Lock-closed-39x39.png" },
        { "CF button-off.png", "CF button-on.png" },
        { "Undo-btn-off.png", "Undo-btn-on.png" },
        { "Keyboard/MXS3-whitekey-up.png", "Keyboard/MXS3-whitekey-dwn.png" },
        { "Keyboard/Blackkey-up.png", "Keyboard/Blackkey-dwn.png" },
    };
    for (const auto& [off, on] : states)
    {
        const auto a = ShippedArchive::get().image (off), b = ShippedArchive::get().image (on);
        // Two states of different sizes fail here, whatever the pixel comparison says of them.
        EXPECT_EQ (a.getBounds(), b.getBounds()) << off;
        EXPECT_FALSE (samePixels (a, b)) << off << " and " << on;
    }
}

// The four focus corners are one bracket turned into each corner: ink in its own corner,
// none in the corner diagonally opposite.
TEST (ArtworkSkins, FocusCornersSitInTheirCorners)
{
    struct Corner
    {
        int number;
        juce::Point<int> own, opposite;
    };
    // Numbers run row by row: 1 top left, 2 top right, 3 bottom left, 4 bottom right. The two
    // points mirror each other, so their coordinates add up to 18 on each axis.
    for (const auto& corner : { Corner { 1, { 4, 4 }, { 14, 14 } }, Corner { 2, { 14, 4 }, { 4, 14 } },
                                Corner { 3, { 4, 14 }, { 14, 4 } }, Corner { 4, { 14, 14 }, { 4, 4 } } })
    {
        const auto image = ShippedArchive::get().image ("xmod-focus-corner-" + juce::String (corner.number) + ".png");
        // Alpha runs from 0 to 255, so the bracket must be nearly solid at its own point, while
        // the far one may carry a faint trace. A point outside the image reads as transparent and
        // fails this check.
        EXPECT_GT (image.getPixelAt (corner.own.x, corner.own.y).getAlpha(), 200) << "corner " << corner.number;
        EXPECT_LT (image.getPixelAt (corner.opposite.x, corner.opposite.y).getAlpha(), 60) << "corner " << corner.number;
    }
}
