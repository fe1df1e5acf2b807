/*
 * Paints the panel backgrounds from the shared layout, so the printed frames follow PanelLayout's
 * positions. section() prints one section at full canvas size in a given skin; editor() takes two
 * finished sections and joins them into one reduced picture.
 */
#include "tools/artwork/PanelArtBackgrounds.h"

#include "tools/artwork/PanelArtPrinter.h"

namespace PanelArtBackgrounds
{
juce::Image section(PanelLayout::Section section, const PanelSkin& skin)
{
    const auto area = PanelLayout::sectionArea(section);
    juce::Image image(juce::Image::RGB, area.width, area.height, true);
    juce::Graphics g(image);
    // The layout is in whole-canvas coordinates. This shift brings the section's top left corner
    // to pixel (0, 0); without it, a section lying lower on the canvas would print partly or
    // wholly outside its image.
    g.addTransform(juce::AffineTransform::translation((float) -area.x, (float) -area.y));

    PanelPrinter printer(g, skin);
    printer.printChassis(area);
    for (const auto& panel : PanelLayout::panels)
        if (panel.section == section)
            printer.printPanel(panel);
    if (section == PanelLayout::Section::main)
        for (const auto& label : PanelLayout::mainSectionLabels)
            printer.printLabel(label);
    return image;
}

juce::Image editor(const juce::Image& fxSection, const juce::Image& mainSection)
{
    constexpr int scaleDown = 3; // 2607 and 2052 share the factor 3
    const auto canvas = PanelLayout::canvas;
    juce::Image image(juce::Image::RGB, canvas.width / scaleDown, canvas.height / scaleDown, true);
    juce::Graphics g(image);
    g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);
    // With the context scaled, the sections can be placed at their canvas positions below.
    g.addTransform(juce::AffineTransform::scale(1.0f / (float) scaleDown));
    g.drawImageAt(fxSection, 0, PanelLayout::fxSection.y);
    g.drawImageAt(mainSection, 0, PanelLayout::mainSection.y);
    return image;
}
} // namespace PanelArtBackgrounds
