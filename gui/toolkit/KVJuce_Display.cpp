/*
 * Draws a slider's value as glowing text and turns presses, drags and releases into value changes,
 * bypassing the slider's own mouse handling. mouseDown records where the press began, and
 * mouseDrag and mouseUp work from that record, so it has to run first. Painting is split into
 * steps that subclasses reuse: drawnFromHeldGlow either draws the cached image or asks for a new
 * one, which startGlowImage and finishGlowImage then build.
 */
#include "gui/toolkit/KVJuce_Display.h"

#include <juce_audio_processors/juce_audio_processors.h>

KVJuce_Display::KVJuce_Display() : font("Digital-7 Italic", 14.0f, juce::Font::plain)
{
    setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
    setMouseClickGrabsKeyboardFocus(false);
}

float KVJuce_Display::getFontHeight()
{
    return 0.5f * static_cast<float>(getHeight());
}

void KVJuce_Display::mouseDown(const juce::MouseEvent& e)
{
    if (isDragMode)
    {
        pressPosition = e.position;
        valueAtPress = static_cast<float>(getValue());
    }
    else
        isUpperHalf = e.position.y < static_cast<float>(getHeight() / 2);
}

void KVJuce_Display::mouseDrag(const juce::MouseEvent& e)
{
    if (! isDragMode)
        return;
    // Measured from the press, not from the previous event, so truncation does not build up: 25 px
    // up from 120 gives 122.5, set as 122.
    const float v = (pressPosition.y - e.position.y) / 10.0f + valueAtPress;
    const auto limited = juce::jlimit(static_cast<float>(getMinimum()), static_cast<float>(getMaximum()), v);
    setValue(static_cast<int>(limited), juce::sendNotificationAsync);
    repaint();
}

void KVJuce_Display::mouseUp(const juce::MouseEvent&)
{
    // After a drag this sets the held value again; in click mode it steps by one, by the half
    // noted in mouseDown.
    double v = getValue();
    if (! isDragMode)
        v += isUpperHalf ? 1.0 : -1.0;
    setLimitedValue(v);
}

void KVJuce_Display::mouseDoubleClick(const juce::MouseEvent&)
{
    if (isDragMode)
        repaint();
}

void KVJuce_Display::setLimitedValue(double v)
{
    setValue(juce::jlimit(getMinimum(), getMaximum(), v), juce::sendNotificationAsync);
    repaint();
}

bool KVJuce_Display::drawnFromHeldGlow(juce::Graphics& g, const GlowSource& source)
{
    if (glowImage.isValid() && source == heldGlow)
    {
        g.drawImageAt(glowImage, 0, 0);
        return true;
    }
    // Stored before the image exists, so a caller that gets false must go on to build it, or the
    // next paint would draw an outdated one.
    heldGlow = source;
    return false;
}

juce::Graphics KVJuce_Display::startGlowImage()
{
    // At least 1 x 1, since an image without area is invalid and cannot be drawn on.
    glowImage = juce::Image(juce::Image::ARGB, juce::jmax(getWidth(), 1), juce::jmax(getHeight(), 1), true);
    return juce::Graphics(glowImage);
}

void KVJuce_Display::finishGlowImage(juce::Graphics& g, juce::Graphics& onImage, juce::Colour colour)
{
    juce::GlowEffect glow;
    glow.setGlowProperties(glowRadius, colour, {});
    glow.applyEffect(glowImage, onImage, 0.8f, 0.3f);
    g.drawImageAt(glowImage, 0, 0);
}

void KVJuce_Display::paintText(juce::Graphics& g, const juce::String& shownText)
{
    text = shownText;
    const auto shownFont = font.withHeight(getFontHeight());
    if (drawnFromHeldGlow(g, { text, getWidth(), getHeight(), 0, shownFont, glowRadius, labelTextColour(), glowColour }))
        return;
    auto onImage = startGlowImage();
    onImage.setFont(shownFont);
    onImage.setColour(labelTextColour());
    onImage.drawText(text, getLocalBounds(), juce::Justification::centred, true);
    finishGlowImage(g, onImage, glowColour);
}

void KVJuce_Display::paint(juce::Graphics& g)
{
    paintText(g, juce::String(getValue(), 0));
}

void KVJuce_TempoDisplay::paint(juce::Graphics& g)
{
    // "HOST" does not depend on the value, so value changes inside a host reuse the held image.
    const bool standalone = juce::PluginHostType::getPluginLoadedAs() == juce::AudioProcessor::wrapperType_Standalone;
    paintText(g, standalone ? juce::String(getValue(), 0) : juce::String("HOST"));
}
