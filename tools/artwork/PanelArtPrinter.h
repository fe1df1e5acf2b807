#pragma once

#include "gui/panels/PanelLayout.h"
#include "tools/artwork/PanelArtSkins.h"

// Prints the layout table onto a section background in one skin: the brushed chassis, each
// panel's frame, the wells, windows and scales behind its controls, and its printed labels.
class PanelPrinter
{
public:
    PanelPrinter(juce::Graphics& g, const PanelSkin& skin);

    void printChassis(PanelLayout::Rect area);
    void printPanel(const PanelLayout::Panel& panel);
    void printLabel(const PanelLayout::Label& label);

private:
    void printModuleFrame(juce::Rectangle<float> frame);
    void printControl(const PanelLayout::Control& control);
    void printSliderScale(juce::Rectangle<float> slider);
    void printWell(juce::Rectangle<float> area, float corner, juce::Colour fill);
    void printWindow(juce::Rectangle<float> area);
    void printKeybed(juce::Rectangle<float> area);
    void printHeading(const juce::String& text, juce::Rectangle<float> band);

    juce::Graphics& g;
    const PanelSkin& skin;
};
