/*
 * Keeps one recoloured drawing of the SVG file for each button state and paints the one that
 * matches.
 */
#include "gui/editor/KV_SVG_Button.h"

KV_SVG_Button::KV_SVG_Button(juce::File svgFile) : juce::Button("button"), file(std::move(svgFile)) {}

void KV_SVG_Button::setColours(juce::Colour pressed, juce::Colour normal)
{
    // Recolouring alters the drawing itself, so each state loads its own copy. A missing or
    // unreadable file gives null, which also replaces an earlier drawing.
    const auto drawingIn = [this](juce::Colour colour)
    {
        std::unique_ptr<juce::Drawable> drawing;
        if (file.existsAsFile())
            drawing = juce::Drawable::createFromSVGFile(file);
        if (drawing != nullptr)
            drawing->replaceColour(juce::Colours::black, colour);
        return drawing;
    };
    pressedDrawing = drawingIn(pressed);
    normalDrawing = drawingIn(normal);
    repaint();
}

void KV_SVG_Button::paintButton(juce::Graphics& g, bool, bool down)
{
    if (! hasDrawings())
        return;
    auto& drawing = down ? *pressedDrawing : *normalDrawing;
    drawing.drawWithin(g, getLocalBounds().toFloat(), juce::RectanglePlacement::centred, 1.0f);
}
