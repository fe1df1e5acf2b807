#include "gui/editor/KV_ContactSupportWindow.h"

#include "gui/editor/WebPages.h"
#include "gui/toolkit/BuiltInImages.h"
#include "gui/toolkit/StyleSheetColours.h"

KV_ContactSupportWindow::KV_LF::KV_LF()
{
    setColour(juce::ComboBox::backgroundColourId, StyleSheet::DarkGrey);
    setColour(juce::ListBox::backgroundColourId, StyleSheet::DarkGrey);
    setColour(juce::ComboBox::buttonColourId, StyleSheet::DarkGrey);
    setColour(juce::PopupMenu::backgroundColourId, StyleSheet::DarkGrey.darker(0.03f));
    setColour(juce::PopupMenu::highlightedBackgroundColourId, StyleSheet::DarkGrey.darker(0.3f));
    setColour(juce::TextButton::textColourOnId, juce::Colours::white);
    setColour(juce::TextButton::textColourOffId, juce::Colours::white);
    setColour(juce::TextButton::buttonColourId, StyleSheet::DarkGrey.darker(0.03f));
}

void KV_ContactSupportWindow::KV_LF::drawButtonBackground(juce::Graphics& g, juce::Button& button,
                                                          const juce::Colour&, bool highlighted, bool down)
{
    const auto w = static_cast<float>(button.getWidth());
    const auto h = static_cast<float>(button.getHeight());
    // The frame is what remains visible of a full orange fill once the darker shape covers its
    // middle. The inset is a fraction of the width on all four sides, which keeps the frame even:
    // 1 pixel at a width of 200.
    g.setColour(StyleSheet::Orange);
    g.fillRoundedRectangle(0.0f, 0.0f, w, h, 0.005f * w);

    auto inner = StyleSheet::DarkGrey.darker(0.4f);
    // Pressed is tested first because a button held down by the mouse normally counts as
    // highlighted too.
    if (down)
        inner = StyleSheet::DarkGrey.withBrightness(0.1f);
    else if (highlighted)
        inner = StyleSheet::DarkGrey.withBrightness(0.2f);
    g.setColour(inner);
    g.fillRoundedRectangle(0.005f * w, 0.005f * w, w - 0.01f * w, h - 0.01f * w, 0.01f * w);
}

juce::Font KV_ContactSupportWindow::KV_LF::getTextButtonFont(juce::TextButton&, int buttonHeight)
{
    return juce::Font("Oswald", 0.4f * static_cast<float>(buttonHeight), juce::Font::plain);
}

KV_ContactSupportWindow::KV_ContactSupportWindow()
{
    setLookAndFeel(&lookAndFeel);
    auto image = std::make_unique<juce::DrawableImage>();
    image->setImage(BuiltInImages::getLogo());
    logo = std::move(image);
    supportButton.setButtonText("Support");
    supportButton.onClick = [] { WebPages::open(WebPages::support); };
    addAndMakeVisible(supportButton);
}

KV_ContactSupportWindow::~KV_ContactSupportWindow()
{
    // JUCE requires that no component still uses a look-and-feel when it is destroyed.
    setLookAndFeel(nullptr);
}

// Centred in the component: at 400 x 300 the box is 320 x 90 with its corner at (40, 105).
juce::Rectangle<int> KV_ContactSupportWindow::getMessageBox() const
{
    const auto boxHeight = static_cast<int>(0.3f * static_cast<float>(getHeight()));
    const auto boxWidth = static_cast<int>(0.8f * static_cast<float>(getWidth()));
    return { static_cast<int>(0.5f * static_cast<float>(getWidth())) - boxWidth / 2,
             static_cast<int>(0.5f * static_cast<float>(getHeight())) - boxHeight / 2, boxWidth, boxHeight };
}

float KV_ContactSupportWindow::getMessageFontHeight() const
{
    // The inner cast repeats the truncated box height of getMessageBox, so both must change
    // together. A height of 300 gives 90, and a font of 24.75.
    return 0.275f * static_cast<float>(static_cast<int>(0.3f * static_cast<float>(getHeight())));
}

void KV_ContactSupportWindow::setDamagedEntries(const juce::StringArray& entries)
{
    damagedEntries = entries;
    repaint();
}

juce::StringArray KV_ContactSupportWindow::getMessageLines() const
{
    if (damagedEntries.isEmpty())
        return { "Resource File Missing", "Please contact support for assistance" };
    // The file name alone fits the line; the folders only repeat the skin that the name has too.
    auto line = "Cannot read " + damagedEntries[0].fromLastOccurrenceOf("/", false, false);
    if (damagedEntries.size() > 1)
        line << " and " << (damagedEntries.size() - 1) << " more";
    return { "Resource File Damaged", line };
}

void KV_ContactSupportWindow::paint(juce::Graphics& g)
{
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    g.setColour(StyleSheet::Orange);
    g.fillRoundedRectangle(0.0f, 0.0f, w, h, 0.005f * w);
    g.setColour(StyleSheet::DarkGrey);
    g.fillRoundedRectangle(0.005f * w, 0.005f * w, w - 0.01f * w, h - 0.01f * w, 0.01f * w);

    const auto logoBox = juce::Rectangle<float>(0.2f * w, 0.2f * h).withCentre({ 0.5f * w, 0.25f * h });
    logo->drawWithin(g, logoBox, juce::RectanglePlacement::centred, 1.0f);

    // Each line fitted on its own, so the longer one is narrowed rather than wrapped to a third.
    g.setColour(juce::Colours::white);
    const auto fontHeight = getMessageFontHeight();
    g.setFont(juce::Font("Oswald", fontHeight, juce::Font::plain));
    auto box = getMessageBox();
    for (const auto& line : getMessageLines())
        g.drawFittedText(line, box.removeFromTop(juce::roundToInt(fontHeight * 1.15f)),
                         juce::Justification::centredTop, 1, 0.5f);
}

void KV_ContactSupportWindow::resized()
{
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    const auto a = juce::roundToInt(0.3f * h);
    const auto b = juce::roundToInt(0.05f * h);
    const auto bh = juce::jmin(juce::roundToInt(0.1f * h), juce::jmax(0, getHeight() - 2 * a));
    const auto x = juce::roundToInt(0.35f * w);
    // At 400 x 300, a is 90, b 15 and bh 30, so the button starts at y = 165, just under the text
    // that ends at 161. It spans x from 140 to 260, centred.
    supportButton.setBounds(x, getHeight() - a - bh - b, juce::roundToInt(0.65f * w) - x, bh);
}
