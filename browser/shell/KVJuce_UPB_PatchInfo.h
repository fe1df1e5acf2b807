#pragma once

#include "patches/KVJuce_UPB_MDL_Manager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

// A value or tag chip of the patch information panel: its text on a box as wide as
// the text, and in overlay mode a framed panel that shows long notes whole.
class InfoLabel : public juce::Label
{
public:
    ~InfoLabel() override = default;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    // The width of the box behind the text: 0 for no text.
    float returnBackgroundWidth();

    std::function<void()> onMouseEnter, onMouseExit;
    bool hoverEnabled = false;
    bool overlayMode = false;

private:
    void paintOverlay (juce::Graphics&);
};

// A caption of the patch information panel, underlined across four fifths of its width.
class UnderlinedLabel : public juce::Label
{
public:
    ~UnderlinedLabel() override = default;
    void paint (juce::Graphics&) override;
};

// The browser header's view of the selected patch: name, author, notes (whole in an
// overlay while the mouse rests on notes that do not fit) and up to 20 tag chips.
// Follows the library's selection; a removed node empties it.
class KVJuce_UPB_PatchInfo : public juce::Component,
                             public juce::AsyncUpdater,
                             public KVJuce_UPB_MDL_Manager::Listener
{
public:
    static constexpr int maxChips = 20;

    explicit KVJuce_UPB_PatchInfo (KVJuce_UPB_MDL_Manager& library);
    ~KVJuce_UPB_PatchInfo() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void handleAsyncUpdate() override;
    void nodeSelected (juce::ValueTree& node) override;
    void nodeRemoved (juce::ValueTree& node) override;

    void setDisplay (const juce::ValueTree& node);
    void clearDisplay();
    void refreshLabels();
    void initDisplay (UnderlinedLabel& caption, InfoLabel& value, juce::String text);

    UnderlinedLabel nameCaption;
    InfoLabel nameValue;
    UnderlinedLabel authorCaption;
    InfoLabel authorValue;
    UnderlinedLabel notesCaption;
    InfoLabel notesValue;
    InfoLabel notesOverlay;
    UnderlinedLabel tagsCaption;
    std::array<InfoLabel, maxChips> chips;

private:
    // Full notes over the tag row, only when the notes do not fit their label.
    void showFullNotes (bool show);

    KVJuce_UPB_MDL_Manager* library;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KVJuce_UPB_PatchInfo)
};
