/*
 * Works through a panel's rows in order, setting up each control and noting its rectangle. Nothing
 * is positioned until layOut, which leaves the list intact and so can run again after every
 * resize.
 */
#include "gui/panels/SynthPanelTable.h"

#include "gui/panels/PanelPlacement.h"
#include "resources/ImageFetch.h"

void SynthPanelTable::bind(std::initializer_list<SliderRow> rows)
{
    for (const auto& row : rows)
    {
        auto& slider = row.control.slider;
        slider.thumbImage = Paths::fetchImage(row.sliderTop);
        // The qualified name calls the base's own version even where the panel overrides it.
        // Options are bits, so decibel with noXModFocus is 1 + 4 = 5 and passes both tests.
        if ((row.options & noXModFocus) != 0)
            panel.Morvex_GUI_Base::initialiseSlider(row.control, row.id);
        else
            panel.initialiseSlider(row.control, row.id);
        slider.discreteEditsEnabled = (row.options & steppedTune) != 0;
        if ((row.options & decibel) != 0)
            row.control.setIsDecibelSlider(true);
        place(slider, row.bounds);
    }
}

void SynthPanelTable::bind(std::initializer_list<SwitchRow> rows)
{
    for (const auto& row : rows)
    {
        panel.initialiseSwitch(row.control, row.id, row.swapImages);
        // The button does not own the look, which must outlive its use here.
        row.control.button.setLookAndFeel(&row.look);
        place(row.control.button, row.bounds);
    }
}

void SynthPanelTable::place(juce::Component& control, const PanelLayout::Rect& bounds)
{
    // Stores a bare pointer, so the control must still exist at each layOut; if placed twice, the
    // later rectangle wins.
    placements.emplace_back(&control, bounds);
}

void SynthPanelTable::layOut()
{
    for (const auto& [control, bounds] : placements)
        placeOnCanvas(panel, panel.editor, *control, bounds);
}
