#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// A button drawn from an SVG file in two colours, one while pressed; the file's black is
// replaced by the chosen colour. With no usable file it draws nothing but still clicks.
class KV_SVG_Button : public juce::Button
{
public:
    explicit KV_SVG_Button(juce::File svgFile);

    // Rebuilds both drawings from the file.
    void setColours(juce::Colour pressed, juce::Colour normal);
    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

    bool hasDrawings() const noexcept { return pressedDrawing != nullptr && normalDrawing != nullptr; }

private:
    juce::File file;
    std::unique_ptr<juce::Drawable> pressedDrawing;
    std::unique_ptr<juce::Drawable> normalDrawing;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KV_SVG_Button)
};
