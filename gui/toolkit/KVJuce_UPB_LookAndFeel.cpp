/*
 * Draws the browser's lists, buttons, text fields, knobs and alert boxes in the colours of a style
 * sheet. initColours copies the sheet's colours into JUCE's colour ids, at construction and again
 * whenever the sheet reports a change; the drawing methods read those ids or ask the sheet
 * directly. Both kinds of list row share one helper for the right-hand strip and the text. Alert
 * geometry comes from static helpers that the alert component also uses to place its list, so the
 * painted areas and the child components have to be changed together.
 */
#include "gui/toolkit/KVJuce_UPB_LookAndFeel.h"

#include "gui/toolkit/BuiltInImages.h"
#include "gui/toolkit/TextBar.h"

#include <cmath>

namespace
{
// The browser's save panel names its text fields so to get the rounded frame.
const juce::String roundedFocusName { "textbar" };

// Draws the keyboard focus mark in a window that exactly covers the component, so whatever is
// drawn has to stay inside the component's own edges.
class UPB_FocusOutlineProperties : public juce::FocusOutline::OutlineWindowProperties
{
public:
    explicit UPB_FocusOutlineProperties (bool roundedFrame) : rounded (roundedFrame) {}

    juce::Rectangle<int> getOutlineBounds (juce::Component& c) override { return c.getScreenBounds(); }

    void drawOutline (juce::Graphics& g, int width, int height) override
    {
        if (rounded)
        {
            g.setColour (juce::Colours::white.darker (0.25f));
            // The 3 px stroke is centred 3 px inside the window, so it covers 1.5 to 4.5 px from
            // the edge and is not clipped.
            g.drawRoundedRectangle (3.0f, 3.0f, (float) juce::jmax (0, width - 6), (float) juce::jmax (0, height - 6), 8.0f, 3.0f);
        }
        else
        {
            g.setColour (juce::Colours::white);
            // The line is centred on the top edge, so only the lower half of its 5 px thickness
            // shows.
            g.drawLine (0.0f, 0.0f, (float) width, 0.0f, 5.0f);
        }
    }

private:
    const bool rounded;
};

// Image button overlays are codes for the three button states.
juce::Colour overlayFromCode (juce::Colour overlay, juce::Colour accent)
{
    // The comparison is exact, alpha included. JUCE's green is 0xff008000, not full-intensity
    // green. Any colour other than the three codes is used as it stands.
    if (overlay == juce::Colours::red)
        return juce::Colours::white;
    if (overlay == juce::Colours::green)
        return juce::Colours::white.darker (0.25f);
    if (overlay == juce::Colours::blue)
        return accent;
    return overlay;
}

juce::Path arcPath (float cx, float cy, float rx, float ry, float fromDegrees, float toDegrees)
{
    // JUCE measures these angles clockwise from twelve o'clock, so -135 to 135 degrees runs from
    // lower left over the top to lower right and leaves a quarter open at the bottom.
    juce::Path arc;
    arc.addCentredArc (cx, cy, rx, ry, 0.0f, juce::degreesToRadians (fromDegrees), juce::degreesToRadians (toDegrees), true);
    return arc;
}
} // namespace

KVJuce_UPB_LookAndFeel::KVJuce_UPB_LookAndFeel() : KVJuce_UPB_LookAndFeel (std::make_unique<UPB_StyleSheet>()) {}

KVJuce_UPB_LookAndFeel::KVJuce_UPB_LookAndFeel (std::unique_ptr<UPB_StyleSheet> sheet) : styleSheet (std::move (sheet))
{
    // The sheet must not be null. Setting the callback does not run it, so the first fill of the
    // colours needs the direct call below.
    styleSheet->onColoursChanged = [this] { initColours(); };
    initColours();
}

void KVJuce_UPB_LookAndFeel::initColours()
{
    // Runs again on each colour change, so a colour id set from outside on this look is
    // overwritten if it is listed here. LookAndFeel::setColour only stores the value; it repaints
    // nothing by itself.
    const auto white = juce::Colours::white;
    const auto accent = styleSheet->getMainAccentColour();
    const auto dark = styleSheet->getDarkBackgroundColour();
    const auto highlight = dark.brighter (0.75f);

    setColour (juce::ListBox::textColourId, white);
    setColour (juce::ListBox::outlineColourId, accent);
    // Alpha 0 makes the list background fully transparent, so the rows and whatever lies behind
    // the list supply the colour.
    setColour (juce::ListBox::backgroundColourId, white.withAlpha ((juce::uint8) 0));
    setColour (juce::Label::textColourId, white);
    setColour (juce::TextButton::textColourOnId, white);
    setColour (juce::TextButton::textColourOffId, white);
    setColour (juce::TextButton::buttonColourId, dark);
    setColour (juce::ScrollBar::thumbColourId, accent);
    setColour (juce::ScrollBar::backgroundColourId, dark);
    setColour (juce::ResizableWindow::backgroundColourId, dark);
    setColour (juce::TextEditor::backgroundColourId, styleSheet->darkBackgroundColour.brighter (0.4f));
    setColour (juce::TextEditor::textColourId, white);
    setColour (juce::PopupMenu::backgroundColourId, dark);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, highlight);
    setColour (juce::PopupMenu::textColourId, white);
    setColour (juce::PopupMenu::highlightedTextColourId, white);
    setColour (juce::PopupMenu::headerTextColourId, white);
    setColour (juce::Slider::textBoxOutlineColourId, white.withAlpha ((juce::uint8) 0));
    setColour (juce::ProgressBar::backgroundColourId, styleSheet->getBackgroundColour());
    setColour (juce::ProgressBar::foregroundColourId, accent);
    setColour (juce::CaretComponent::caretColourId, accent);
    setColour (juce::DirectoryContentsDisplayComponent::highlightColourId, highlight);
    setColour (juce::DirectoryContentsDisplayComponent::textColourId, white);
    setColour (juce::DirectoryContentsDisplayComponent::highlightedTextColourId, white);
}

juce::Colour KVJuce_UPB_LookAndFeel::rowBaseColour (int rowNumber) const
{
    // Even rows take the lighter sheet entry and odd rows the dark one, which gives the list its
    // stripes.
    return rowNumber % 2 == 0 ? styleSheet->backgroundColour : styleSheet->darkBackgroundColour;
}

void KVJuce_UPB_LookAndFeel::drawRowStripAndText (juce::Graphics& g, int width, int height, const juce::String& text,
                                                  juce::Colour textColour)
{
    // The size is widened by 2 to go with the -1 origin, so fills reach one pixel past each edge.
    // The jmax keeps the result from going below zero.
    const auto w2 = juce::jmax (width, -2) + 2;
    const auto h2 = juce::jmax (height, -2) + 2;
    g.setColour (findColour (juce::ScrollBar::backgroundColourId));
    // Paints the last 2.5% of the row in the scroll bar's background colour. For a 400 px row w2
    // is 402, so the strip starts at 391 and is 10 px wide.
    g.fillRect ((int) ((float) w2 * 0.975f), -1, (int) ((float) w2 * 0.025f), h2);

    g.setColour (textColour);
    g.setFont (UPB_StyleSheet::getRegularFont());
    // The justification names neither top nor bottom, in which case JUCE centres the line
    // vertically. Text that is too long ends in an ellipsis.
    g.drawText (text, (int) ((float) width * rowTextInset), 0, (int) ((float) width * (1.0f - rowTextInset)), height,
                juce::Justification::left, true);
}

void KVJuce_UPB_LookAndFeel::drawListboxRow (int rowNumber, juce::Graphics& g, int width, int height, juce::String text,
                                             bool rowIsSelected)
{
    const auto base = rowBaseColour (rowNumber);
    // Selection brightens the row's own stripe colour, so even and odd rows stay distinguishable
    // while selected.
    g.setColour (rowIsSelected ? base.brighter (0.75f) : base);
    g.fillRect (-1, -1, juce::jmax (width, -2) + 2, juce::jmax (height, -2) + 2);
    drawRowStripAndText (g, width, height, text, findColour (juce::ListBox::textColourId));
}

void KVJuce_UPB_LookAndFeel::drawPatchListboxRow (int rowNumber, juce::Graphics& g, int width, int height,
                                                  juce::String text, bool rowIsSelected)
{
    const auto w2 = (float) (juce::jmax (width, -2) + 2);
    const auto h2 = (float) (juce::jmax (height, -2) + 2);
    const auto base = rowBaseColour (rowNumber);
    // The share of base colour mixed into white at the gradient's start: even rows begin 30% white
    // and odd rows 10%, and both fade to the plain base colour at the bottom right.
    const auto towardsBase = rowNumber % 2 == 0 ? 0.7f : 0.9f;
    // The pill stops where the shared strip begins: in a 400 px row it ends at 390.95 and the
    // strip starts at 391. The 5% left free above and below is not filled, so the background shows
    // between rows.
    const juce::Rectangle<float> pill (-1.0f, h2 * 0.05f, w2 * 0.975f, h2 * 0.9f);

    g.setGradientFill (juce::ColourGradient (juce::Colours::white.interpolatedWith (base, towardsBase), 0.0f, 0.0f,
                                             base, (float) width, (float) height, false));
    g.fillRoundedRectangle (pill, 8.0f);

    // The white pill covers the gradient completely, which is why the text has to switch to black
    // below.
    if (rowIsSelected)
    {
        g.setColour (juce::Colours::white);
        g.fillRoundedRectangle (pill, 8.0f);
    }

    drawRowStripAndText (g, width, height, text,
                         rowIsSelected ? juce::Colours::black : findColour (juce::ListBox::textColourId));
}

void KVJuce_UPB_LookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar& bar, int x, int y, int width, int height,
                                            bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                                            bool isMouseOver, bool isMouseDown)
{
    // The browser's lists scroll vertically only, so the thumb is always laid along y.
    const auto thumb = bar.findColour (juce::ScrollBar::thumbColourId);
    // Only hovering changes the colour; a pressed thumb has no look of its own. The thumb is inset
    // by one pixel on each side, and the jmax calls below stop a tiny one from getting a negative
    // size.
    g.setColour (isMouseOver ? thumb.brighter (0.25f) : thumb);
    g.fillRoundedRectangle ((float) (x + 1), (float) (thumbStartPosition + 1), (float) juce::jmax (0, width - 2),
                            (float) juce::jmax (0, thumbSize - 2), 8.0f);
}

std::unique_ptr<juce::FocusOutline> KVJuce_UPB_LookAndFeel::createFocusOutlineForComponent (juce::Component& component)
{
    // The name is read once, when the outline is created, so it has to be set before the component
    // gains focus; a later rename leaves the current outline as it is.
    return std::make_unique<juce::FocusOutline> (
        std::make_unique<UPB_FocusOutlineProperties> (component.getName() == roundedFocusName));
}

void KVJuce_UPB_LookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                   bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // The background colour passed in is ignored, so setting a colour on a single button has no
    // effect on this drawing.
    const auto background = styleSheet->getBackgroundColour();
    const auto w = (float) juce::jmax (0, button.getWidth() - 4);
    const auto h = (float) juce::jmax (0, button.getHeight() - 4);

    // Down has to be tested first: JUCE also reports a pressed button as highlighted, so in the
    // opposite order the pressed look would not appear.
    if (shouldDrawButtonAsDown)
        g.setColour (background.withBrightness (0.1f));
    else if (shouldDrawButtonAsHighlighted)
        g.setColour (background.withBrightness (0.3f));
    else
        g.setGradientFill (juce::ColourGradient (background.withBrightness (0.22f), 2.0f, 0.0f,
                                                 background.darker (0.4f), 2.0f, h + 2.0f, false));

    g.fillRoundedRectangle (2.0f, 2.0f, w, h, 8.0f);

    g.setColour (styleSheet->getMainAccentColour());
    // The accent border lies 2 px inside the filled shape. A 100 px wide button is filled from 2
    // to 98 and has its border at 4 to 96.
    g.drawRoundedRectangle (4.0f, 4.0f, juce::jmax (0.0f, w - 4.0f), juce::jmax (0.0f, h - 4.0f), 8.0f, 2.0f);
}

juce::Font KVJuce_UPB_LookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // The size follows the button's height alone, not its text. The alert's layout measures its
    // button texts with this same font, so a change here also changes how wide those buttons
    // become.
    return juce::Font ("Oswald", (float) buttonHeight * buttonTextProportion * UPB_StyleSheet::fontSizeMultiplier,
                       juce::Font::plain);
}

void KVJuce_UPB_LookAndFeel::drawProgressBar (juce::Graphics& g, juce::ProgressBar& bar, int width, int height,
                                              double progress, const juce::String& textToShow)
{
    const auto w = (float) bar.getWidth();
    const auto h = (float) bar.getHeight();
    const auto corner = h * 0.5f;

    g.setColour (bar.findColour (juce::ProgressBar::backgroundColourId));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, corner);

    const auto foreground = bar.findColour (juce::ProgressBar::foregroundColourId);
    g.setColour (foreground);
    g.drawRoundedRectangle (2.0f, 2.0f, juce::jmax (0.0f, w - 4.0f), juce::jmax (0.0f, h - 4.0f), corner, 2.0f);

    {
        // At low progress the fill is narrower than the bar's round end and its corners would
        // stick out. With a 200 x 20 bar at 0.05 the fill is 10 px wide while the end has a radius
        // of 10, so it is clipped to the bar's outline. The scope restores the clip before the
        // text is drawn.
        juce::Graphics::ScopedSaveState clip (g);
        juce::Path outline;
        outline.addRoundedRectangle (0.0f, 0.0f, w, h, corner, corner);
        g.reduceClipRegion (outline);
        // The foreground colour set for the border is still active here.
        g.fillRoundedRectangle (0.0f, 0.0f, (float) progress * w, h, corner);
    }

    if (textToShow.isNotEmpty())
    {
        g.setColour (juce::Colours::white);
        g.setFont (UPB_StyleSheet::getRegularFont().withHeight ((float) height * 0.6f));
        g.drawText (textToShow, 0, 0, width, height, juce::Justification::centred, false);
    }
}

void KVJuce_UPB_LookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    auto* bar = dynamic_cast<TextBar*> (&editor);

    // Only a TextBar gets the rounded field and the placeholder; other editors keep the standard
    // JUCE background.
    if (bar == nullptr)
    {
        LookAndFeel_V4::fillTextEditorBackground (g, width, height, editor);
        return;
    }

    g.setColour (editor.findColour (juce::TextEditor::backgroundColourId));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 8.0f);

    // The choice depends on the bar's own flag, not on the editor's text, so that flag has to be
    // current whenever the bar repaints. Since this is the background pass, the placeholder lies
    // beneath anything the editor draws itself.
    if (bar->isEmpty)
    {
        g.setColour (juce::Colour (0x80ffffff));
        g.setFont (editor.getFont());
        g.drawText (bar->placeholderText,
                    juce::Rectangle<int> (5, 5, juce::jmax (0, editor.getWidth() - 10), juce::jmax (0, editor.getHeight() - 10)),
                    juce::Justification::topLeft, true);
    }
}

// Deliberately empty: it overrides the base class so that no border is drawn around text editors.
void KVJuce_UPB_LookAndFeel::drawTextEditorOutline (juce::Graphics&, int, int, juce::TextEditor&) {}

juce::Font KVJuce_UPB_LookAndFeel::getPopupMenuFont()
{
    return UPB_StyleSheet::getRegularFont();
}

juce::Font KVJuce_UPB_LookAndFeel::getLabelFont (juce::Label&)
{
    return UPB_StyleSheet::getRegularFont();
}

void KVJuce_UPB_LookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                               float sliderPosProportional, float, float, juce::Slider& slider)
{
    // The start and end angles passed in are ignored; the sweep is fixed at 270 degrees. The arcs
    // and the dot are placed from the given rectangle, but the body and cap from the slider's full
    // size, so the parts are concentric when that rectangle covers the whole slider.
    const auto background = styleSheet->getBackgroundColour();
    const auto cx = (float) x + (float) width * 0.5f;
    const auto cy = (float) y + (float) height * 0.5f;
    const auto rx = (float) (width / 2 - 12);
    const auto ry = (float) (height / 2 - 12);
    const auto w = (float) slider.getWidth();
    const auto h = (float) slider.getHeight();

    g.setColour (background.withBrightness (0.28f));
    g.strokePath (arcPath (cx, cy, rx, ry, -135.0f, 135.0f), juce::PathStrokeType (2.0f));
    g.setColour (styleSheet->getMainAccentColour());
    // The value arc starts where the track starts: 0 gives an empty arc, 0.5 ends at the top and 1
    // covers the whole track.
    g.strokePath (arcPath (cx, cy, rx, ry, -135.0f, sliderPosProportional * 270.0f - 135.0f), juce::PathStrokeType (2.0f));

    const juce::Rectangle<float> body (20.0f, 20.0f, juce::jmax (0.0f, w - 40.0f), juce::jmax (0.0f, h - 40.0f));
    g.setColour (background.withBrightness (0.18f));
    g.fillEllipse (body);
    g.setColour (juce::Colours::black);
    g.drawEllipse (body, 2.0f);

    const juce::Rectangle<float> cap (35.0f, 35.0f, juce::jmax (0.0f, w - 70.0f), juce::jmax (0.0f, h - 70.0f));
    g.setGradientFill (juce::ColourGradient (background.withBrightness (0.28f), 35.0f, 35.0f,
                                             background.withBrightness (0.22f), 35.0f, 35.0f + cap.getHeight(), false));
    g.fillEllipse (cap);
    g.setColour (juce::Colours::black);
    g.drawEllipse (cap, 2.0f);

    // The body is inset by 20 and the cap by 35, so 27.5 puts the dot midway between their edges.
    // For a 100 px knob the body's radius is 30, the cap's 15 and the dot's distance from the
    // centre 22.5.
    const auto r = (float) width * 0.5f - 27.5f;
    // Here the angle is measured from straight down, because y grows downwards and takes the
    // cosine. Position 0 gives -45 degrees (lower left), 0.5 gives -180 (top) and 1 gives -315
    // (lower right), matching the end of the value arc.
    const auto t = juce::degreesToRadians (-45.0f - 270.0f * sliderPosProportional);
    g.setColour (styleSheet->getMainAccentColour());
    g.fillEllipse (juce::Rectangle<float> (8.0f, 8.0f).withCentre ({ cx + r * std::sin (t), cy + r * std::cos (t) }));
}

void KVJuce_UPB_LookAndFeel::drawImageButton (juce::Graphics& g, juce::Image* image, int imageX, int imageY, int imageW,
                                              int imageH, const juce::Colour& overlayColour, float imageOpacity,
                                              juce::ImageButton& button)
{
    const auto fit = juce::RectanglePlacement (juce::RectanglePlacement::stretchToFit)
                         .getTransformToFit (image->getBounds().toFloat(),
                                             juce::Rectangle<int> (imageX, imageY, imageW, imageH).toFloat());

    // An opaque overlay would hide the picture entirely, so the picture is skipped. A partly
    // transparent overlay draws both, and a fully transparent one the picture alone. Disabled
    // buttons are dimmed to 30% in this step only.
    if (! overlayColour.isOpaque())
    {
        g.setOpacity (button.isEnabled() ? imageOpacity : imageOpacity * 0.3f);
        g.drawImageTransformed (*image, fit, false);
    }

    if (! overlayColour.isTransparent())
    {
        g.setColour (overlayFromCode (overlayColour, styleSheet->getMainAccentColour()));
        // The last argument uses the image as a mask: its alpha channel is filled with the current
        // colour, giving a flat silhouette in place of the picture's own colours.
        g.drawImageTransformed (*image, fit, true);
    }
}

juce::Rectangle<int> KVJuce_UPB_LookAndFeel::alertBoxIn (juce::Rectangle<int> area)
{
    // Half of the area in each direction, times the font multiplier, centred. The alert's resized
    // computes this box for its buttons and text field, so a change to the proportions has to be
    // made in both.
    const auto m = UPB_StyleSheet::fontSizeMultiplier;
    const auto bw = (int) ((float) area.getWidth() * 0.5f * m);
    const auto bh = (int) ((float) area.getHeight() * 0.5f * m);
    return { area.getX() + (area.getWidth() - bw) / 2, area.getY() + (area.getHeight() - bh) / 2, bw, bh };
}

juce::Rectangle<int> KVJuce_UPB_LookAndFeel::listAreaIn (juce::Rectangle<int> area)
{
    const auto box = alertBoxIn (area);
    const auto bw = (float) box.getWidth(), bh = (float) box.getHeight();
    // Covers 48% to 76% of the box's height, between the message, which ends at 47% when there is
    // a list, and the buttons, which start at 78.75%. In a 400 x 300 box at the origin this is
    // (24, 144) with a size of 352 x 84.
    return { box.getX() + (int) (bw * 0.06f), box.getY() + (int) (bh * 0.48f), (int) (bw * 0.88f), (int) (bh * 0.28f) };
}

void KVJuce_UPB_LookAndFeel::drawKV_Alert (juce::Graphics& g, juce::Rectangle<int> area, juce::String title,
                                           juce::String message, bool withItemList)
{
    const auto box = alertBoxIn (area);
    const auto bw = (float) box.getWidth(), bh = (float) box.getHeight();
    // In a box narrower than about 2.5 times its height the logo would run under the
    // title, so it shrinks, in proportion, to end short of the title's area.
    const auto logoWidth = juce::jlimit (0.0f, bh * 0.625f, bw * 0.25f - 15.0f - 10.0f);
    // In a 400 x 300 box the logo is min(187.5, 75) = 75 wide and 30 high; it ends at 90, 10 px
    // before the title's area at 100. In a box under 100 px wide the limit would turn negative,
    // and jlimit makes it 0. The scale of 1.0 means the text is not squeezed sideways.
    paintAlertBox (g, box, { (float) box.getX() + 15.0f, (float) box.getY() + 15.0f, logoWidth, logoWidth * 0.4f },
                   title, message, 1.0f, withItemList);
}

namespace
{
// The framework's fitting never shrinks a text that holds line breaks, so a long message
// would run over the title and the buttons: it takes a smaller font until it fits its area.
juce::Font fontThatFits (const juce::String& text, juce::Font font, juce::Rectangle<int> area, int maximumLines,
                         float minimumHorizontalScale)
{
    constexpr int smallerSteps = 8;
    // Each step takes 10% off, so 20 px becomes 18 and then 16.2. After eight steps the font is at
    // about 43% of its size and is returned without another measurement, which bounds the work
    // done in a paint.
    for (int step = 0; step < smallerSteps; ++step)
    {
        juce::GlyphArrangement glyphs;
        // Lays the text out with the same fitting rules that drawFittedText applies, so the
        // measured height is the one that will be drawn.
        glyphs.addFittedText (font, text, (float) area.getX(), (float) area.getY(), (float) area.getWidth(),
                              (float) area.getHeight(), juce::Justification::centred, maximumLines, minimumHorizontalScale);
        // The -1 asks for all glyphs. An empty text has no height, so it passes at once with the
        // font unchanged.
        if (glyphs.getBoundingBox (0, -1, true).getHeight() <= (float) area.getHeight())
            break;
        font = font.withHeight (font.getHeight() * 0.9f);
    }
    return font;
}

void drawMessage (juce::Graphics& g, const juce::String& message, juce::Font font, juce::Rectangle<int> area,
                  int maximumLines, float minimumHorizontalScale)
{
    // Measuring and drawing have to receive the same area, line limit and scale, or the chosen
    // font may not fit when drawn.
    g.setFont (fontThatFits (message, font, area, maximumLines, minimumHorizontalScale));
    g.drawFittedText (message, area, juce::Justification::centred, maximumLines, minimumHorizontalScale);
}
} // namespace

void KVJuce_UPB_LookAndFeel::paintAlertBox (juce::Graphics& g, juce::Rectangle<int> box, juce::Rectangle<float> logoArea,
                                            const juce::String& title, const juce::String& message,
                                            float minimumHorizontalScale, bool withItemList)
{
    const auto bx = box.getX(), by = box.getY();
    const auto bw = (float) box.getWidth(), bh = (float) box.getHeight();

    // The order matters: the fill comes first because it covers the whole box, and the accent
    // frame follows the logo so that it stays on top.
    g.setColour (findColour (juce::ResizableWindow::backgroundColourId));
    g.fillRect (box);

    g.drawImage (BuiltInImages::getLogo(), logoArea, juce::RectanglePlacement::stretchToFit);

    g.setColour (styleSheet->getMainAccentColour());
    g.drawRect (box, 2);

    g.setColour (juce::Colours::white);
    const auto oswald = UPB_StyleSheet::getOswaldFont();
    g.setFont (oswald.withHeight (oswald.getHeight() * 1.35f));
    // The title is kept to one line in the middle half of the box, from 25% to 75% of its width;
    // the logo's width limit counts on that left edge.
    g.drawFittedText (title, { bx + (int) (bw * 0.25f), by + (int) (bh * 0.05f), (int) (bw * 0.5f), (int) (bh * 0.15f) },
                      juce::Justification::centred, 1);

    const auto regular = UPB_StyleSheet::getRegularFont();
    // With a list the message keeps the regular font size, three lines and the band from 20% to
    // 47% of the height, so that it ends above the list.
    if (withItemList)
    {
        // The list below takes most of the box; the message gets the width of the list.
        drawMessage (g, message, regular, { bx + (int) (bw * 0.06f), by + (int) (bh * 0.2f), (int) (bw * 0.88f), (int) (bh * 0.27f) },
                     3, minimumHorizontalScale);
        return;
    }
    // Without a list there is room for a font 1.35 times as large and for six lines, between 30%
    // and 65% of the height. The white set for the title still applies to the message in both
    // cases.
    drawMessage (g, message, regular.withHeight (regular.getHeight() * 1.35f),
                 { bx + (int) (bw * 0.2f), by + (int) (bh * 0.3f), (int) (bw * 0.6f), (int) (bh * 0.35f) }, 6,
                 minimumHorizontalScale);
}
