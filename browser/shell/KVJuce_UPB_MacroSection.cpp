/*
 * Shows four macro knobs with captions taken from the selected patch. The constructor registers
 * with the library as a listener, so nodeSelected can update the captions, while the knobs control
 * parameters only after attachMacros. The library must outlive the section, whose destructor
 * unregisters from it.
 */
#include "browser/shell/KVJuce_UPB_MacroSection.h"
#include "browser/shell/BrowserBackground.h"

#include "gui/toolkit/UPB_StyleSheet.h"
#include "patches/PatchIdentifiers.h"

KVJuce_UPB_MacroSection::KVJuce_UPB_MacroSection (KVJuce_UPB_MDL_Manager& libraryToFollow) : library (&libraryToFollow)
{
    library->listeners.add (this);
    for (int n = 1; n <= 4; ++n)
    {
        auto& [knob, label, attachment] = macros[(size_t) (n - 1)];
        addAndMakeVisible (knob);
        knob.setName ("Macro" + juce::String (n));
        knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        // An interval of 0 leaves the value continuous between 0 and 1.
        knob.setRange (0.0, 1.0, 0.0);
        knob.setComponentID (juce::String (n));

        addAndMakeVisible (label);
        label.setText ("MACRO " + juce::String (n), juce::dontSendNotification);
        label.setJustificationType (juce::Justification::centred);
        label.setFont (UPB_StyleSheet::getOswaldFont());
        label.setComponentID (juce::String (n));
    }
}

KVJuce_UPB_MacroSection::~KVJuce_UPB_MacroSection()
{
    library->listeners.remove (this);
}

void KVJuce_UPB_MacroSection::attachMacros (juce::AudioProcessorValueTreeState& parameters)
{
    for (int n = 1; n <= 4; ++n)
    {
        auto& macro = macros[(size_t) (n - 1)];
        const auto id = "macro" + juce::String (n);
        // A missing parameter clears the attachment and leaves the knob without effect, where
        // attaching to it would fail. An attachment refers to parameters, which must therefore
        // outlive it.
        macro.attachment = parameters.getParameter (id) != nullptr
                               ? std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (parameters, id, macro.knob)
                               : nullptr;
    }
}

void KVJuce_UPB_MacroSection::setLabels (const juce::ValueTree& node)
{
    for (int n = 1; n <= 4; ++n)
    {
        // An absent or empty property falls back to the number, so "macro_label2" without text
        // shows "Macro 2".
        const auto text = node["macro_label" + juce::String (n)].toString();
        macros[(size_t) (n - 1)].label.setText (text.isNotEmpty() ? text : "Macro " + juce::String (n), juce::dontSendNotification);
    }
}

void KVJuce_UPB_MacroSection::nodeSelected (juce::ValueTree& node)
{
    // A node whose Selected flag is off is ignored, so the captions of the last selected patch
    // stay.
    if (static_cast<bool> (node[Constants::PatchIdentifiers::Selected]))
        setLabels (node);
}

void KVJuce_UPB_MacroSection::handleAsyncUpdate()
{
    for (auto& macro : macros)
    {
        // The font is set on each label again, as a label keeps the one it was given.
        macro.label.setFont (UPB_StyleSheet::getOswaldFont());
        macro.knob.repaint();
    }
}

void KVJuce_UPB_MacroSection::paint (juce::Graphics& g)
{
    g.setColour (browserBackground (getLookAndFeel()));
    g.fillRect (getLocalBounds().expanded (1));
}

void KVJuce_UPB_MacroSection::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto a = static_cast<int> (w * 0.125);
    const auto size = static_cast<int> (0.8 * h);
    for (int n = 1; n <= 4; ++n)
    {
        auto& macro = macros[(size_t) (n - 1)];
        // Centres fall at odd eighths of the width: at 800 wide, a is 100 and the knobs sit at
        // 100, 300, 500 and 700. At a height of 100 a knob is 80 square and its label is centred
        // at 87.
        const auto x = a * (2 * n - 1);
        macro.knob.setBounds (juce::Rectangle<int> (size, size).withCentre ({ x, static_cast<int> (0.4 * h) }));
        macro.label.setBounds (juce::Rectangle<int> (size, static_cast<int> (0.2 * h)).withCentre ({ x, static_cast<int> (0.875 * h) }));
    }
}
