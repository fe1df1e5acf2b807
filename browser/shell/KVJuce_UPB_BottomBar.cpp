/*
 * Holds the browser's bottom strip, with a save button that changes its label under the command
 * key and a slider that shows note names. setBottomBar switches groups of buttons by page, and
 * resized gives two of the groups the same places because setBottomBar never shows both. Until its
 * first call all the buttons are visible, so it has to run before the bar is used.
 */
#include "browser/shell/KVJuce_UPB_BottomBar.h"
#include "browser/shell/BrowserBackground.h"

#include "gui/toolkit/KVJuce_UPB_LookAndFeel.h"

namespace
{
// Null both when another look and feel is in use and when this one has no sheet, so callers must
// test the result. The look and feel keeps ownership.
const UPB_StyleSheet* styleSheetOf (juce::Component& c)
{
    auto* look = dynamic_cast<KVJuce_UPB_LookAndFeel*> (&c.getLookAndFeel());
    return look != nullptr ? look->styleSheet.get() : nullptr;
}

// The cast truncates and does not clamp, so factor has to stay between 0 and 1: a channel of 200
// at 0.8 gives 160. Alpha is kept.
juce::Colour scaledChannels (juce::Colour c, float factor)
{
    const auto scale = [factor] (juce::uint8 v) { return static_cast<juce::uint8> (static_cast<float> (v) * factor); };
    return juce::Colour (scale (c.getRed()), scale (c.getGreen()), scale (c.getBlue()), c.getAlpha());
}
} // namespace

void AltButton::showArmed (bool armed)
{
    quickSaveArmed = armed;
    const juce::String text = armed ? "Quick Save" : "Save";
    // mouseMove calls this for each small movement, so text and repaint follow only a real change.
    if (getButtonText() != text)
    {
        setButtonText (text);
        repaint();
    }
}

// The key is sampled only on movement: pressing or releasing it over a still mouse changes nothing
// until the next move or exit.
void AltButton::mouseMove (const juce::MouseEvent& e)
{
    showArmed (e.mods.isCommandDown());
}

void AltButton::mouseExit (const juce::MouseEvent& e)
{
    showArmed (false);
    juce::TextButton::mouseExit (e);
}

MidiNoteSlider::MidiNoteSlider()
{
    static const char* const pitchClasses[] { "C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B" };
    // Integer division gives the octave: 70 % 12 is 10, "Bb", and 70 / 12 - 2 is 3, so note 70 is
    // stored as "Bb3" at index 34.
    for (int note = lowestNote; note <= highestNote; ++note)
        noteNames[(size_t) (note - lowestNote)] = juce::String (pitchClasses[note % 12]) + juce::String (note / 12 - 2);

    setSliderStyle (juce::Slider::LinearBarVertical);
    setRange (lowestNote, highestNote, 1.0);
    setNumDecimalPlacesToDisplay (0);
    setTextBoxIsEditable (false);
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    setSliderSnapsToMousePosition (false);
}

juce::String MidiNoteSlider::getTextFromValue (double value)
{
    // Clamping keeps the array access in range: 60 maps to index 24, while a value below 36 reads
    // as the first name.
    const auto index = juce::jlimit (0, (int) noteNames.size() - 1, static_cast<int> (value) - lowestNote);
    return noteNames[(size_t) index];
}

void MidiNoteSlider::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isCommandDown())
    {
        // The early return keeps the base class from handling this press as an ordinary one;
        // listeners hear of the new value asynchronously.
        setValue (middleC, juce::sendNotificationAsync);
        return;
    }
    juce::Slider::mouseDown (e);
}

void MidiNoteSlider::mouseDoubleClick (const juce::MouseEvent& e)
{
    setValue (middleC, juce::sendNotificationAsync);
    juce::Slider::mouseDoubleClick (e);
}

void MidiNoteSlider::paint (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    // Leaves two pixels on each side; the clamp avoids a negative size when the slider is narrower
    // than four.
    const auto innerW = juce::jmax (w - 4.0f, 0.0f);
    const auto innerH = juce::jmax (h - 4.0f, 0.0f);

    UPB_StyleSheet fallback;
    const auto* sheet = styleSheetOf (*this);
    // fallback lives until paint returns, so the pointer stays valid for the drawing below.
    if (sheet == nullptr)
        sheet = &fallback;
    const auto background = sheet->getBackgroundColour();
    g.setGradientFill (juce::ColourGradient (background.withBrightness (0.22f), 2.0f, 0.0f,
                                             scaledChannels (background, 5.0f / 7.0f), 2.0f, innerH + 2.0f, false));
    g.fillRect (2.0f, 2.0f, innerW, innerH);

    g.setColour (sheet->getMainAccentColour());
    g.drawRoundedRectangle (4.0f, 4.0f, juce::jmax (innerW - 4.0f, 0.0f), juce::jmax (innerH - 4.0f, 0.0f), 8.0f, 2.0f);

    g.setColour (juce::Colours::white);
    g.setFont (UPB_StyleSheet::getOswaldFont());
    g.drawText (getTextFromValue (getValue()), juce::Rectangle<float> (0.25f * w, 0.0f, juce::jmax (w - 0.5f * w, 0.0f), juce::jmax (h, 0.0f)),
                juce::Justification::centred, true);
}

KVJuce_UPB_BottomBar::KVJuce_UPB_BottomBar()
{
    for (juce::Component* c : std::initializer_list<juce::Component*> { &prevButton, &nextButton, &initPatchButton, &closeButton,
                                                                        &randomButton, &auditionButton, &noteSlider,
                                                                        &progChangeButton, &saveButton, &clearButton })
        addAndMakeVisible (c);
}

void KVJuce_UPB_BottomBar::setBottomBar (int visibleMenu)
{
    if (visibleMenu < saveMenu || visibleMenu > directoriesMenu)
        return;
    // The save and browse pages share the stepping buttons, which leaves the directories page with
    // Close alone.
    const bool stepping = visibleMenu != directoriesMenu;
    const bool browsing = visibleMenu == browseMenu;
    const bool saving = visibleMenu == saveMenu;
    for (auto* c : std::initializer_list<juce::Component*> { &prevButton, &nextButton, &initPatchButton })
        c->setVisible (stepping);
    for (auto* c : std::initializer_list<juce::Component*> { &randomButton, &auditionButton, &noteSlider, &progChangeButton })
        c->setVisible (browsing);
    saveButton.setVisible (saving);
    clearButton.setVisible (saving);
    closeButton.setVisible (true);
}

void KVJuce_UPB_BottomBar::paint (juce::Graphics& g)
{
    g.setColour (scaledChannels (browserBackground (getLookAndFeel()), 0.8f));
    g.fillRect (getLocalBounds().expanded (1));
}

void KVJuce_UPB_BottomBar::resized()
{
    const auto place = [this] (juce::Component& c, float x, float width) { c.setBoundsRelative (x, 0.25f, width, 0.5f); };
    place (initPatchButton, 0.025f, 0.075f);
    place (prevButton, 0.1f, 0.0375f);
    place (nextButton, 0.1375f, 0.0375f);
    place (closeButton, 0.4625f, 0.075f);
    place (auditionButton, 0.65f, 0.075f);
    place (noteSlider, 0.725f, 0.05f);
    place (randomButton, 0.8f, 0.075f);
    place (progChangeButton, 0.9f, 0.075f);
    // These two reuse the places of Random and Prog Change; showing both groups at once would
    // stack them.
    place (clearButton, 0.8f, 0.075f);
    place (saveButton, 0.9f, 0.075f);
}
