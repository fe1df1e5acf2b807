/*
 * Fixes the colours, fonts and shapes of the dialogue look by drawing small pieces into images and
 * reading pixels back. Popup items go through drawItem, which starts from a transparent image, so
 * an untouched pixel reads as 0. Where the font matters, a FontRecorder stands in as the drawing
 * context and notes the fonts on their way to the renderer. The positions read follow from the
 * sizes set here, so a change to an item's width or height moves them too.
 */
#include "gui/toolkit/StyleSheetColours.h"
#include "standalone/devices/KVDialogLF.h"

#include <gtest/gtest.h>

namespace
{
/** Renders into an image and keeps every font it is given, so a test sees which font drew. */
class FontRecorder : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    explicit FontRecorder (const juce::Image& image) : juce::LowLevelGraphicsSoftwareRenderer (image) {}

    // Records and then passes the font on, so text is still drawn as usual.
    void setFont (const juce::Font& font) override
    {
        fonts.add (font);
        juce::LowLevelGraphicsSoftwareRenderer::setFont (font);
    }

    // In the order in which they were set: popup items are judged by the first, labels by the
    // last.
    juce::Array<juce::Font> fonts;
};

// The final true clears the image to transparent black.
juce::Image blank (int width, int height)
{
    return juce::Image (juce::Image::ARGB, width, height, true);
}

// The cases fill this by position, so the order of the members matters; a new one belongs at the
// end.
struct PopupItem
{
    bool ticked = false, hasSubMenu = false, highlighted = false;
    const juce::Drawable* icon = nullptr;
    // Half of this is the y of iconCentre and of the arrow test, so only the font test uses other
    // heights.
    int height = 24;
};

// Draws one active item that is not a separator, 200 px wide. The fonts are handed out only when
// the caller passes an array.
juce::Image drawItem (KVDialogLF& look, const PopupItem& item, juce::Array<juce::Font>* fonts = nullptr)
{
    auto image = blank (200, item.height);
    FontRecorder recorder (image);
    {
        // The inner scope ends the Graphics before the recorded fonts and the image are used.
        juce::Graphics g (recorder);
        look.drawPopupMenuItem (g, { 0, 0, 200, item.height }, false, true, item.highlighted, item.ticked, item.hasSubMenu,
                                "Item", {}, item.icon, nullptr);
    }
    if (fonts != nullptr)
        *fonts = recorder.fonts;
    return image;
}

// The icon column of a 200 x 24 item: the inner area's left 22 pixels, reduced by 8 on every side.
const juce::Point<int> iconCentre { 1 + 11, 12 };
} // namespace

TEST (DialogueLook, DarkColourSet)
{
    struct Case
    {
        int colourId;
        juce::uint32 argb;
        const char* what;
    };
    const Case cases[] = {
        { juce::ComboBox::backgroundColourId, 0xff1f201f, "combo box background" },
        { juce::ListBox::backgroundColourId, 0xff1f201f, "list background" },
        { juce::ComboBox::buttonColourId, 0xff1f201f, "combo box button" },
        { juce::PopupMenu::backgroundColourId, 0xff252625, "popup background" },
        { juce::PopupMenu::highlightedBackgroundColourId, 0xff525352, "popup highlight" },
        { juce::TextButton::textColourOnId, 0xffffffff, "button text on" },
        { juce::TextButton::textColourOffId, 0xffffffff, "button text off" },
        { juce::TextButton::buttonColourId, 0xff252625, "button background" },
    };
    KVDialogLF look;
    // The look itself is asked, so no component's own colour can take part.
    for (const auto& c : cases)
        EXPECT_EQ (look.findColour (c.colourId).getARGB(), c.argb) << c.what;
}

TEST (DialogueLook, ButtonFillGradientAndStates)
{
    const juce::Colour b (0xff252625);
    // Neither over nor down: only this state has a gradient, and its end point is the height
    // passed in.
    const auto gradient = KVDialogLF::buttonFill (b, 30, false, false);
    ASSERT_TRUE (gradient.isGradient());
    // The brightest channel of b is 38 of 255, about 0.15, so the button runs from lighter than
    // its base colour to darker.
    EXPECT_EQ (gradient.gradient->getColour (0), b.withBrightness (0.22f));
    // Each of red, green and blue times 0.7142857, truncated: 37 -> 26, 38 -> 27.
    EXPECT_EQ (gradient.gradient->getColour (1), juce::Colour (0xff1a1b1a));
    EXPECT_EQ (gradient.gradient->point1, juce::Point<float> (0.0f, 0.0f));
    EXPECT_EQ (gradient.gradient->point2, juce::Point<float> (0.0f, 30.0f));
    EXPECT_FALSE (gradient.gradient->isRadial);

    struct Case
    {
        bool over, down;
        float brightness;
    };
    // Over brightens the base colour to 0.3 and down darkens it to 0.1; with both, down decides.
    const Case states[] = { { true, false, 0.3f }, { false, true, 0.1f }, { true, true, 0.1f } };
    for (const auto& s : states)
    {
        juce::TextButton button;
        KVDialogLF look;
        button.setLookAndFeel (&look);
        button.setBounds (0, 0, 80, 30);
        button.setState (s.down ? juce::Button::buttonDown : juce::Button::buttonOver);
        if (s.over && s.down)
            button.setState (juce::Button::buttonDown); // down wins over the mouse being over it
        const auto image = button.createComponentSnapshot (button.getLocalBounds());
        // Read near the left edge, clear of the outline; the button has no text to get in the way.
        EXPECT_EQ (image.getPixelAt (4, 15), b.withBrightness (s.brightness)) << "over " << s.over << " down " << s.down;
        // The look is declared after the button and so is destroyed first; the button must let go
        // of it before that.
        button.setLookAndFeel (nullptr);
    }
}

TEST (DialogueLook, TickedPopupItemsShowAnOrangeDotOrTheirIcon)
{
    KVDialogLF look;
    // A plain blue square, a colour the look does not use for its dot, so the centre pixel tells
    // which of the two was drawn.
    juce::DrawableRectangle blueIcon;
    blueIcon.setRectangle (juce::Parallelogram<float> (juce::Rectangle<float> (0.0f, 0.0f, 10.0f, 10.0f)));
    blueIcon.setFill (juce::Colours::blue);

    struct Case
    {
        PopupItem item;
        juce::Colour atIconCentre;
        const char* what;
    };
    // In the case that is not ticked the pixel stays transparent, which also shows that a plain
    // item leaves its background unfilled there.
    const Case cases[] = {
        { { true, false, false, nullptr }, StyleSheet::Orange, "ticked, no icon: an orange dot" },
        { { true, false, false, &blueIcon }, juce::Colours::blue, "ticked with an icon: only the icon" },
        { { false, false, false, nullptr }, juce::Colours::transparentBlack, "not ticked: nothing" },
        { { true, false, true, nullptr }, StyleSheet::Orange, "ticked and highlighted: still the dot" },
    };
    for (const auto& c : cases)
    {
        const auto image = drawItem (look, c.item);
        EXPECT_EQ (image.getPixelAt (iconCentre.x, iconCentre.y).getARGB(), c.atIconCentre.getARGB()) << c.what;
    }
}

TEST (DialogueLook, SubMenuArrowTakesTheCurrentColour)
{
    KVDialogLF look;
    const auto a = 0.6f * look.getPopupMenuFont().getAscent();
    // The arrow's left edge lies a pixels left of the inner area's right edge (199).
    const auto arrowX = (int) (199 - (int) a + 0.2f * a);

    struct Case
    {
        PopupItem item;
        juce::Colour arrow;
        const char* what;
    };
    const Case cases[] = {
        { { true, true, false, nullptr }, StyleSheet::Orange, "ticked: orange, the dot's colour" },
        { { false, true, false, nullptr }, look.findColour (juce::PopupMenu::textColourId), "plain: the text colour" },
        { { false, true, true, nullptr }, look.findColour (juce::PopupMenu::highlightedTextColourId), "highlighted" },
    };
    for (const auto& c : cases)
    {
        // Row 12 is the middle of the item, where the arrow is at its longest.
        const auto image = drawItem (look, c.item);
        EXPECT_EQ (image.getPixelAt (arrowX, 12).getARGB(), c.arrow.getARGB()) << c.what;
    }
}

TEST (DialogueLook, PopupFontShrinksOnlyForLowItems)
{
    KVDialogLF look;
    struct Case
    {
        int itemHeight;
        float fontHeight;
    };
    // The font is 14 high unless the item's height divided by 1.3 is less: 20 / 1.3 is 15.4 and
    // keeps 14, while 13 / 1.3 gives 10 and 16 / 1.3 about 12.3.
    const Case cases[] = { { 20, 14.0f }, { 24, 14.0f }, { 13, 10.0f }, { 16, 16.0f / 1.3f } };
    for (const auto& c : cases)
    {
        PopupItem item;
        item.height = c.itemHeight;
        juce::Array<juce::Font> fonts;
        drawItem (look, item, &fonts);
        ASSERT_FALSE (fonts.isEmpty());
        EXPECT_EQ (fonts.getFirst().getTypefaceName(), "Sintony");
        EXPECT_NEAR (fonts.getFirst().getHeight(), c.fontHeight, 1.0e-4f) << c.itemHeight << " px item";
    }
}

TEST (DialogueLook, SeparatorIsADarkAndALightLineAtTheMiddle)
{
    KVDialogLF look;
    auto image = blank (100, 10);
    {
        juce::Graphics g (image);
        look.drawPopupMenuItem (g, { 0, 0, 100, 10 }, true, true, false, false, false, {}, {}, nullptr, nullptr);
    }
    for (int y = 0; y < 10; ++y)
    {
        // Rows 4 and 5 meet at the middle of the 10 px item: black at a fifth of full opacity
        // above white at two fifths. Drawn on a transparent image, both keep their exact values.
        const auto expected = y == 4 ? 0x33000000u : y == 5 ? 0x66ffffffu : 0u;
        EXPECT_EQ (image.getPixelAt (50, y).getARGB(), expected) << "row " << y;
    }
    EXPECT_EQ (image.getPixelAt (4, 4).getARGB(), 0u) << "the lines leave 5 px at the left";
    EXPECT_EQ (image.getPixelAt (95, 5).getARGB(), 0u) << "and 5 px at the right";
    // The last column with a line, so the lines run from 5 to 94.
    EXPECT_EQ (image.getPixelAt (94, 5).getARGB(), 0x66ffffffu);
}

TEST (DialogueLook, LabelsButtonsAndBoxesAskForOswaldByName)
{
    KVDialogLF look;
    // They differ in size, style and typeface, to show that nothing of a label's own font gets
    // through.
    const juce::Font ownFonts[] = { juce::Font (40.0f, juce::Font::bold), juce::Font ("Arial", 9.0f, juce::Font::italic),
                                    juce::Font() };
    for (const auto& own : ownFonts)
    {
        juce::Label label ({}, "Sample rate:");
        label.setFont (own);
        label.setLookAndFeel (&look);
        label.setBounds (0, 0, 200, 30);
        auto image = blank (200, 30);
        FontRecorder recorder (image);
        {
            juce::Graphics g (recorder);
            // Painted straight into the recorder's Graphics, because a snapshot would use a
            // context of its own and record nothing.
            label.paintEntireComponent (g, false);
        }
        label.setLookAndFeel (nullptr);
        ASSERT_FALSE (recorder.fonts.isEmpty());
        // This is the name the font asks for, so the check does not depend on the typeface being
        // installed.
        EXPECT_EQ (recorder.fonts.getLast().getTypefaceName(), "Oswald") << own.toString();
        EXPECT_EQ (recorder.fonts.getLast().getHeight(), 24.0f) << own.toString();
    }

    juce::TextButton button ("Test");
    juce::ComboBox box;
    box.setSize (270, 24);
    // The height of 60 is far above the font's 24, so the font does not grow with the button.
    EXPECT_EQ (look.getTextButtonFont (button, 60).getTypefaceName(), "Oswald");
    EXPECT_EQ (look.getTextButtonFont (button, 60).getHeight(), 24.0f);
    EXPECT_EQ (look.getComboBoxFont (box).getTypefaceName(), "Oswald");
    EXPECT_EQ (look.getComboBoxFont (box).getHeight(), 24.0f);
    EXPECT_EQ (StyleSheet::getOswaldFont().getTypefaceName(), "Oswald");
    // The style sheet's font is 14 high by default, so the 24 above is the look's own choice of
    // size.
    EXPECT_EQ (StyleSheet::getOswaldFont().getHeight(), 14.0f);
}
