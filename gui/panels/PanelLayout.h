/*
 * Holds the panel geometry as compile-time tables: small helpers build rectangles, each panel's
 * namespace names its rectangles, and its control and label arrays refer to those names. Captions
 * are mostly derived from the control they belong to, so moving a control moves its caption too.
 * The panels array at the end gathers the arrays with a frame and a section for each panel.
 * Coordinates are absolute canvas units throughout, also for the main section, which starts at y
 * 400, and for controls that sit inside a sub-panel.
 */
#pragma once

#include <span>
#include <string_view>

// Where every control and every printed label of the synth panels sits on the editor's
// 2607 x 2052 design canvas. The panels place their controls from it and the artwork program
// prints the panel frames, titles, labels and scales of the section backgrounds from it, so
// each figure exists once. Header-only, so the artwork program needs no GUI library.
namespace PanelLayout
{
// A half-open rectangle: right() and bottom() are the first coordinates past it, so a rectangle at
// x 231 with width 73 covers 231 to 303 and its right() is 304. It has to stay an aggregate,
// because the tables below fill it with plain braces.
struct Rect
{
    int x = 0, y = 0, width = 0, height = 0;

    constexpr int right() const { return x + width; }
    constexpr int bottom() const { return y + height; }
    // Shared edges count as inside, so a rectangle contains itself.
    constexpr bool contains(const Rect& r) const
    {
        return r.x >= x && r.y >= y && r.right() <= right() && r.bottom() <= bottom();
    }
    // Strict comparisons make rectangles that merely touch not intersect: one ending at right()
    // 260 and one starting at x 260 are neighbours. The XMod slider captions are spaced exactly
    // like that.
    constexpr bool intersects(const Rect& r) const
    {
        return r.x < right() && x < r.right() && r.y < bottom() && y < r.bottom();
    }
};

// What a control is, as far as the artwork behind it cares.
enum class Kind
{
    slider,        // vertical slider: a slot and a scale
    xmodSlider,    // the XMod editor's shorter vertical slider
    knob,          // small knob, 91 x 91
    largeKnob,     // large knob, 131 x 131
    rocker,        // two-position or on/off rocker switch, 41 x 61
    display,       // a value display: a read-out window
    readOut,       // a wide text read-out window
    pad,           // pressure pad
    filterType,    // three-position filter type switch
    octave,        // the octave rocker film strip
    imageButton,   // undo, redo, learn, clear, copy, paste
    waveButton,    // LFO wave switch
    effectSwitch,  // effect on/off
    lockSwitch,    // effect lock
    macroHandle,   // drag handle of a macro
    macroName,     // macro name window
    textButton,    // preset bar text button
    triangleButton,
    settingsButton,
    keyboard
};

// One entry ties a name to its artwork kind and its place. Names are unique within a panel but not
// across panels: "clearButton" appears in both macros and xmod, so a search by name needs the
// panel as well.
struct Control
{
    std::string_view name; // the parameter ID, or the control's own name where it has none
    Kind kind;
    Rect bounds;
};

enum class Text
{
    heading, // a panel or group title
    caption, // the name of one control
    legend   // a position or value printed beside a control
};

// A piece of printed text and the box it is printed in. The text is a view, so it must refer to
// storage that outlives the table, as the string literals here do.
struct Label
{
    std::string_view text;
    Text style;
    Rect bounds;
};

enum class Section
{
    fx,  // canvas y 0 to 400
    main // canvas y 400 to 2052
};

// How a panel's frame is printed.
enum class Frame
{
    module, // a raised panel with its headings
    strip,  // a recessed strip (the preset bar)
    keybed  // the well the keyboard lies in
};

// Everything needed to print one panel. The frame is in canvas units like the rest, so it has to
// lie inside the area of the section named here.
struct Panel
{
    std::string_view name;
    Section section;
    Frame style;
    Rect frame;
    // The spans own nothing; they point at the namespace-scope arrays above, which live as long as
    // the program. An array built inside a function would leave them dangling.
    std::span<const Control> controls;
    std::span<const Label> labels;
};

// The two sections below tile this canvas without gap or overlap: 400 + 1652 = 2052. Changing one
// height means changing the other section and the canvas with it.
inline constexpr Rect canvas { 0, 0, 2607, 2052 };
inline constexpr Rect fxSection { 0, 0, 2607, 400 };
inline constexpr Rect mainSection { 0, 400, 2607, 1652 };

// Any section other than fx gets the main area, so a third enumerator would need a case of its own
// here.
constexpr Rect sectionArea(Section s) { return s == Section::fx ? fxSection : mainSection; }

// A caption band of the given height under or over a control, a little wider than it.
constexpr Rect under(Rect r, int height = 26, int gap = 3, int widen = 4)
{
    // widen is added on both sides, so the width grows by twice that amount. For the slider at
    // 231, 516 the defaults give x 227, y 859, width 81 and height 26; the caption ends at 308 and
    // the next slider's starts at 311. A larger widen on adjacent sliders would make their
    // captions collide.
    return { r.x - widen, r.bottom() + gap, r.width + 2 * widen, height };
}
constexpr Rect over(Rect r, int height = 26, int gap = 3, int widen = 4)
{
    // The mirror image of under: the band ends gap units above the control. The noise switch at y
    // 566 with height 22 gets a band from 541 to 563.
    return { r.x - widen, r.y - gap - height, r.width + 2 * widen, height };
}
// The heading band across the top of a main-section panel, from x to right.
constexpr Rect headingBand(int x, int right) { return { x, 452, right - x, 40 }; }
// The group heading band between the upper and the lower row of a main-section panel.
constexpr Rect groupBand(int x, int right) { return { x, 920, right - x, 34 }; }
// The heading band across the top of an FX-section panel.
constexpr Rect fxHeadingBand(int x, int right) { return { x, 30, right - x, 36 }; }

// Upper and lower rows of the main-section panels: vertical sliders 73 x 340, switches 41 x 61.
constexpr Rect slider(int x, int y) { return { x, y, 73, 340 }; }
// Main-section columns that pair a switch with a slider put it 17 units right of the slider's x,
// which centres 41 within 73 to about a unit. The sizes here are fixed, so the placing code and
// the artwork agree on them through these helpers.
constexpr Rect rocker(int x, int y) { return { x, y, 41, 61 }; }
constexpr Rect knob(int x, int y) { return { x, y, 91, 91 }; }
// The display is 61 high like the rocker, so a row mixing both kinds keeps its captions on one
// line.
constexpr Rect display(int x, int y) { return { x, y, 77, 61 }; }

namespace subOsc
{
// The main-section panels share this vertical rhythm: headings at 452 to 492, upper sliders from
// about 516 to 857, their captions to 886, group headings at 920 to 954, lower sliders from 979 to
// 1319, and a switch row starting at 1358. A control made taller in one row runs into the band
// below it.
inline constexpr Rect coarse = slider(231, 516), fine = slider(315, 516);
// The octave strip ends at y 930, below the top of the group heading band at 920. The GLIDE
// heading therefore starts at x 140, just right of the strip's edge at 136.
inline constexpr Rect octave { 99, 725, 37, 205 }, noise = rocker(97, 566);
inline constexpr Rect bendRange = display(69, 1218);
inline constexpr Rect glide = slider(147, 979), vco2Glide = slider(230, 979), ppcRate = slider(315, 979);
// The pads are 22 units apart, and the bend bars are painted in these gaps: a bar 8 wide set 2
// away from its pad. Narrower gaps would push the bars under the middle pad.
inline constexpr Rect leftPad { 72, 1349, 89, 101 }, depthPad { 183, 1349, 89, 101 }, rightPad { 294, 1349, 89, 101 };
// The two bend pads carry names of their own here because both are attached to a single bend
// parameter, which could not tell them apart.
inline constexpr Control controls[] = {
    { "NoiseType", Kind::rocker, noise },          { "SubOscFreqCoarse", Kind::slider, coarse },
    { "SubOscFreqFine", Kind::slider, fine },      { "Portamento", Kind::slider, glide },
    { "VCO2Portamento", Kind::slider, vco2Glide }, { "PPCLfoRate", Kind::slider, ppcRate },
    { "PPCBendLeft", Kind::pad, leftPad },         { "PPCLfoDepth", Kind::pad, depthPad },
    { "PPCBendRight", Kind::pad, rightPad },       { "BendRange", Kind::display, bendRange },
    { "OctaveShift", Kind::octave, octave },
};
// The pad captions use a gap of 18 to leave room for the depth bar. At full canvas size that bar
// covers y 1458 to 1466 under pads ending at 1450, and the captions start at 1468.
inline constexpr Label labels[] = {
    { "NOISE", Text::heading, headingBand(56, 182) },   { "SUB OSC", Text::heading, headingBand(212, 396) },
    { "COARSE", Text::caption, under(coarse) },        { "FINE", Text::caption, under(fine) },
    { "WHITE", Text::legend, over(noise, 22) },         { "PINK", Text::legend, under(noise, 22) },
    { "OCTAVE", Text::caption, over(octave, 26, 3, 16) },          { "GLIDE", Text::heading, groupBand(140, 303) },
    { "PPC", Text::heading, groupBand(308, 396) },      { "RANGE", Text::caption, under(bendRange, 26, 3, 0) },
    { "TIME", Text::caption, under(glide) },            { "VCO 2", Text::caption, under(vco2Glide) },
    { "RATE", Text::caption, under(ppcRate) },      { "BEND", Text::caption, under(leftPad, 24, 18) },
    { "VIBRATO", Text::caption, under(depthPad, 24, 18) }, { "BEND", Text::caption, under(rightPad, 24, 18) },
};
} // namespace subOsc

// The two VCO panels share their labels; only the rectangles differ.
namespace vco1
{
// The upper row has two sliders and one switch, which leaves the switch caption space to widen by
// 22 on each side: LFO MODE gets a box 85 wide around a control of 41.
inline constexpr Rect coarse = slider(421, 517), fine = slider(505, 517), lfoMode = rocker(645, 566);
inline constexpr Rect fmLfo = slider(421, 979), fmEnv = slider(505, 979), width = slider(588, 979), pwm = slider(672, 979);
// Pulse width has no switch below it, so the switches stand under the first, second and fourth
// sliders, 17 units in from each.
inline constexpr Rect fmShape = rocker(438, 1358), fmSource = rocker(522, 1358), pwmSource = rocker(689, 1358);
inline constexpr Control controls[] = {
    { "VCO1FreqCoarse", Kind::slider, coarse },  { "VCO1FreqFine", Kind::slider, fine },
    { "VCO1FmLfoDepth", Kind::slider, fmLfo },   { "VCO1FmEnvDepth", Kind::slider, fmEnv },
    { "VCO1PulseWidth", Kind::slider, width },   { "VCO1PwmDepth", Kind::slider, pwm },
    { "VCO1FmLfoShape", Kind::rocker, fmShape }, { "VCO1FmEnvSource", Kind::rocker, fmSource },
    { "VCO1PwmSource", Kind::rocker, pwmSource }, { "VCOLfoMode", Kind::rocker, lfoMode },
};
inline constexpr Label labels[] = {
    { "VCO 1", Text::heading, headingBand(420, 745) }, { "COARSE", Text::caption, under(coarse) },
    { "FINE", Text::caption, under(fine) },            { "LFO MODE", Text::caption, under(lfoMode, 26, 3, 22) },
    { "FM", Text::heading, groupBand(420, 578) },      { "PULSE", Text::heading, groupBand(588, 745) },
    { "LFO", Text::caption, under(fmLfo) },            { "ENV", Text::caption, under(fmEnv) },
    { "WIDTH", Text::caption, under(width) },          { "PWM", Text::caption, under(pwm) },
    { "SHAPE", Text::caption, under(fmShape) },        { "SOURCE", Text::caption, under(fmSource, 26, 3, 18) },
    { "SOURCE", Text::caption, under(pwmSource, 26, 3, 18) },
};
} // namespace vco1

namespace vco2
{
// Nearly the VCO 1 columns moved right, but the shift varies between 351 and 355 units, so these
// figures cannot be computed from the other panel's with one offset.
inline constexpr Rect coarse = slider(776, 517), fine = slider(859, 517), sync = rocker(996, 566);
inline constexpr Rect fmLfo = slider(776, 979), fmEnv = slider(859, 979), width = slider(943, 979), pwm = slider(1026, 979);
inline constexpr Rect fmShape = rocker(793, 1358), fmSource = rocker(876, 1358), pwmSource = rocker(1043, 1358);
// Same order as the VCO 1 table, with sync in the place of the LFO mode switch as the last entry.
inline constexpr Control controls[] = {
    { "VCO2FreqCoarse", Kind::slider, coarse },  { "VCO2FreqFine", Kind::slider, fine },
    { "VCO2FmLfoDepth", Kind::slider, fmLfo },   { "VCO2FmEnvDepth", Kind::slider, fmEnv },
    { "VCO2PulseWidth", Kind::slider, width },   { "VCO2PwmDepth", Kind::slider, pwm },
    { "VCO2FmLfoShape", Kind::rocker, fmShape }, { "VCO2FmEnvSource", Kind::rocker, fmSource },
    { "VCO2PwmSource", Kind::rocker, pwmSource }, { "VCOSync", Kind::rocker, sync },
};
inline constexpr Label labels[] = {
    { "VCO 2", Text::heading, headingBand(775, 1100) }, { "COARSE", Text::caption, under(coarse) },
    { "FINE", Text::caption, under(fine) },             { "SYNC", Text::caption, under(sync) },
    { "FM", Text::heading, groupBand(775, 932) },       { "PULSE", Text::heading, groupBand(943, 1100) },
    { "LFO", Text::caption, under(fmLfo) },             { "ENV", Text::caption, under(fmEnv) },
    { "WIDTH", Text::caption, under(width) },           { "PWM", Text::caption, under(pwm) },
    { "SHAPE", Text::caption, under(fmShape) },         { "SOURCE", Text::caption, under(fmSource, 26, 3, 18) },
    { "SOURCE", Text::caption, under(pwmSource, 26, 3, 18) },
};
} // namespace vco2

namespace sampleHold
{
// The LFO half is the upper row and the sample and hold half the lower one, so a single frame and
// two headings cover both.
inline constexpr Rect sync = rocker(1148, 566), retrigger = rocker(1233, 566), rate = slider(1383, 517);
inline constexpr Rect level1 = slider(1131, 979), level2 = slider(1214, 979), lag = slider(1382, 979);
// The source switches stand under their level sliders; the trigger switch stands between the
// columns of level 2 and lag, with no slider above it.
inline constexpr Rect source1 = rocker(1148, 1358), source2 = rocker(1231, 1358), trigger = rocker(1324, 1358);
inline constexpr Control controls[] = {
    { "LFOFreq", Kind::slider, rate },          { "SHLevel1", Kind::slider, level1 },
    { "SHLevel2", Kind::slider, level2 },       { "SHOutputLag", Kind::slider, lag },
    { "LFOSync", Kind::rocker, sync },          { "LFORetrigger", Kind::rocker, retrigger },
    { "SHSource1", Kind::rocker, source1 },     { "SHSource2", Kind::rocker, source2 },
    { "SHTriggerSource", Kind::rocker, trigger },
};
// A widen of 20 is close to the limit for the two source captions: SOURCE 1 runs from 1128 to 1209
// and SOURCE 2 starts at 1211. Going to 22 would make them overlap.
inline constexpr Label labels[] = {
    { "LFO", Text::heading, headingBand(1130, 1456) },       { "SYNC", Text::caption, under(sync) },
    { "RETRIG", Text::caption, under(retrigger) },           { "RATE", Text::caption, under(rate) },
    { "SAMPLE & HOLD", Text::heading, groupBand(1130, 1456) }, { "LEVEL 1", Text::caption, under(level1) },
    { "LEVEL 2", Text::caption, under(level2) },             { "LAG", Text::caption, under(lag) },
    { "SOURCE 1", Text::caption, under(source1, 26, 3, 20) }, { "SOURCE 2", Text::caption, under(source2, 26, 3, 20) },
    { "TRIGGER", Text::caption, under(trigger, 26, 3, 20) },
};
} // namespace sampleHold

namespace mixerFilter
{
inline constexpr Rect cutoff = slider(1482, 517), resonance = slider(1565, 517), highPass = slider(1897, 517);
// The filter type switch is 147 high for three positions, so each takes 49 units.
inline constexpr Rect gain = slider(2125, 517), filterType { 1754, 612, 41, 147 };
// vco1 and vco2 are the mixer's level sliders here. Inside this namespace the short names hide the
// panel namespaces of the same name, so reaching those would need a qualified name.
inline constexpr Rect noise = slider(1482, 979), sub = slider(1565, 979), vco1 = slider(1648, 979), vco2 = slider(1731, 979);
inline constexpr Rect keyTrack = slider(1812, 979), lfoDepth = slider(1897, 979), envDepth = slider(1980, 979);
inline constexpr Rect vcaEnv = slider(2125, 979);
// Each of the eight lower sliders has a switch 17 units in from its x, so a column is moved by
// changing both figures.
inline constexpr Rect ringMod = rocker(1499, 1358), subShape = rocker(1582, 1358), vco1Shape = rocker(1665, 1358);
inline constexpr Rect vco2Shape = rocker(1748, 1358), keyTrackSwitch = rocker(1829, 1358);
inline constexpr Rect lfoSource = rocker(1914, 1358), envSource = rocker(1997, 1358), vcaSource = rocker(2142, 1358);
inline constexpr Control controls[] = {
    { "VCFFreq", Kind::slider, cutoff },          { "VCFResonance", Kind::slider, resonance },
    { "HPFCutoff", Kind::slider, highPass },      { "VCAGain", Kind::slider, gain },
    { "NoiseAmp", Kind::slider, noise },          { "SubOscAmp", Kind::slider, sub },
    { "VCO1Amp", Kind::slider, vco1 },            { "VCO2Amp", Kind::slider, vco2 },
    { "KbrdTrack", Kind::slider, keyTrack },      { "VCFLfoModDepth", Kind::slider, lfoDepth },
    { "VCFEnvModDepth", Kind::slider, envDepth }, { "VCAModAmount", Kind::slider, vcaEnv },
    { "NoiseRingMod", Kind::rocker, ringMod },    { "SubOscShape", Kind::rocker, subShape },
    { "VCO1Shape", Kind::rocker, vco1Shape },     { "VCO2Shape", Kind::rocker, vco2Shape },
    { "KeyboardTrackSwitch", Kind::rocker, keyTrackSwitch }, { "VCFLfoModSource", Kind::rocker, lfoSource },
    { "VCFEnvModSource", Kind::rocker, envSource }, { "VCAModSource", Kind::rocker, vcaSource },
    { "FilterType", Kind::filterType, filterType },
};
// The three number legends are 49 apart, like the switch positions, and each is centred on its
// own: the first position is centred at 612 + 24.5 = 636.5 and its legend at 624 + 13 = 637. A
// change to the switch's height or place must be carried into these literal rectangles by hand,
// because they are not derived from it.
inline constexpr Label labels[] = {
    { "FILTER", Text::heading, headingBand(1482, 2053) }, { "VCA", Text::heading, headingBand(2112, 2198) },
    { "CUTOFF", Text::caption, under(cutoff) },           { "RESONANCE", Text::caption, under(resonance) },
    { "HPF", Text::caption, under(highPass) },            { "GAIN", Text::caption, under(gain) },
    { "TYPE", Text::caption, over(filterType, 26, 8) },   { "4075", Text::legend, { 1800, 624, 56, 26 } },
    { "4035", Text::legend, { 1800, 673, 56, 26 } },      { "4023", Text::legend, { 1800, 722, 56, 26 } },
    { "MIXER", Text::heading, groupBand(1482, 1804) },    { "MODULATION", Text::heading, groupBand(1812, 2053) },
    { "ENV", Text::heading, groupBand(2112, 2198) },
    { "NOISE", Text::caption, under(noise) },             { "SUB", Text::caption, under(sub) },
    { "VCO 1", Text::caption, under(vco1) },              { "VCO 2", Text::caption, under(vco2) },
    { "KEY TRACK", Text::caption, under(keyTrack) }, { "LFO", Text::caption, under(lfoDepth) },
    { "ENV", Text::caption, under(envDepth) },            { "AMOUNT", Text::caption, under(vcaEnv) },
    { "RING", Text::caption, under(ringMod) },            { "SHAPE", Text::caption, under(subShape) },
    { "SHAPE", Text::caption, under(vco1Shape) },         { "SHAPE", Text::caption, under(vco2Shape) },
    { "TRACK", Text::caption, under(keyTrackSwitch) },    { "SOURCE", Text::caption, under(lfoSource, 26, 3, 18) },
    { "SOURCE", Text::caption, under(envSource, 26, 3, 18) }, { "SOURCE", Text::caption, under(vcaSource, 26, 3, 18) },
};
} // namespace mixerFilter

namespace envelopes
{
// The four columns are shared by both rows, but the rows group differently: above are two AR
// sliders and two expression sliders, below are the four ADSR sliders.
inline constexpr Rect arAttack = slider(2222, 517), arRelease = slider(2304, 517);
inline constexpr Rect velocityAmount = slider(2388, 517), touchAmount = slider(2473, 517);
inline constexpr Rect attack = slider(2222, 979), decay = slider(2304, 979), sustain = slider(2388, 979), release = slider(2473, 979);
// The AR trigger switch sits in the lower row, under the ADSR release slider, for which reason its
// caption says AR TRIG where the ADSR one says TRIGGER.
inline constexpr Rect adsrTrigger = rocker(2276, 1358), repeat = rocker(2371, 1358), arTrigger = rocker(2490, 1358);
// Each display hangs 7 units below its amount slider, which ends at 857, and reaches down to 925,
// into the height of the group heading band.
inline constexpr Rect velocityDestination = display(2382, 864), touchDestination = display(2471, 864);
inline constexpr Control controls[] = {
    { "ARAttack", Kind::slider, arAttack },        { "ARRelease", Kind::slider, arRelease },
    { "VCFVelocity", Kind::slider, velocityAmount }, { "VCFATAmount", Kind::slider, touchAmount },
    { "ADSRAttack", Kind::slider, attack },        { "ADSRDecay", Kind::slider, decay },
    { "ADSRSustain", Kind::slider, sustain },      { "ADSRRelease", Kind::slider, release },
    { "ADSREnvTriggerSource", Kind::rocker, adsrTrigger }, { "ADSRAutoRepeat", Kind::rocker, repeat },
    { "AREnvTriggerSource", Kind::rocker, arTrigger },
    { "VelocityDestination", Kind::display, velocityDestination }, { "ATDestination", Kind::display, touchDestination },
};
// The ADSR heading stops at x 2377 to leave that band to the displays' captions, the first of
// which starts at 2378. The two amount sliders have no caption of their own; the one under the
// display serves the pair.
inline constexpr Label labels[] = {
    { "AR", Text::heading, headingBand(2222, 2377) },      { "EXPRESSION", Text::heading, headingBand(2388, 2546) },
    { "ATTACK", Text::caption, under(arAttack) },          { "RELEASE", Text::caption, under(arRelease) },
    { "VELOCITY", Text::caption, under(velocityDestination, 24, 2) },
    { "TOUCH", Text::caption, under(touchDestination, 24, 2) },
    { "ADSR", Text::heading, groupBand(2222, 2377) },
    { "ATTACK", Text::caption, under(attack) },            { "DECAY", Text::caption, under(decay) },
    { "SUSTAIN", Text::caption, under(sustain) },          { "RELEASE", Text::caption, under(release) },
    { "TRIGGER", Text::caption, under(adsrTrigger, 26, 3, 20) }, { "REPEAT", Text::caption, under(repeat, 26, 3, 20) },
    { "AR TRIG", Text::caption, under(arTrigger, 26, 3, 20) },
};
} // namespace envelopes

namespace presetBar
{
// The bar's frame spans x 752 to 1856.
inline constexpr Rect load { 767, 1526, 92, 67 }, readOut { 876, 1526, 800, 67 };
inline constexpr Rect previous { 1717, 1532, 66, 27 }, next { 1717, 1561, 66, 27 }, save { 1778, 1526, 67, 67 };
// The settings button lies well to the right of the bar's frame, so a control belonging to a panel
// need not lie within that panel's frame. It also bounds the maker's name on its left, whose box
// ends at 2480.
inline constexpr Rect settings { 2510, 1540, 40, 40 };
inline constexpr Control controls[] = {
    { "loadPresetButton", Kind::textButton, load },     { "parameterDisplay", Kind::readOut, readOut },
    { "prevPresetButton", Kind::triangleButton, previous }, { "nextPresetButton", Kind::triangleButton, next },
    { "savePresetButton", Kind::textButton, save },     { "settingsButton", Kind::settingsButton, settings },
};
} // namespace presetBar

// The instrument's and its maker's names, printed either side of the preset bar.
inline constexpr Label mainSectionLabels[] = {
    { "MORVEX 3", Text::heading, { 60, 1526, 660, 66 } },
    { "KELVANE", Text::heading, { 1880, 1526, 600, 66 } },
};

namespace globalStrip
{
// The four mode switches are 72 units apart.
inline constexpr Rect poly = rocker(59, 1622), mono = rocker(131, 1622), duo = rocker(203, 1622), legato = rocker(275, 1622);
inline constexpr Rect tempo = display(48, 1723), a440 = display(151, 1723), voices = display(251, 1723);
// The vintage knob reaches down to y 1979 between the undo and redo buttons, and its unwidened
// caption, 122 to 253, fits between theirs, which end at 117 and start at 260.
inline constexpr Rect hostTempo = rocker(59, 1831), hold = rocker(275, 1831), vintage { 122, 1848, 131, 131 };
inline constexpr Rect undo { 44, 1955, 69, 45 }, redo { 264, 1955, 69, 45 };
// The digit in a KeyboardMode name is not the position from the left: the switches read 3, 0, 2, 1
// across the row. Code that pairs a switch with a mode must go by the name and not by the index in
// this array.
inline constexpr Control controls[] = {
    { "KeyboardMode3", Kind::rocker, poly },    { "KeyboardMode0", Kind::rocker, mono },
    { "KeyboardMode2", Kind::rocker, duo },     { "KeyboardMode1", Kind::rocker, legato },
    { "GlobalTempo", Kind::display, tempo },    { "GlobalA440", Kind::display, a440 },
    { "Polyphony", Kind::display, voices },     { "DontTrackHostTempo", Kind::rocker, hostTempo },
    { "Hold", Kind::rocker, hold },             { "Vintage", Kind::largeKnob, vintage },
    { "undoButton", Kind::imageButton, undo },  { "redoButton", Kind::imageButton, redo },
};
inline constexpr Label labels[] = {
    { "POLY", Text::caption, under(poly, 22) },   { "MONO", Text::caption, under(mono, 22) },
    { "DUO", Text::caption, under(duo, 22) },     { "LEGATO", Text::caption, under(legato, 22) },
    { "TEMPO", Text::caption, under(tempo, 22) }, { "A440", Text::caption, under(a440, 22) },
    { "VOICES", Text::caption, under(voices, 22) }, { "HOST", Text::caption, under(hostTempo, 22) },
    { "HOLD", Text::caption, under(hold, 22) },   { "VINTAGE", Text::caption, under(vintage, 22, 6, 0) },
    { "UNDO", Text::caption, under(undo, 22) }, { "REDO", Text::caption, under(redo, 22) },
};
} // namespace globalStrip

namespace keyboard
{
// The keys run to the canvas bottom, 1598 + 454 = 2052. The frame in the panels table has the same
// right edge, 2183, but starts 6 units further left.
inline constexpr Rect keys { 356, 1598, 1827, 454 };
inline constexpr Control controls[] = { { "keyboard", Kind::keyboard, keys } };
} // namespace keyboard

namespace macros
{
inline constexpr Rect knob1 = knob(2198, 1631), knob2 = knob(2404, 1631), knob3 = knob(2198, 1751), knob4 = knob(2404, 1751);
// The spread knob ends at y 1957 and the learn button starts at 1962, so there is no room for a
// caption below the knob; SPREAD and PAN are printed above their controls instead.
inline constexpr Rect spread = knob(2197, 1866), panMode = rocker(2328, 1891), output { 2421, 1868, 131, 131 };
// clearLabel comes out as x 2314, y 2009, 69 by 22. It is a rectangle by itself and has no entry
// in the labels array, unlike the caption under the learn button.
inline constexpr Rect learn { 2214, 1962, 69, 45 }, clear { 2314, 1962, 69, 45 }, clearLabel = under(clear, 22, 2, 0);
inline constexpr Rect name1 { 2298, 1683, 53, 29 }, name2 { 2502, 1683, 53, 29 }, name3 { 2298, 1807, 53, 29 }, name4 { 2502, 1807, 53, 29 };
// The handles are written out in place because no other table in this namespace refers to them.
// Each must stay inside its macro's press area listed below: handle 1 spans 2300 to 2343 within
// 2191 to 2371.
inline constexpr Control controls[] = {
    { "macro1", Kind::knob, knob1 }, { "macro2", Kind::knob, knob2 },
    { "macro3", Kind::knob, knob3 }, { "macro4", Kind::knob, knob4 },
    { "macro1Handle", Kind::macroHandle, { 2300, 1628, 43, 43 } }, { "macro2Handle", Kind::macroHandle, { 2504, 1628, 43, 43 } },
    { "macro3Handle", Kind::macroHandle, { 2300, 1749, 43, 43 } }, { "macro4Handle", Kind::macroHandle, { 2504, 1749, 43, 43 } },
    { "macro1Name", Kind::macroName, name1 }, { "macro2Name", Kind::macroName, name2 },
    { "macro3Name", Kind::macroName, name3 }, { "macro4Name", Kind::macroName, name4 },
    { "PanSpread", Kind::knob, spread },        { "PanMode", Kind::rocker, panMode },
    { "OutputAmp", Kind::largeKnob, output },   { "learnSwitch", Kind::imageButton, learn },
    { "clearButton", Kind::imageButton, clear },
};
// The macro areas that take presses (the panel's hit test), not drawn.
inline constexpr Rect areas[] = { { 2191, 1626, 180, 110 }, { 2396, 1626, 180, 110 },
                                  { 2191, 1745, 180, 100 }, { 2396, 1745, 180, 100 } };
// The name captions are 18 high with a widen of 6, giving a box 65 wide under a name window of 53.
inline constexpr Label labels[] = {
    { "MACRO 1", Text::caption, under(name1, 18, 3, 6) }, { "MACRO 2", Text::caption, under(name2, 18, 3, 6) },
    { "MACRO 3", Text::caption, under(name3, 18, 3, 6) }, { "MACRO 4", Text::caption, under(name4, 18, 3, 6) },
    { "SPREAD", Text::caption, over(spread, 18, 2, 0) },  { "PAN", Text::caption, over(panMode, 20, 2, 10) },
    { "OUTPUT", Text::caption, under(output, 22, 2, 0) }, { "MIDI LEARN", Text::caption, under(learn, 22, 2, 14) },
};
} // namespace macros

namespace xmod
{
// Both read-outs overlap the tops of the sliders, which start at y 80, by about 25 units. They
// therefore have to be stacked in front of the sliders.
inline constexpr Rect lfoReadOut { 192, 46, 475, 60 }, envReadOut { 925, 45, 390, 60 };
// A slider ends at y 378, just 22 above the section's edge at 400. The default caption band would
// run from 381 to 407 and leave the section, so these sliders use sliderCaption and its 18-high
// band from 379 to 397.
constexpr Rect xmodSlider(int x) { return { x, 80, 73, 298 }; }
// Column 0 is the left one and any other number gives the right one. The columns are 59 wide at 67
// and 127, one unit apart.
constexpr Rect wave(int column, int y) { return { column == 0 ? 67 : 127, y, 59, 39 }; }
// Sliders stand 85 apart. Their captions are 73 + 12 = 85 wide, so neighbours meet exactly: DEPTH
// covers 175 to 260 and RATE starts at 260. Closer sliders would need narrower captions.
inline constexpr Rect depth = xmodSlider(181), rate = xmodSlider(266), fadeIn = xmodSlider(351);
inline constexpr Rect sampleHold = xmodSlider(436), smooth = xmodSlider(521), resync = xmodSlider(606);
inline constexpr Rect amount = knob(800, 79), velocity = knob(800, 229);
inline constexpr Rect attack = xmodSlider(913), decay = xmodSlider(998), sustain = xmodSlider(1083);
inline constexpr Rect sustainTime = xmodSlider(1168), release = xmodSlider(1253);
// The three buttons stand in the space between the two sub-panels, whose areas end at x 713 and
// start at 797, so they belong to neither.
inline constexpr Rect copy { 719, 107, 43, 43 }, paste { 719, 184, 43, 43 }, clear { 719, 258, 43, 43 };
// The sub-panel areas have to enclose the controls placed in them, as a child component is clipped
// to its parent. The envelope area ends at 1347, beyond the release slider's right edge at 1326.
inline constexpr Rect lfoPanel { 63, 11, 650, 380 }, envPanel { 797, 38, 550, 350 }, overlay { 51, 29, 1322, 349 };
// The wave switches by LFO shape 0 to 9.
inline constexpr Rect waves[] = { wave(0, 108), wave(1, 108), wave(0, 255), wave(0, 157), wave(0, 206),
                                  wave(1, 157), wave(1, 206), wave(1, 255), wave(0, 305), wave(1, 305) };
// The sliders reach down to the section's last rows, so their captions are small.
constexpr Rect sliderCaption(Rect r) { return { r.x - 6, 379, r.width + 12, 18 }; }
// The wave entries are listed row by row as they appear on screen, left before right, while the
// index into waves remains the shape number. Shape 2, for instance, is in the fourth row on the
// left, after shapes 3 and 4.
inline constexpr Control controls[] = {
    { "lfoReadOut", Kind::readOut, lfoReadOut }, { "envReadOut", Kind::readOut, envReadOut },
    { "LfoDepth", Kind::xmodSlider, depth },     { "LfoRate", Kind::xmodSlider, rate },
    { "LfoFadeIn", Kind::xmodSlider, fadeIn },   { "LfoSnH", Kind::xmodSlider, sampleHold },
    { "LfoSmooth", Kind::xmodSlider, smooth },   { "LfoResync", Kind::xmodSlider, resync },
    { "LfoShape0", Kind::waveButton, waves[0] }, { "LfoShape1", Kind::waveButton, waves[1] },
    { "LfoShape3", Kind::waveButton, waves[3] }, { "LfoShape5", Kind::waveButton, waves[5] },
    { "LfoShape4", Kind::waveButton, waves[4] }, { "LfoShape6", Kind::waveButton, waves[6] },
    { "LfoShape2", Kind::waveButton, waves[2] }, { "LfoShape7", Kind::waveButton, waves[7] },
    { "LfoShape8", Kind::waveButton, waves[8] }, { "LfoShape9", Kind::waveButton, waves[9] },
    { "EnvAmp", Kind::knob, amount },            { "EnvVelo", Kind::knob, velocity },
    { "EnvAttack", Kind::xmodSlider, attack },   { "EnvDecay", Kind::xmodSlider, decay },
    { "EnvSusLvl", Kind::xmodSlider, sustain },  { "EnvSusTime", Kind::xmodSlider, sustainTime },
    { "EnvRelease", Kind::xmodSlider, release },
    { "copyButton", Kind::imageButton, copy },   { "pasteButton", Kind::imageButton, paste },
    { "clearButton", Kind::imageButton, clear },
};
// The two headings are sized to end just before the read-outs: 63 + 126 = 189 against 192, and 797
// + 120 = 917 against 925.
inline constexpr Label labels[] = {
    { "XMOD LFO", Text::heading, { 63, 36, 126, 36 } },   { "WAVE", Text::caption, { 67, 80, 112, 24 } },
    { "DEPTH", Text::caption, sliderCaption(depth) },     { "RATE", Text::caption, sliderCaption(rate) },
    { "FADE IN", Text::caption, sliderCaption(fadeIn) },  { "S&H", Text::caption, sliderCaption(sampleHold) },
    { "SMOOTH", Text::caption, sliderCaption(smooth) },   { "RESYNC", Text::caption, sliderCaption(resync) },
    { "COPY", Text::caption, under(copy, 20, 2, 10) },    { "PASTE", Text::caption, under(paste, 20, 2, 10) },
    { "CLEAR", Text::caption, under(clear, 20, 2, 10) },
    { "XMOD ENV", Text::heading, { 797, 40, 120, 34 } },
    { "AMOUNT", Text::caption, under(amount, 22, 2, 0) }, { "VELOCITY", Text::caption, under(velocity, 22, 2, 0) },
    { "ATTACK", Text::caption, sliderCaption(attack) },   { "DECAY", Text::caption, sliderCaption(decay) },
    { "SUSTAIN", Text::caption, sliderCaption(sustain) }, { "SUS TIME", Text::caption, sliderCaption(sustainTime) },
    { "RELEASE", Text::caption, sliderCaption(release) },
};
} // namespace xmod

namespace distortion
{
// The heading is fitted between the on/off switch, ending at 1418, and the lock, starting at 1542.
inline constexpr Rect onOff { 1387, 34, 31, 31 }, lock { 1542, 34, 39, 39 }, drive = knob(1438, 79), tone = knob(1438, 229);
// The overlay is slightly wider than the printed frame, 1378 to 1587 against 1380 to 1586, and
// starts below the frame's top.
inline constexpr Rect overlay { 1378, 29, 209, 349 };
inline constexpr Control controls[] = {
    { "DistState", Kind::effectSwitch, onOff }, { "DistortionLock", Kind::lockSwitch, lock },
    { "DistGain", Kind::knob, drive },          { "DistTone", Kind::knob, tone },
};
inline constexpr Label labels[] = {
    { "DISTORTION", Text::heading, { 1424, 35, 112, 28 } },
    { "DRIVE", Text::caption, under(drive, 24, 2, 0) }, { "TONE", Text::caption, under(tone, 24, 2, 0) },
};
} // namespace distortion

namespace delay
{
inline constexpr Rect onOff { 1601, 34, 31, 31 }, lock { 1865, 34, 39, 39 };
inline constexpr Rect amount = knob(1625, 79), feedback = knob(1779, 79), left = knob(1625, 229), right = knob(1779, 229);
// The two buttons are stacked one unit apart in the 63-unit space between the time knobs, which
// leaves no room for text between them.
inline constexpr Rect pingPong { 1727, 241, 43, 33 }, link { 1727, 275, 43, 33 };
inline constexpr Rect overlay { 1592, 29, 319, 349 };
inline constexpr Control controls[] = {
    { "DelayState", Kind::effectSwitch, onOff }, { "DelayLock", Kind::lockSwitch, lock },
    { "DelayAmount", Kind::knob, amount },       { "DelayFeedback", Kind::knob, feedback },
    { "DelayTimeL", Kind::knob, left },          { "DelayTimeR", Kind::knob, right },
    { "DelayPPMode", Kind::imageButton, pingPong }, { "DelayTimeSync", Kind::imageButton, link },
};
// P-PONG is therefore printed above its button and LINK below. Their widen of 6 gives boxes from
// 1721 to 1776, still clear of the knobs at 1716 and 1779.
inline constexpr Label labels[] = {
    { "DELAY", Text::heading, fxHeadingBand(1634, 1862) },
    { "AMOUNT", Text::caption, under(amount, 24, 2, 0) }, { "FEEDBACK", Text::caption, under(feedback, 24, 2, 0) },
    { "TIME L", Text::caption, under(left, 24, 2, 0) },   { "TIME R", Text::caption, under(right, 24, 2, 0) },
    { "P-PONG", Text::legend, over(pingPong, 20, 2, 6) }, { "LINK", Text::legend, under(link, 20, 2, 6) },
};
} // namespace delay

namespace reverb
{
// The preset display takes the fourth place of the upper knob row and shares its centre lines: 94
// + 30.5 equals the knobs' 79 + 45.5, and 2427 + 38.5 equals the mix knob's 2420 + 45.5.
inline constexpr Rect onOff { 1927, 34, 31, 31 }, lock { 2516, 34, 39, 39 }, preset = display(2427, 94);
// Knobs stand 155 apart in both rows, so the columns line up.
inline constexpr Rect predelay = knob(1955, 79), size = knob(2110, 79), decay = knob(2265, 79);
inline constexpr Rect modRate = knob(1955, 229), modDepth = knob(2110, 229), damping = knob(2265, 229), mix = knob(2420, 229);
inline constexpr Rect overlay { 1917, 27, 645, 351 };
inline constexpr Control controls[] = {
    { "ReverbState", Kind::effectSwitch, onOff }, { "ReverbLock", Kind::lockSwitch, lock },
    { "ReverbPreset", Kind::display, preset },    { "ReverbPredelay", Kind::knob, predelay },
    { "ReverbSize", Kind::knob, size },           { "ReverbDecay", Kind::knob, decay },
    { "ReverbModFreq", Kind::knob, modRate },     { "ReverbModDepth", Kind::knob, modDepth },
    { "ReverbDamping", Kind::knob, damping },     { "ReverbMix", Kind::knob, mix },
};
// The captions share a height and gap but not one line: PRESET starts at 157, because its display
// is shorter, while the knob captions beside it start at 172.
inline constexpr Label labels[] = {
    { "REVERB", Text::heading, fxHeadingBand(1962, 2512) },
    { "PRE-DELAY", Text::caption, under(predelay, 24, 2, 0) }, { "SIZE", Text::caption, under(size, 24, 2, 0) },
    { "DECAY", Text::caption, under(decay, 24, 2, 0) },        { "PRESET", Text::caption, under(preset, 24, 2, 0) },
    { "MOD RATE", Text::caption, under(modRate, 24, 2, 0) },   { "MOD DEPTH", Text::caption, under(modDepth, 24, 2, 0) },
    { "DAMPING", Text::caption, under(damping, 24, 2, 0) },    { "MIX", Text::caption, under(mix, 24, 2, 0) },
};
} // namespace reverb

// A panel reaches a reader of this table through its entry here, so a new namespace has to be
// added with its section, frame and arrays. The names printed beside the preset bar and the macro
// press areas are not part of any entry and must be read separately. Empty braces give an empty
// label span, as for the preset bar and the keyboard.
inline constexpr Panel panels[] = {
    { "subOsc", Section::main, Frame::module, { 44, 440, 356, 1066 }, subOsc::controls, subOsc::labels },
    { "vco1", Section::main, Frame::module, { 408, 440, 349, 1066 }, vco1::controls, vco1::labels },
    { "vco2", Section::main, Frame::module, { 765, 440, 347, 1066 }, vco2::controls, vco2::labels },
    { "sampleHold", Section::main, Frame::module, { 1120, 440, 346, 1066 }, sampleHold::controls, sampleHold::labels },
    { "mixerFilter", Section::main, Frame::module, { 1474, 440, 733, 1066 }, mixerFilter::controls, mixerFilter::labels },
    { "envelopes", Section::main, Frame::module, { 2214, 440, 346, 1066 }, envelopes::controls, envelopes::labels },
    { "presetBar", Section::main, Frame::strip, { 752, 1518, 1104, 78 }, presetBar::controls, {} },
    { "globalStrip", Section::main, Frame::module, { 34, 1606, 312, 440 }, globalStrip::controls, globalStrip::labels },
    { "keyboard", Section::main, Frame::keybed, { 350, 1598, 1833, 454 }, keyboard::controls, {} },
    { "macros", Section::main, Frame::module, { 2185, 1606, 397, 440 }, macros::controls, macros::labels },
    { "xmod", Section::fx, Frame::module, { 51, 14, 1322, 384 }, xmod::controls, xmod::labels },
    { "distortion", Section::fx, Frame::module, { 1380, 14, 206, 384 }, distortion::controls, distortion::labels },
    { "delay", Section::fx, Frame::module, { 1594, 14, 314, 384 }, delay::controls, delay::labels },
    { "reverb", Section::fx, Frame::module, { 1919, 14, 640, 384 }, reverb::controls, reverb::labels },
};
} // namespace PanelLayout
