/*
 * Paints the fixed artwork behind a section's controls into a graphics context, with the colours
 * of one PanelSkin. printPanel draws a panel's frame first, then the ground behind each control,
 * then the labels, so later layers lie over earlier ones; the chassis has to go down before the
 * panels it would otherwise cover. printWell is the shared piece: the strip, slider slots, switch
 * wells and windows all go through it. The helpers set their own colour or gradient before
 * drawing, so none relies on a colour left by another.
 */
#include "tools/artwork/PanelArtPrinter.h"

#include "tools/artwork/PanelArtFonts.h"

namespace
{
using PanelLayout::Kind;
using Weight = EmbeddedFontFaces::Weight;

juce::Rectangle<float> toFloat(PanelLayout::Rect r)
{
    return { (float) r.x, (float) r.y, (float) r.width, (float) r.height };
}

juce::Path roundedBox(juce::Rectangle<float> r, float corner)
{
    juce::Path p;
    p.addRoundedRectangle(r, corner);
    return p;
}

// The slider's thumb centre travels between these insets from its top and bottom edges.
constexpr float travelInset = 33.0f;
// The bevel and the outline of a module both start from this radius; a line drawn inside the frame
// takes its inset off it to stay parallel at the corners.
constexpr float moduleCorner = 14.0f;
} // namespace

// Both arguments are kept by reference, so the graphics context and the skin must outlive the
// printer.
PanelPrinter::PanelPrinter(juce::Graphics& graphics, const PanelSkin& panelSkin)
    : g(graphics), skin(panelSkin)
{
}

void PanelPrinter::printChassis(PanelLayout::Rect area)
{
    const auto b = toFloat(area);
    // Both gradient points have x 0, so the colour changes only from top to bottom.
    g.setGradientFill(juce::ColourGradient(skin.chassisTop, 0.0f, b.getY(), skin.chassisBottom, 0.0f, b.getBottom(), false));
    g.fillRect(b);

    // Brushed metal: faint horizontal streaks of light and shade, the same on every build.
    juce::Random random(0x6d6f7276);
    for (float y = b.getY(); y < b.getBottom(); y += 1.0f)
    {
        // nextInt(3) gives 0, 1 or 2 and only 0 goes on, so about one pixel row in three gets a
        // streak. Adding or reordering calls to random changes every streak after it.
        if (random.nextInt(3) != 0)
            continue;
        const bool light = random.nextBool();
        // The opacity runs from 0.012 to just under 0.042, which keeps the streaks faint on light
        // and dark chassis colours alike.
        g.setColour((light ? juce::Colours::white : juce::Colours::black).withAlpha(0.012f + 0.03f * random.nextFloat()));
        // A streak starts somewhere in the left half and is 20 to 80 percent of the area's width.
        const float x = b.getX() + random.nextFloat() * b.getWidth() * 0.5f;
        g.fillRect(x, y, b.getWidth() * (0.2f + 0.6f * random.nextFloat()), 1.0f);
    }
}

void PanelPrinter::printPanel(const PanelLayout::Panel& panel)
{
    const auto frame = toFloat(panel.frame);
    switch (panel.style)
    {
        case PanelLayout::Frame::module: printModuleFrame(frame); break;
        case PanelLayout::Frame::strip:
            printWell(frame, 12.0f, skin.well);
            g.setColour(skin.outline);
            // The line sits 2 outside the well, and its radius of 14 is the well's 12 plus that 2,
            // so the two curves stay parallel.
            g.drawRoundedRectangle(frame.expanded(2.0f), 14.0f, 1.5f);
            break;
        case PanelLayout::Frame::keybed: printKeybed(frame); break;
    }
    for (const auto& control : panel.controls)
        printControl(control);
    for (const auto& label : panel.labels)
        printLabel(label);
}

void PanelPrinter::printModuleFrame(juce::Rectangle<float> frame)
{
    const auto outline = roundedBox(frame, moduleCorner);
    // The shadow goes first because it also darkens the ground inside the outline; the face then
    // covers that part and leaves only the fringe, which falls 9 lower than the panel.
    juce::DropShadow(juce::Colours::black.withAlpha(skin.darkFace ? 0.7f : 0.45f), 24, { 0, 9 }).drawForPath(g, outline);

    g.setGradientFill(juce::ColourGradient(skin.faceTop, 0.0f, frame.getY(), skin.faceBottom, 0.0f, frame.getBottom(), false));
    g.fillPath(outline);

    // Bevel: lit from above, so the upper edge catches the light and the lower one falls in shade.
    g.setGradientFill(juce::ColourGradient(skin.edgeLight, 0.0f, frame.getY(), skin.edgeDark, 0.0f, frame.getBottom(), false));
    // A 2.5 stroke centred 1.5 inside the frame covers 0.25 to 2.75 from the edge. The outline
    // drawn next reaches 0.75 inwards, so it must come last to keep a crisp border over the bevel.
    g.drawRoundedRectangle(frame.reduced(1.5f), moduleCorner - 1.5f, 2.5f);
    g.setColour(skin.outline);
    g.drawRoundedRectangle(frame, moduleCorner, 1.5f);
}

// Draws only what lies under a control, never the control itself. The wells are expanded by 2 to 6
// beyond the bounds, so a rim shows round the control. The switch has no default, so a new Kind
// needs its own case here.
void PanelPrinter::printControl(const PanelLayout::Control& control)
{
    const auto b = toFloat(control.bounds);
    switch (control.kind)
    {
        case Kind::slider:
        case Kind::xmodSlider: printSliderScale(b); break;
        case Kind::rocker: printWell(b.expanded(4.0f), 5.0f, skin.slot); break;
        case Kind::filterType:
        case Kind::octave: printWell(b.expanded(4.0f), 6.0f, skin.slot); break;
        case Kind::pad: printWell(b.expanded(6.0f), 12.0f, skin.slot); break;
        case Kind::display:
        case Kind::readOut:
        case Kind::macroName: printWindow(b); break;
        case Kind::imageButton:
        case Kind::waveButton:
        case Kind::effectSwitch:
        // A partly transparent fill lets the panel's face show through, so these wells look
        // shallower than the full ones.
        case Kind::lockSwitch: printWell(b.expanded(2.0f), 6.0f, skin.slot.withAlpha(0.55f)); break;
        // A full well, so the handle's light arrows stand out on the white skin too.
        case Kind::macroHandle: printWell(b.expanded(2.0f), 6.0f, skin.slot); break;
        case Kind::knob: // the knob's own look draws its ticks and shadow
        case Kind::largeKnob:
        case Kind::textButton:
        case Kind::triangleButton:
        case Kind::settingsButton:
        case Kind::keyboard: break;
    }
}

void PanelPrinter::printSliderScale(juce::Rectangle<float> slider)
{
    // The slot is centred at a fixed distance from the left edge, not at half the width. The
    // travel loses 33 at each end: a slider 200 tall at y 0 has its thumb centre running from 33
    // to 167, and the slot goes 8 further both ways.
    const float cx = slider.getX() + 36.5f;
    const float top = slider.getY() + travelInset;
    const float bottom = slider.getBottom() - travelInset;

    // The slot the thumb runs in.
    printWell({ cx - 4.5f, top - 8.0f, 9.0f, bottom - top + 16.0f }, 4.5f, skin.slot);

    // Eleven marks either side of the travel, longer at the ends and the middle.
    constexpr int marks = 11;
    for (int i = 0; i < marks; ++i)
    {
        // Spreads the marks evenly over the travel: from 33 to 167 they stand 13.4 apart, and mark
        // 5 falls at 100, the middle.
        const float y = juce::jmap((float) i, 0.0f, (float) (marks - 1), top, bottom);
        const bool major = i % 5 == 0;
        const float length = major ? 12.0f : 8.0f;
        g.setColour(skin.tick.withAlpha(major ? 1.0f : 0.8f));
        // The left marks all end 13 in from the edge and grow outwards, while the right ones start
        // 13 in and do the same. Taking half the thickness off y centres each mark on its value.
        g.fillRect(slider.getX() + 13.0f - length, y - (major ? 1.25f : 0.75f), length, major ? 2.5f : 1.5f);
        g.fillRect(slider.getRight() - 13.0f, y - (major ? 1.25f : 0.75f), length, major ? 2.5f : 1.5f);
    }
}

void PanelPrinter::printWell(juce::Rectangle<float> area, float corner, juce::Colour fill)
{
    g.setColour(fill);
    g.fillRoundedRectangle(area, corner);

    // Inner shade under the upper lip, and a lit lower lip: the well is sunk into the face.
    {
        // The clip keeps the square shade inside the rounded corners. The block ends before the
        // rim is drawn, since the rim lies outside the area and the clip would cut it off.
        juce::Graphics::ScopedSaveState clip(g);
        g.reduceClipRegion(roundedBox(area, corner));
        // The shade takes 30 percent of the height but at most 10, so a well 20 high gets 6 and
        // does not turn dark all over.
        const float depth = juce::jmin(10.0f, area.getHeight() * 0.3f);
        g.setGradientFill(juce::ColourGradient(juce::Colours::black.withAlpha(0.55f), 0.0f, area.getY(),
                                               juce::Colours::transparentBlack, 0.0f, area.getY() + depth, false));
        g.fillRect(area.withHeight(depth));
    }
    g.setGradientFill(juce::ColourGradient(juce::Colours::black.withAlpha(0.6f), 0.0f, area.getY(),
                                           skin.edgeLight.withAlpha(skin.darkFace ? 0.35f : 0.9f), 0.0f, area.getBottom(), false));
    g.drawRoundedRectangle(area.expanded(0.75f), corner + 0.75f, 1.5f);
}

void PanelPrinter::printWindow(juce::Rectangle<float> area)
{
    // A dark glass set into a bezel: shaded under its upper edge, a touch lighter towards the bottom.
    printWell(area.expanded(4.0f), 7.0f, skin.slot);
    g.setGradientFill(juce::ColourGradient(skin.glass, 0.0f, area.getY(), skin.glass.brighter(0.35f), 0.0f, area.getBottom(), false));
    g.fillRoundedRectangle(area, 4.0f);
    g.setGradientFill(juce::ColourGradient(juce::Colours::black.withAlpha(0.7f), 0.0f, area.getY(),
                                           juce::Colours::transparentBlack, 0.0f, area.getY() + 8.0f, false));
    g.fillRoundedRectangle(area.withHeight(8.0f), 4.0f);
    g.setColour(juce::Colours::white.withAlpha(0.06f));
    // A faint reflection, held 4 in from both sides so that it stays clear of the rounded corners.
    g.fillRect(area.getX() + 4.0f, area.getBottom() - 2.0f, area.getWidth() - 8.0f, 1.0f);
}

void PanelPrinter::printKeybed(juce::Rectangle<float> area)
{
    // The shade ends 60 below the top; beyond that the gradient holds its last colour, plain
    // skin.well.
    g.setGradientFill(juce::ColourGradient(skin.well.darker(0.6f), 0.0f, area.getY(), skin.well, 0.0f, area.getY() + 60.0f, false));
    g.fillRect(area);
}

void PanelPrinter::printLabel(const PanelLayout::Label& label)
{
    const auto band = toFloat(label.bounds);
    switch (label.style)
    {
        // Headings return here because printHeading draws its own rules and text.
        case PanelLayout::Text::heading: printHeading(juce::String(label.text.data(), label.text.size()), band); return;
        case PanelLayout::Text::caption:
            g.setFont(PanelArtFonts::labelFont(band.getHeight() * 0.8f, Weight::semiBold));
            g.setColour(skin.caption);
            break;
        case PanelLayout::Text::legend:
            g.setFont(PanelArtFonts::labelFont(band.getHeight() * 0.78f, Weight::regular));
            g.setColour(skin.legend);
            break;
    }
    // The text stays on one line and may be squeezed to 85 percent of its width before it is cut
    // short.
    g.drawFittedText(juce::String(label.text.data(), label.text.size()), band.toNearestInt(),
                     juce::Justification::centred, 1, 0.85f);
}

void PanelPrinter::printHeading(const juce::String& text, juce::Rectangle<float> band)
{
    const auto font = PanelArtFonts::labelFont(band.getHeight() * 0.74f, Weight::bold);
    const float textWidth = juce::jmin(band.getWidth(), font.getStringWidthFloat(text));
    const float gap = 12.0f;
    const float ruleY = band.getCentreY() - 1.0f;
    const float left = band.getCentreX() - textWidth * 0.5f;

    g.setColour(skin.rule);
    // The rules are drawn only if more than 20 is left for each. In a band 300 wide at x 0, a text
    // 100 wide leaves rules from 0 to 88 and 212 to 300; a text 250 wide would leave 13, so there
    // are none.
    if (left - gap > band.getX() + 20.0f)
    {
        g.fillRect(band.getX(), ruleY, left - gap - band.getX(), 2.0f);
        g.fillRect(left + textWidth + gap, ruleY, band.getRight() - (left + textWidth + gap), 2.0f);
    }
    g.setFont(font);
    g.setColour(skin.heading);
    g.drawFittedText(text, band.toNearestInt(), juce::Justification::centred, 1, 0.85f);
}
