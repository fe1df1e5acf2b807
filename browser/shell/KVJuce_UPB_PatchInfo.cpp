/*
 * Shows one library node's texts and lays out its tag chips by measured text width. nodeSelected
 * hands a node whose selected flag is set to setDisplay, which empties the labels, fills them and
 * calls resized, because chip positions come from the text. nodeRemoved just clears. Resting the
 * mouse on the notes label runs callbacks set in the constructor, which swap the tag row for
 * notesOverlay. The panel stays registered with the library from construction to destruction, so
 * the library has to outlive it.
 */
#include "browser/shell/KVJuce_UPB_PatchInfo.h"
#include "browser/shell/BrowserBackground.h"

#include "gui/toolkit/KVJuce_UPB_LookAndFeel.h"
#include "patches/PatchIdentifiers.h"

#include <cmath>

namespace
{
namespace ids = Constants::PatchIdentifiers;

// The tags a node shows, in chip order: category, the unsplit "types" (empty on
// library nodes, which leaves a gap), then the numbered type and timbre slots.
juce::StringArray chipTexts (const juce::ValueTree& node)
{
    // These two entries are added even when empty, so the category stays chip 0, while absent
    // numbered slots are skipped. A node with all twenty slots gives 22 entries, of which
    // setDisplay shows the first 20.
    juce::StringArray tags { node[ids::Category].toString(), node[ids::Types].toString() };
    for (const auto* list : { "types", "timbres" })
        for (int i = 0; i < 10; ++i)
            if (const juce::Identifier slot (list + juce::String (i)); node.hasProperty (slot))
                tags.add (node[slot].toString());
    return tags;
}
} // namespace

void InfoLabel::mouseEnter (const juce::MouseEvent&)
{
    if (hoverEnabled && onMouseEnter)
        onMouseEnter();
}

void InfoLabel::mouseExit (const juce::MouseEvent&)
{
    if (hoverEnabled && onMouseExit)
        onMouseExit();
}

float InfoLabel::returnBackgroundWidth()
{
    // Tested first because the padding below would otherwise give an empty label a visible box.
    if (getText().isEmpty())
        return 0.0f;
    // The padding of 10 is scaled along with the text: a text 40 wide gives 50 at a multiplier of
    // 1 and 75 at 1.5. resized lays the chips out from the same number, so label and painted box
    // grow together.
    return (getFont().getStringWidthFloat (getText()) + 10.0f) * UPB_StyleSheet::fontSizeMultiplier;
}

void InfoLabel::paint (juce::Graphics& g)
{
    auto* look = dynamic_cast<KVJuce_UPB_LookAndFeel*> (&getLookAndFeel());
    const UPB_StyleSheet fallback;
    // A default style sheet stands in when the look and feel is of another type or holds no sheet.
    const auto& sheet = look != nullptr && look->styleSheet != nullptr ? *look->styleSheet : fallback;
    const auto h = static_cast<float> (getHeight());
    g.setColour (sheet.getBackgroundColour().brighter (0.1f));
    // The box leaves 15 percent free above and below: in a label 20 high it runs from 3 to 17.
    g.fillRect (0.0f, 0.15f * h, returnBackgroundWidth(), 0.7f * h);

    if (overlayMode)
        paintOverlay (g);
    else
        juce::Label::paint (g);
}

void InfoLabel::paintOverlay (juce::Graphics& g)
{
    g.setColour (findColour (juce::Label::backgroundColourId));
    g.fillRect (getLocalBounds().expanded (1));

    const auto alpha = isEnabled() ? 1.0f : 0.5f;
    auto outline = findColour (juce::Label::outlineColourId);
    if (! isBeingEdited())
    {
        // The text gets the lower 85 percent of the height: a label 40 high gives 34, starting at
        // 6, before the border is taken off.
        const auto h85 = juce::jmin (static_cast<int> (0.85 * getHeight()), getHeight());
        const auto area = getBorderSize().subtractedFrom (juce::Rectangle<int> (0, getHeight() - h85, getWidth(), h85));
        const auto font = getFont();
        g.setColour (findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
        g.setFont (font);
        // Allows as many whole lines as fit, but at least one: an area 32 high with a font 15 high
        // gives 2.
        g.drawFittedText (getText(), area, getJustificationType(),
                          juce::jmax (1, static_cast<int> (static_cast<float> (area.getHeight()) / font.getHeight())),
                          getMinimumHorizontalScale());
        outline = outline.withMultipliedAlpha (alpha);
    }
    g.setColour (outline);
    g.drawRect (getLocalBounds(), 1);
}

void UnderlinedLabel::paint (juce::Graphics& g)
{
    juce::Label::paint (g);
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    g.setColour (findColour (juce::Label::textColourId));
    // The line is centred on the bottom edge, so just its upper half lies inside the label: at a
    // height of 20 it is 4 thick and 2 of that shows.
    g.drawLine (0.0f, h, 0.8f * w, h, 0.2f * h);
}

KVJuce_UPB_PatchInfo::KVJuce_UPB_PatchInfo (KVJuce_UPB_MDL_Manager& libraryToFollow) : library (&libraryToFollow)
{
    initDisplay (nameCaption, nameValue, "Patch Name");
    initDisplay (authorCaption, authorValue, "Patch Author");
    initDisplay (notesCaption, notesValue, "Patch Notes");

    addAndMakeVisible (tagsCaption);
    tagsCaption.setText ("Patch Tags", juce::dontSendNotification);
    tagsCaption.setFont (UPB_StyleSheet::getOswaldFont());
    for (auto& chip : chips)
    {
        addAndMakeVisible (chip);
        chip.setFont (UPB_StyleSheet::getRegularFont());
    }

    notesValue.hoverEnabled = true;
    // At a scale of 1 long notes are cut short instead of squeezed, which suits the unsqueezed
    // text width that showFullNotes measures.
    notesValue.setMinimumHorizontalScale (1.0f);
    notesValue.onMouseEnter = [this] { showFullNotes (true); };
    notesValue.onMouseExit = [this] { showFullNotes (false); };

    addAndMakeVisible (notesOverlay);
    notesOverlay.setVisible (false);
    notesOverlay.setFont (UPB_StyleSheet::getRegularFont());
    // The shown overlay lies over notesValue. If it took the mouse itself, notesValue would get an
    // exit, hide the overlay and get an enter again, so the overlay lets the mouse through to the
    // label beneath.
    notesOverlay.setInterceptsMouseClicks (false, true);
    notesOverlay.overlayMode = true;
    notesOverlay.setJustificationType (juce::Justification::topLeft);
    notesOverlay.setMinimumHorizontalScale (1.0f);

    // Registered last, when the labels that a library callback writes to are set up.
    library->listeners.add (this);
}

KVJuce_UPB_PatchInfo::~KVJuce_UPB_PatchInfo()
{
    library->listeners.remove (this);
}

void KVJuce_UPB_PatchInfo::initDisplay (UnderlinedLabel& caption, InfoLabel& value, juce::String text)
{
    addAndMakeVisible (caption);
    caption.setText (text, juce::dontSendNotification);
    caption.setFont (UPB_StyleSheet::getOswaldFont());
    addAndMakeVisible (value);
    value.setFont (UPB_StyleSheet::getRegularFont());
}

void KVJuce_UPB_PatchInfo::setDisplay (const juce::ValueTree& node)
{
    // Clearing matters for the chips: a node with 3 tags shown after one with 8 would otherwise
    // leave chips 3 to 7 with old text.
    clearDisplay();
    nameValue.setText (node[ids::Name].toString(), juce::dontSendNotification);
    authorValue.setText (node[ids::Author].toString(), juce::dontSendNotification);
    notesValue.setText (node[ids::Notes].toString(), juce::dontSendNotification);
    notesOverlay.setText (node[ids::Notes].toString(), juce::dontSendNotification);

    const auto tags = chipTexts (node);
    for (int k = 0; k < juce::jmin (tags.size(), maxChips); ++k)
        chips[(size_t) k].setText (tags[k].removeCharacters (",").trim(), juce::dontSendNotification);
    // The chip widths depend on the text just set, so the row is laid out again.
    resized();
}

void KVJuce_UPB_PatchInfo::clearDisplay()
{
    // The chips keep their bounds here; with empty text their painted box has width 0, so no new
    // layout is needed.
    for (auto* value : { &nameValue, &authorValue, &notesValue })
        value->setText ({}, juce::dontSendNotification);
    for (auto& chip : chips)
        chip.setText ({}, juce::dontSendNotification);
}

void KVJuce_UPB_PatchInfo::refreshLabels()
{
    for (juce::Label* label : std::initializer_list<juce::Label*> { &nameCaption, &nameValue, &authorCaption, &authorValue,
                                                                    &notesCaption, &notesValue, &notesOverlay, &tagsCaption })
        label->repaint();
    for (auto& chip : chips)
        chip.repaint();
    // Chip widths are measured from the font and the size multiplier, so a repaint alone would
    // keep positions that belong to the earlier style.
    resized();
}

void KVJuce_UPB_PatchInfo::nodeSelected (juce::ValueTree& node)
{
    // A node reported with its flag off is ignored, so a deselection leaves the last patch on
    // display.
    if (static_cast<bool> (node[ids::Selected]))
        setDisplay (node);
}

void KVJuce_UPB_PatchInfo::nodeRemoved (juce::ValueTree&)
{
    clearDisplay();
}

void KVJuce_UPB_PatchInfo::handleAsyncUpdate()
{
    refreshLabels();
}

void KVJuce_UPB_PatchInfo::showFullNotes (bool show)
{
    // Rounds up, so notes 120.3 wide need a label of at least 121 to count as fitting.
    const auto textWidth = static_cast<int> (std::ceil (notesValue.getFont().getStringWidthFloat (notesValue.getText())));
    if (notesValue.getWidth() >= textWidth)
        return;
    // The overlay starts at a tenth of the height and reaches past the bottom, across the tag
    // caption and the chips, so these hide while it shows.
    notesOverlay.setVisible (show);
    tagsCaption.setVisible (! show);
    for (auto& chip : chips)
        chip.setVisible (! show);
}

void KVJuce_UPB_PatchInfo::paint (juce::Graphics& g)
{
    g.setColour (browserBackground (getLookAndFeel()));
    g.fillRect (getLocalBounds().expanded (1));
}

void KVJuce_UPB_PatchInfo::resized()
{
    nameCaption.setBoundsRelative (0.025f, 0.0f, 0.275f, 0.2f);
    nameValue.setBoundsRelative (0.025f, 0.2f, 0.275f, 0.25f);
    authorCaption.setBoundsRelative (0.025f, 0.5f, 0.275f, 0.2f);
    authorValue.setBoundsRelative (0.025f, 0.7f, 0.275f, 0.25f);
    notesCaption.setBoundsRelative (0.3f, 0.0f, 0.4f, 0.2f);
    notesValue.setBoundsRelative (0.3f, 0.2f, 0.55f, 0.25f);
    notesOverlay.setBoundsRelative (0.3f, 0.1f, 0.55f, 0.95f);
    tagsCaption.setBoundsRelative (0.3f, 0.5f, 0.4f, 0.2f);

    const auto w = getWidth();
    const auto y = static_cast<int> (static_cast<float> (getHeight()) * 0.7f);
    const auto height = static_cast<int> (static_cast<float> (getHeight()) * 0.25f);
    // The row starts at 30 percent of the width and each chip begins where the one before ends. In
    // a panel 600 wide, a first chip 50 wide covers 180 to 230; a second whose box is 60 wide gets
    // 70, so 230 to 300, with the extra 10 as the gap.
    chips[0].setBounds (static_cast<int> (static_cast<float> (w) * 0.3f), y, static_cast<int> (chips[0].returnBackgroundWidth()), height);
    for (size_t k = 1; k < chips.size(); ++k)
    {
        // A chip that does not fit is parked with no size at twice the panel's width. The next
        // chip starts from that right edge and fails the test too, so the row ends at the first
        // overflow and later, shorter tags do not slip in.
        const auto x = chips[k - 1].getRight();
        const auto width = chips[k].returnBackgroundWidth();
        if (static_cast<float> (x) + width + 10.0f > static_cast<float> (w))
            chips[k].setBoundsRelative (2.0f, 2.0f, 0.0f, 0.0f);
        else
            chips[k].setBounds (x, y, static_cast<int> (width + 10.0f), height);
    }
}
