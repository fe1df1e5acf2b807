#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A number read-out the user edits directly: a slider with no track or thumb, painted as
// glowing "Digital-7 Italic" text, changed by a vertical drag (ten pixels a unit, whole
// values) or, in click mode, by a click on its upper (up) or lower (down) half.
class KVJuce_Display : public juce::Slider
{
public:
    KVJuce_Display();

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;

    virtual float getFontHeight();

    bool isDragMode = true;
    bool isUpperHalf = false;
    juce::String text;
    juce::Font font;
    juce::Point<float> pressPosition;
    juce::Image glowImage;
    float valueAtPress = 0.0f;
    juce::Colour glowColour;
    float glowRadius = 1.5f;

protected:
    // What glowImage was last built from: a paint that would build the same image only draws it.
    struct GlowSource
    {
        juce::String text;
        int width = 0, height = 0;
        int shape = 0; // what else the image shows: the choice display's chevrons
        juce::Font font;
        float radius = 0.0f;
        juce::Colour textColour, glow;
        bool operator==(const GlowSource&) const = default;
    };
    // Draws glowImage and answers true when it was built from `source`; otherwise remembers
    // `source` for the image the caller builds now and answers false.
    bool drawnFromHeldGlow(juce::Graphics& g, const GlowSource& source);

    // A new cleared image of the display's size in glowImage, with a context on it.
    juce::Graphics startGlowImage();
    // The glow and the text at 0.3 drawn back into the image, then the image on the display.
    void finishGlowImage(juce::Graphics& g, juce::Graphics& onImage, juce::Colour colour);
    juce::Colour labelTextColour() { return findColour(juce::Label::textColourId); }
    // Sets a value inside the range with an asynchronous notification, and repaints.
    void setLimitedValue(double v);
    void paintText(juce::Graphics& g, const juce::String& shownText);

private:
    GlowSource heldGlow;
};

// The tempo, 30 to 500 by dragging; reads "HOST" inside a plug-in host.
class KVJuce_TempoDisplay : public KVJuce_Display
{
public:
    void paint(juce::Graphics& g) override;
};
