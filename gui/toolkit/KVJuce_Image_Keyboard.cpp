/*
 * Paints a piano keyboard through a cached picture that is redrawn when something it depends on
 * differs. Each paint takes a snapshot with nowShowing and compares it with the one stored beside
 * the picture; on a difference the framework's paint runs into the picture and calls back
 * drawWhiteNote and drawBlackNote. Anything new that those two methods draw from must also go into
 * the snapshot, or the screen keeps the old picture.
 */
#include "gui/toolkit/KVJuce_Image_Keyboard.h"

namespace
{
constexpr int whiteKeysAcross = 22;

void drawWhole(juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area, float extraHeight)
{
    // Starts 1 px in and is 1 px narrower, so the black laid under a white key stays visible as a
    // line at its left.
    g.drawImage(image, static_cast<int>(area.getX() + 1.0f), static_cast<int>(area.getY()),
                static_cast<int>(area.getWidth() - 1.0f), static_cast<int>(area.getHeight() + extraHeight), 0, 0,
                image.getWidth(), image.getHeight());
}
const void* pixelsOf(const juce::Image& image)
{
    // The address stands for the image: assigning another image is noticed, drawing into the same
    // pixels is not.
    return image.getPixelData();
}
} // namespace

KVJuce_Image_Keyboard::KVJuce_Image_Keyboard(juce::MidiKeyboardState& state, Orientation orientation)
    : juce::MidiKeyboardComponent(state, orientation), keyState(state)
{
}

KVJuce_Image_Keyboard::Shown KVJuce_Image_Keyboard::nowShowing(int pictureWidth, int pictureHeight) const
{
    Shown now;
    for (int note = getRangeStart(); note <= getRangeEnd(); ++note)
        now.down[static_cast<size_t>(note)] = keyState.isNoteOnForChannels(getMidiChannelsToDisplay(), note);
    now.width = pictureWidth;
    now.height = pictureHeight;
    now.rangeStart = getRangeStart();
    now.rangeEnd = getRangeEnd();
    now.keyWidth = getKeyWidth();
    now.blackLength = getBlackNoteLengthProportion();
    now.lowestKey = getLowestVisibleKey();
    const juce::Image* images[] = { &whiteKeyUp, &whiteKeyDown, &blackKeyUp, &blackKeyDown };
    for (size_t i = 0; i < 4; ++i)
        now.images[i] = pixelsOf(*images[i]);
    return now;
}

void KVJuce_Image_Keyboard::paint(juce::Graphics& g)
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return;
    const auto pixels = g.getInternalContext().getPhysicalPixelScaleFactor();
    const int w = juce::jmax(1, juce::roundToInt(static_cast<float>(getWidth()) * pixels));
    const int h = juce::jmax(1, juce::roundToInt(static_cast<float>(getHeight()) * pixels));
    // Rounding moves the true scale slightly off the screen's: 301 px at 1.25 is 376.25, hence 376
    // pixels and a scale of about 1.2492. Using this scale both ways makes the picture fill the
    // component exactly.
    const auto sx = static_cast<float>(w) / static_cast<float>(getWidth());
    const auto sy = static_cast<float>(h) / static_cast<float>(getHeight());

    if (const auto now = nowShowing(w, h); ! picture.isValid() || ! (now == shown))
    {
        picture = juce::Image(juce::Image::ARGB, w, h, true);
        juce::Graphics onPicture(picture);
        onPicture.addTransform(juce::AffineTransform::scale(sx, sy));
        juce::MidiKeyboardComponent::paint(onPicture);
        shown = now;
    }

    const juce::Graphics::ScopedSaveState keep(g);
    // One picture pixel to one screen pixel.
    g.setImageResamplingQuality(juce::Graphics::lowResamplingQuality);
    g.drawImageTransformed(picture, juce::AffineTransform::scale(1.0f / sx, 1.0f / sy));
}

// The keyboard has no scroll buttons, so the framework's own layout is not needed.
void KVJuce_Image_Keyboard::resized()
{
    // Integer division gives keys a whole pixel width: 460 px makes 20 px keys, 440 px in all.
    // Below 22 px the result is 0 and the previous key width stays.
    if (const int k = getWidth() / whiteKeysAcross; k != 0)
        setKeyWidth(static_cast<float>(k));
}

void KVJuce_Image_Keyboard::drawWhiteNote(int note, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool,
                                          juce::Colour, juce::Colour)
{
    g.setColour(juce::Colours::black);
    g.fillRect(area);
    drawWhole(g, isDown ? whiteKeyDown : whiteKeyUp, area, 0.0f);
    // The strip straddles the key's right edge, 1 px inside and 1 px outside, in the black still
    // set from above.
    if (note == getRangeEnd())
        g.fillRect(area.expanded(1.0f, 0.0f).removeFromRight(2.0f));
}

void KVJuce_Image_Keyboard::drawBlackNote(int, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool,
                                          juce::Colour)
{
    drawWhole(g, isDown ? blackKeyDown : blackKeyUp, area, 50.0f);
}
