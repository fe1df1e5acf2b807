/*
 * Provides one CodedArchive for the tests of the control looks, written on the first call and
 * shared by later ones, so the images are encoded only once per process.
 */
#pragma once

#include "tests/gui/harness/CodedArchive.h"

// The coded archive of the images the control looks fetch: knob strips of 127 frames, the
// glow frames the tests probe, the XMod corners, the slider overlays and the switch faces.
inline const CodedArchive& lookArchive()
{
    // An entry's place sets its red code, counted from 1: the shadow strip is 2 and glow frame
    // 0004 is 5. A strip's green runs from 0 to 126 over an image 8 px wide and 1016 high. Entries
    // without sizes are a single 8 by 8 frame.
    static const CodedArchive archive { {
        { "MX3_effects_knob.png", 8, 8, 127 },
        { "MX3_effects_knob_shadow.png", 8, 8, 127 },
        { "MX3-Vintage-knob-3200.png", 8, 8, 127 },
        { "XModKnobGlowDark/XMod knob glow dark0000.png" },
        { "XModKnobGlowDark/XMod knob glow dark0004.png" },
        { "XModKnobGlowDark/XMod knob glow dark0099.png" },
        { "xmod-focus-corner-1.png" }, { "xmod-focus-corner-2.png" },
        { "xmod-focus-corner-3.png" }, { "xmod-focus-corner-4.png" },
        { "xmod slider static glow new.png" }, { "xmod slider glow new.png" },
        { "channel grading purple (GR).png" }, { "channel grading green (GR).png" },
        { "Slider Tops/White slider top.png", 40, 20, 1 },
        { "White switch BLACK-DWN.png" }, { "White switch BLACK-UP.png" },
        { "Grey switch BLACK-DWN.png" }, { "Grey switch BLACK-UP.png" },
        { "Blue switch-on-41x61.png" }, { "Grey switch-on-41x61.png" }, { "White switch-on-41x61.png" },
        { "Delay Switch Icons/On/Delay-link-icon-on.png" },
        { "Delay Switch Icons/White/Delay-link-icon-off.png" },
        { "Delay Switch Icons/Black/Delay-link-icon-off.png" },
        { "Delay Switch Icons/Orange/Delay-link-icon-off.png" },
        { "Waveforms/On (Dark)/Waveform-7-on.png" },
        { "Waveforms/White/Waveform-7-off.png" }, { "Waveforms/Gold/Waveform-7-off.png" },
        { "Waveforms/Orange/Waveform-7-off.png" },
        { "BypassLight-on-31x31.png" }, { "BypassLight-off-31x31.png" },
    } };
    // A reference, as the archive can't be copied; its folder is deleted when the static is
    // destroyed at exit.
    return archive;
}
