#pragma once

#include "gui/toolkit/KV_ValueTreeListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

class MidiCCManager;

// The MIDI-learn side of a control a controller can drive. It follows the learned
// controller mappings ("MIDICC") for the control's parameter, whose ID is the control's
// component name, and while learn is on lays a transparent overlay over the control: a
// click makes the parameter the learn target, a double-click forgets its mapping. The
// control draws the controller badge with drawMidiCCNumber while learning.
class KV_MidiMappable_GUI_Base : public juce::ComponentListener
{
public:
    explicit KV_MidiMappable_GUI_Base(juce::Component& owner);
    ~KV_MidiMappable_GUI_Base() override;

    void setMidiCCManager(MidiCCManager& manager);
    // A manager is set and learn is on: the controls draw the badge only then.
    bool isMidiLearning() const;

    void componentMovedOrResized(juce::Component& component, bool wasMoved, bool wasResized) override;

    // The controller number ("--" when unmapped) on half-grey, blue for the learn target,
    // shrunk in steps of 0.1 until it fits the area's width.
    void drawMidiCCNumber(juce::Graphics& g, juce::Rectangle<float> area, float fontHeight);

    int getCCNumber() const noexcept { return ccNumber; }
    bool isHighlighted() const noexcept { return highlighted; }

    // Covers the control while learn is on and takes its mouse events.
    class Overlay : public juce::Component
    {
    public:
        explicit Overlay(KV_MidiMappable_GUI_Base& base);
        void mouseDoubleClick(const juce::MouseEvent&) override;
        void focusGained(FocusChangeType cause) override;
        void focusLost(FocusChangeType cause) override;

    private:
        KV_MidiMappable_GUI_Base& base;
    };

protected:
    MidiCCManager* getMidiCCManager() const noexcept { return midiCCManager; }

private:
    juce::String parameterID() const { return owner.getName(); }
    void mappingPropertyChanged(juce::ValueTree& tree, const juce::Identifier& property);
    void mappingAdded(juce::ValueTree& child);
    void mappingRemoved(juce::ValueTree& child);
    void learnSwitched(const juce::ValueTree& root);
    void focussedParamChanged(const juce::ValueTree& root);

    int ccNumber = -1;
    juce::Component& owner;
    KV_ValueTreeListener treeListener;
    MidiCCManager* midiCCManager = nullptr;
    Overlay overlay { *this };
    bool highlighted = false;

    JUCE_DECLARE_NON_COPYABLE(KV_MidiMappable_GUI_Base)
};
