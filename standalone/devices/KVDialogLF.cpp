/*
 * Paints buttons and popup menu items and supplies the fonts for them, for labels and for combo
 * boxes. The constructor stores the colours in this look, and the framework calls the overrides as
 * it lays out and paints its controls. A menu item is drawn by cutting one rectangle down step by
 * step: the icon square goes from the left, the submenu arrow and a margin from the right, and the
 * text gets what remains, so the order of the cuts decides the layout.
 */
#include "standalone/devices/KVDialogLF.h"

#include "gui/toolkit/StyleSheetColours.h"

namespace
{
constexpr float labelAndButtonFontHeight = 24.0f;
constexpr int buttonCornerSize = 3;

// Only the typeface is set, so the font keeps the framework's default height, which
// drawPopupMenuItem() may shrink to fit a row.
juce::Font namedFont (const juce::String& typefaceName)
{
    juce::Font font;
    font.setTypefaceName (typefaceName);
    return font;
}
} // namespace

KVDialogLF::KVDialogLF()
{
    setColour (juce::ComboBox::backgroundColourId, StyleSheet::DarkGrey);
    setColour (juce::ListBox::backgroundColourId, StyleSheet::DarkGrey);
    setColour (juce::ComboBox::buttonColourId, StyleSheet::DarkGrey);
    setColour (juce::PopupMenu::backgroundColourId, StyleSheet::DarkGrey.brighter (0.03f));
    setColour (juce::PopupMenu::highlightedBackgroundColourId, StyleSheet::DarkGrey.brighter (0.3f));
    setColour (juce::TextButton::textColourOnId, juce::Colours::white);
    setColour (juce::TextButton::textColourOffId, juce::Colours::white);
    setColour (juce::TextButton::buttonColourId, StyleSheet::DarkGrey.brighter (0.03f));
}

juce::FillType KVDialogLF::buttonFill (juce::Colour b, int height, bool isHighlighted, bool isDown)
{
    // Held down wins over mouse-over, since a pressed button is normally both. withBrightness
    // keeps hue and saturation, so these two fills do not depend on how bright b is; only the
    // gradient's lower end does.
    if (isDown)
        return b.withBrightness (0.1f);
    if (isHighlighted)
        return b.withBrightness (0.3f);
    // darker (0.4) scales each of red, green and blue by 1 / 1.4 and truncates.
    return juce::ColourGradient::vertical (b.withBrightness (0.22f), 0.0f, b.darker (0.4f), (float) height);
}

void KVDialogLF::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                       bool isHighlighted, bool isDown)
{
    const auto bounds = button.getLocalBounds().toFloat();
    g.setFillType (buttonFill (backgroundColour, button.getHeight(), isHighlighted, isDown));
    g.fillRoundedRectangle (bounds, (float) buttonCornerSize);
    // Looked up in this look, not in the button, so an outline colour set on a single button has
    // no effect here.
    g.setColour (findColour (juce::ComboBox::outlineColourId));
    g.drawRoundedRectangle (bounds, (float) buttonCornerSize, 1.0f);
}

juce::Font KVDialogLF::getTextButtonFont (juce::TextButton&, int)
{
    return StyleSheet::getOswaldFont().withHeight (labelAndButtonFontHeight);
}

juce::Font KVDialogLF::getPopupMenuFont()
{
    return namedFont ("Sintony");
}

juce::Font KVDialogLF::getComboBoxFont (juce::ComboBox& box)
{
    // The text grows with the box, unlike buttons and labels, which stay at a fixed height.
    return StyleSheet::getOswaldFont().withHeight ((float) box.getHeight());
}

juce::Font KVDialogLF::getLabelFont (juce::Label&)
{
    return StyleSheet::getOswaldFont().withHeight (labelAndButtonFontHeight);
}

void KVDialogLF::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                    bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                    const juce::String& text, const juce::String& shortcutKeyText,
                                    const juce::Drawable* icon, const juce::Colour* textColour)
{
    if (isSeparator)
    {
        juce::Rectangle<int> line (area.getX() + 5, area.getY(), juce::jmax (0, area.getWidth() - 10), area.getHeight());
        // Leaves a dark line with a light one right below it at mid-height: in an area 10 high, 4
        // pixels are skipped and the lines fall on rows 4 and 5.
        line.removeFromTop (area.getHeight() / 2 - 1);
        g.setColour (juce::Colour (0x33000000));
        g.fillRect (line.removeFromTop (1));
        g.setColour (juce::Colour (0x66ffffff));
        g.fillRect (line.removeFromTop (1));
        return;
    }

    const auto itemColour = textColour != nullptr ? *textColour : findColour (juce::PopupMenu::textColourId);
    auto r = area.reduced (1);

    if (isHighlighted)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (r);
        g.setColour (findColour (juce::PopupMenu::highlightedTextColourId));
    }
    else
    {
        g.setColour (itemColour);
    }
    if (! isActive)
        g.setOpacity (0.3f);

    auto font = getPopupMenuFont();
    // Caps the font at the row height divided by 1.3, so a row 26 high allows 20 and a row 13 high
    // allows 10.
    const auto largestHeight = (float) area.getHeight() / 1.3f;
    if (font.getHeight() > largestHeight)
        font.setHeight (largestHeight);
    g.setFont (font);

    // The square is cut off whether or not there is anything to draw in it, which keeps the texts
    // of all items aligned. For a row 22 high, r is 20 high, the square is 20 by 20, and taking 8
    // off each side leaves a 4 by 4 dot.
    const auto iconArea = r.removeFromLeft (juce::jmin (r.getHeight(), r.getWidth()))
                              .reduced ((int) ((float) r.getHeight() / 2.5f));
    // An icon takes the place of the dot, so a ticked item that has an icon shows no tick.
    if (icon != nullptr)
    {
        icon->drawWithin (g, iconArea.toFloat(),
                          juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
    }
    else if (isTicked)
    {
        // An orange dot in place of a tick mark; it stays the current colour for the arrow.
        g.setColour (StyleSheet::Orange);
        g.fillEllipse (iconArea.toFloat());
    }

    if (hasSubMenu)
        drawSubMenuArrow (g, r);

    r.removeFromRight (3);
    g.setColour (itemColour);
    g.drawFittedText (text, r, juce::Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
    {
        // The shortcut shares r with the item text and is told apart by right alignment and three
        // quarters of the size.
        auto shortcutFont = font.withHeight (font.getHeight() * 0.75f);
        shortcutFont.setHorizontalScale (0.95f);
        g.setFont (shortcutFont);
        g.drawText (shortcutKeyText, r, juce::Justification::centredRight, true);
    }
}

void KVDialogLF::drawSubMenuArrow (juce::Graphics& g, juce::Rectangle<int>& area)
{
    const auto a = 0.6f * getPopupMenuFont().getAscent();
    // Cuts the strip from the caller's rectangle, so the item text ends before the arrow. With a
    // at 10, the triangle is 10 high and 6 wide in a strip of 10. It is filled with whatever
    // colour the caller left set.
    const auto strip = area.removeFromRight ((int) a);
    const auto x = (float) strip.getX();
    const auto m = (float) (area.getY() + area.getHeight() / 2);
    juce::Path arrow;
    arrow.addTriangle (x, m - a / 2.0f, x, m + a / 2.0f, x + 0.6f * a, m);
    g.fillPath (arrow);
}
