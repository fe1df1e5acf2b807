#pragma once

#include "gui/panels/PanelLayout.h"
#include "gui/toolkit/Morvex_Panel_With_Modded_Params.h"

#include <initializer_list>
#include <utility>
#include <vector>

// The table a synth panel lists its controls in: each row names the control, the parameter it
// binds, its look and its canvas rectangle. Binding a row records where the control goes, so
// the panel's construction and its layout come from the one table.
class SynthPanelTable
{
public:
    enum SliderOption : unsigned
    {
        plain = 0,
        decibel = 1,      // shows and reads its gain in decibels
        steppedTune = 2,  // whole steps while the stepped-tune modifier is held
        noXModFocus = 4   // bound by the GUI base alone: no XMod focus, no glow
    };

    struct SliderRow
    {
        KV_ModdedComponentWrapper& control;
        juce::String id;
        const char* sliderTop; // archive path
        PanelLayout::Rect bounds;
        unsigned options = plain;
    };

    struct SwitchRow
    {
        KV_SwitchWrapper& control;
        juce::String id;
        SwitchLookAndFeelBase& look;
        bool swapImages;
        PanelLayout::Rect bounds;
    };

    explicit SynthPanelTable(Morvex_Panel_With_Modded_Params& panel) : panel(panel) {}

    // In the order given, which is the order the parameters are bound in.
    void bind(std::initializer_list<SliderRow> rows);
    void bind(std::initializer_list<SwitchRow> rows);
    // A control the panel binds itself.
    void place(juce::Component& control, const PanelLayout::Rect& bounds);

    // Every recorded control onto its rectangle, wherever the panel lies.
    void layOut();

private:
    Morvex_Panel_With_Modded_Params& panel;
    std::vector<std::pair<juce::Component*, PanelLayout::Rect>> placements;
};
