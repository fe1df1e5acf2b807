/*
 * Adds popup menus to the value display, for named choices and for the reverb preset. The press
 * decides between menu and step: a press that asks for the menu opens it, and the release then
 * leaves the value alone, while a plain click steps the value on release. Menu results arrive
 * later through a callback, which holds a safe pointer to the display because it may be deleted
 * while the menu is open.
 */
#include "gui/toolkit/KVJuce_PopupDisplay.h"

namespace
{
bool asksForMenu(const juce::MouseEvent& e)
{
    return e.mods.isCommandDown() || e.mods.isRightButtonDown();
}
} // namespace

void KVJuce_PopupDisplay::showPopupMenu(std::function<void(int)> callback)
{
    // Returns before the user has chosen, so the callback moves into the menu's handler and must
    // not rely on the caller's locals.
    menu.showMenuAsync(juce::PopupMenu::Options().withStandardItemHeight(static_cast<int>(menuItemHeight)),
                       [callback = std::move(callback)](int chosen) {
                           if (callback)
                               callback(chosen);
                       });
}

KVJuce_ChoiceDisplay::KVJuce_ChoiceDisplay(juce::StringArray shorts, juce::StringArray longs)
    : shortNames(std::move(shorts)), longNames(std::move(longs))
{
    // IDs start at 1 because 0 means dismissed; the choice value is the ID less 1.
    for (int i = 0; i < shortNames.size(); ++i)
        menu.addItem(i + 1, longNames[i]);
    isDragMode = false;
    menuItemHeight = 30.0f;
}

float KVJuce_ChoiceDisplay::getFontHeight()
{
    return 0.4f * static_cast<float>(getHeight());
}

void KVJuce_ChoiceDisplay::mouseDown(const juce::MouseEvent& e)
{
    if (asksForMenu(e))
    {
        juce::Component::SafePointer<KVJuce_ChoiceDisplay> self(this);
        showPopupMenu([self](int chosen) {
            if (self != nullptr && chosen >= 1)
            {
                self->setValue(chosen - 1, juce::sendNotificationAsync);
                self->repaint();
            }
        });
    }
    KVJuce_Display::mouseDown(e);
    // The base steps up for its upper half; flipping the flag reverses that, so at choice 3 a
    // click on the upper half gives 2.
    isUpperHalf = ! isUpperHalf;
}

void KVJuce_ChoiceDisplay::mouseUp(const juce::MouseEvent& e)
{
    if (! asksForMenu(e))
        KVJuce_Display::mouseUp(e);
}

void KVJuce_ChoiceDisplay::paint(juce::Graphics& g)
{
    const auto colour = labelTextColour();
    const auto w = static_cast<float>(getWidth()), h = static_cast<float>(getHeight());
    const int choice = static_cast<int>(getValue());
    const bool up = choice != static_cast<int>(getMinimum()), down = choice != static_cast<int>(getMaximum());
    juce::Path chevrons;
    if (up)
    {
        chevrons.startNewSubPath(0.8f * w, 0.2f * h);
        chevrons.lineTo(0.85f * w, 0.1f * h);
        chevrons.lineTo(0.9f * w, 0.2f * h);
    }
    if (down)
    {
        chevrons.startNewSubPath(0.8f * w, 0.8f * h);
        chevrons.lineTo(0.85f * w, 0.9f * h);
        chevrons.lineTo(0.9f * w, 0.8f * h);
    }
    // Thin, sharp chevrons go straight to the screen in each paint; the held image then lays
    // thicker, glowing ones over them.
    g.setColour(colour);
    g.strokePath(chevrons, juce::PathStrokeType(1.0f));

    text = juce::isPositiveAndBelow(choice, shortNames.size()) ? shortNames[choice] : juce::String();
    auto textFont = font.withHeight(getFontHeight());
    // The chevrons enter the key as bits, 1 for up and 2 for down: 2 at the first of several
    // choices, 3 in the middle, 1 at the last.
    if (drawnFromHeldGlow(g, { text, getWidth(), getHeight(), (up ? 1 : 0) | (down ? 2 : 0), textFont, glowRadius,
                               colour, colour }))
        return;

    auto onImage = startGlowImage();
    onImage.setColour(colour);
    onImage.strokePath(chevrons, juce::PathStrokeType(0.03f * h, juce::PathStrokeType::mitered,
                                                      juce::PathStrokeType::butt));
    // A long name shrinks to fit rather than losing its last letters.
    const float room = 0.9f * w, needed = textFont.getStringWidthFloat(text);
    // With 90 px of room, a name needing 120 px is drawn at three quarters of the height. The key
    // above can hold the unshrunk font, because text, font and width together settle the
    // shrinking.
    if (needed > room && needed > 0.0f)
        textFont = textFont.withHeight(textFont.getHeight() * room / needed);
    onImage.setFont(textFont);
    const auto textArea = juce::Rectangle<float>(w, 0.75f * h)
                              .withCentre({ static_cast<float>(getWidth() / 2), static_cast<float>(getHeight() / 2) });
    onImage.drawText(text, textArea, juce::Justification::centred, false);
    finishGlowImage(g, onImage, colour);
}

// Here the menu IDs are the preset values themselves, so a chosen ID is used without an offset.
KVJuce_ReverbPresetDisplay::KVJuce_ReverbPresetDisplay()
{
    setRange(1.0, 5.0, 0.0);
    setValue(1.0, juce::dontSendNotification);
    isDragMode = false;
    menuItemHeight = 30.0f;
    const char* names[] = { "1 (Slapback)", "2 (Small)", "3 (Medium)", "4 (Large)", "5 (Huge)" };
    for (int i = 0; i < 5; ++i)
        menu.addItem(i + 1, names[i]);
}

void KVJuce_ReverbPresetDisplay::mouseDown(const juce::MouseEvent& e)
{
    if (! asksForMenu(e))
        return;
    juce::Component::SafePointer<KVJuce_ReverbPresetDisplay> self(this);
    showPopupMenu([self](int chosen) {
        if (self != nullptr && chosen >= 1)
            self->presetChosen(chosen);
    });
}

void KVJuce_ReverbPresetDisplay::mouseUp(const juce::MouseEvent& e)
{
    if (asksForMenu(e))
        return;
    const double v = getValue();
    // Goes to the next whole preset and wraps at the end: 2 gives 3, 5 gives 1.
    presetChosen(v >= getMaximum() ? getMinimum() : std::floor(v) + 1.0);
}

void KVJuce_ReverbPresetDisplay::presetChosen(double preset)
{
    // getValue() gives the new preset at once, while listeners hear of a change later.
    // onPresetChange runs straight away, even when the same preset is picked again.
    setValue(preset, juce::sendNotificationAsync);
    repaint();
    if (onPresetChange)
        onPresetChange();
}
