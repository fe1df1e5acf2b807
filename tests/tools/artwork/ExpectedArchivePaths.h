/*
 * Builds the list of archive paths that the artwork tests hold the built archive to. Rows written
 * out by hand come first, then two loops append the numbered waveform and glow files. The archive
 * test compares this list with the archive in both directions, so a file added to or removed from
 * the archive needs the same change here, and the total expected in ArchiveContentsTest.cpp must
 * move with it.
 */
#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// Every archive path the GUI fetches, marked by who draws it: the controls' artwork or the
// panel art (section backgrounds and the panels' own images).
enum class ArtGroup
{
    // 189 of the rows: 49 written out, and all those the two loops add.
    controls,
    // 26 of the rows: the 7 section backgrounds and the 19 images listed after them.
    panels
};

struct ExpectedPath
{
    // The full path inside the archive, with folders and extension. It is compared as an exact
    // string, so letter case and spaces count: "Blackkey-dwn.png" and "blackkey-dwn.png" would be
    // two different files.
    juce::String path;
    // Takes no part in the path comparison, so a wrong group does not show there. A row written
    // without one would still be valid and become controls, the enumerator with the value zero.
    ArtGroup group;
};

// Each call builds a new vector, which the caller owns. Nothing here rejects a path entered twice;
// that is left to the test that inserts them into a set. The order of the rows does not matter to
// that comparison.
inline std::vector<ExpectedPath> expectedArchivePaths()
{
    // 75 rows are written out here. The loops below add 10 x 4 waveform paths and 100 glow frames,
    // which makes 215.
    std::vector<ExpectedPath> table {
        // Section backgrounds.
        { "Backgrounds/Orange/Morvex_background_orange.png", ArtGroup::panels },
        { "Backgrounds/White/Morvex_main_section_white.png", ArtGroup::panels },
        { "Backgrounds/Black/Morvex_main_section_black.png", ArtGroup::panels },
        { "Backgrounds/Orange/Morvex_main_section_orange.png", ArtGroup::panels },
        { "Backgrounds/White/Morvex_fx_section_white.png", ArtGroup::panels },
        { "Backgrounds/Black/Morvex_fx_section_black.png", ArtGroup::panels },
        { "Backgrounds/Orange/Morvex_fx_section_orange.png", ArtGroup::panels },
        // The panels' own images.
        { "Slider Tops/Black slider top.png", ArtGroup::panels },
        { "Slider Tops/Blue slider top.png", ArtGroup::panels },
        { "Slider Tops/Dark Green slider top.png", ArtGroup::panels },
        { "Slider Tops/Light Green slider top.png", ArtGroup::panels },
        { "Slider Tops/Orange slider top.png", ArtGroup::panels },
        { "Slider Tops/Pink slider top.png", ArtGroup::panels },
        { "Slider Tops/Red slider top.png", ArtGroup::panels },
        { "Slider Tops/White slider top.png", ArtGroup::panels },
        { "Slider Tops/Yellow slider top.png", ArtGroup::panels },
        { "FilterTypeSwitch-top-41x147.png", ArtGroup::panels },
        { "FilterTypeSwitch-mid-41x147.png", ArtGroup::panels },
        { "FilterTypeSwitch-bot-41x147.png", ArtGroup::panels },
        { "WHITE-Filter Type Switch-top.png", ArtGroup::panels },
        { "WHITE-Filter Type Switch-centre.png", ArtGroup::panels },
        { "WHITE-Filter Type Switch-bottom.png", ArtGroup::panels },
        { "PPC Button-up-99x113.png", ArtGroup::panels },
        { "PPC Button-dwn-99x113.png", ArtGroup::panels },
        { "CLEAR-white.png", ArtGroup::panels },
        { "CLEAR-gold.png", ArtGroup::panels },
        // Film strips.
        { "MX3_effects_knob.png", ArtGroup::controls },
        { "MX3_effects_knob_shadow.png", ArtGroup::controls },
        { "MX3-Vintage-knob-3200.png", ArtGroup::controls },
        { "Octave-rocker-3D.png", ArtGroup::controls },
        // XMod and macro overlays.
        { "xmod slider static glow new.png", ArtGroup::controls },
        { "xmod slider glow new.png", ArtGroup::controls },
        { "xmod-focus-corner-1.png", ArtGroup::controls },
        { "xmod-focus-corner-2.png", ArtGroup::controls },
        { "xmod-focus-corner-3.png", ArtGroup::controls },
        { "xmod-focus-corner-4.png", ArtGroup::controls },
        { "channel grading purple (GR).png", ArtGroup::controls },
        { "channel grading green (GR).png", ArtGroup::controls },
        // Effect switches and image toggles.
        { "BypassLight-on-31x31.png", ArtGroup::controls },
        { "BypassLight-off-31x31.png", ArtGroup::controls },
        { "Lock-closed-39x39.png", ArtGroup::controls },
        { "Lock-open-39x39.png", ArtGroup::controls },
        { "CF button-on.png", ArtGroup::controls },
        { "CF button-off.png", ArtGroup::controls },
        { "Undo-btn-on.png", ArtGroup::controls },
        { "Undo-btn-off.png", ArtGroup::controls },
        { "Noise_switch-white-41x61.png", ArtGroup::controls },
        { "Noise_switch-pink-41x61.png", ArtGroup::controls },
        // Rocker faces.
        { "White switch BLACK-DWN.png", ArtGroup::controls },
        { "White switch BLACK-UP.png", ArtGroup::controls },
        { "Grey switch BLACK-DWN.png", ArtGroup::controls },
        { "Grey switch BLACK-UP.png", ArtGroup::controls },
        { "Blue switch-on-41x61.png", ArtGroup::controls },
        { "Grey switch-on-41x61.png", ArtGroup::controls },
        { "White switch-on-41x61.png", ArtGroup::controls },
        { "Grey switch-off-41x61.png", ArtGroup::controls },
        // Delay icons.
        { "Delay Switch Icons/On/Delay-link-icon-on.png", ArtGroup::controls },
        { "Delay Switch Icons/On/Delay-arrow-icon-on.png", ArtGroup::controls },
        { "Delay Switch Icons/White/Delay-link-icon-off.png", ArtGroup::controls },
        { "Delay Switch Icons/Black/Delay-link-icon-off.png", ArtGroup::controls },
        { "Delay Switch Icons/Orange/Delay-link-icon-off.png", ArtGroup::controls },
        { "Delay Switch Icons/White/Delay-arrow-icon-off.png", ArtGroup::controls },
        { "Delay Switch Icons/Black/Delay-arrow-icon-off.png", ArtGroup::controls },
        { "Delay Switch Icons/Orange/Delay-arrow-icon-off.png", ArtGroup::controls },
        // XMod editor buttons.
        { "MXS3-WHITE-Button-up-43x43.png", ArtGroup::controls },
        { "MXS3-WHITE-Button-dwn-43x43.png", ArtGroup::controls },
        { "MXS3-GOLD-Button-up-43x43.png", ArtGroup::controls },
        { "MXS3-GOLD-Button-dwn-43x43.png", ArtGroup::controls },
        { "MXS3-ORANGE-Button-up-43x43.png", ArtGroup::controls },
        { "MXS3-ORANGE-Button-dwn-43x43.png", ArtGroup::controls },
        // Keyboard keys and the settings glyph.
        { "Keyboard/MXS3-whitekey-up.png", ArtGroup::controls },
        { "Keyboard/MXS3-whitekey-dwn.png", ArtGroup::controls },
        { "Keyboard/Blackkey-up.png", ArtGroup::controls },
        { "Keyboard/Blackkey-dwn.png", ArtGroup::controls },
        { "cogglyph.svg", ArtGroup::controls },
    };
    // The waveform buttons: one lit set for every skin, an unlit set per skin folder.
    for (int number = 1; number <= 10; ++number)
    {
        // The leading slash joins the name to its folder, so number 3 gives "Waveforms/On
        // (Dark)/Waveform-3-on.png". The number is not padded, unlike the glow frames, where frame
        // 7 becomes "0007".
        const auto name = "/Waveform-" + juce::String (number);
        table.push_back ({ "Waveforms/On (Dark)" + name + "-on.png", ArtGroup::controls });
        // The second skin's folder is called Gold here, although its backgrounds and delay icons
        // are under Black. Three unlit files and the lit one make four rows for each number.
        for (auto folder : { "White", "Gold", "Orange" })
            table.push_back ({ "Waveforms/" + juce::String (folder) + name + "-off.png", ArtGroup::controls });
    }
    // The knob glow, frames 0000 to 0099.
    for (int frame = 0; frame < 100; ++frame)
        table.push_back ({ "XModKnobGlowDark/XMod knob glow dark" + juce::String (frame).paddedLeft ('0', 4) + ".png",
                           ArtGroup::controls });
    return table;
}
