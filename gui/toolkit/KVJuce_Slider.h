#pragma once

#include "gui/toolkit/AsyncAudioParameterListener.h"
#include "gui/toolkit/KV_MidiMappable_GUI_Base.h"
#include "gui/toolkit/XModOverlayImages.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class KV_MacroProcessorParameter;

// The product's knob and slider. Beyond the framework slider: a macro handle dropped on it
// assigns its parameter (its component name) to that macro; with the macro-amount modifier
// held a drag edits the macro amounts and a double-click removes the macros; hovering and
// dragging light the macro coronas through the shared "MacroGUIState" tree; tempo-synced
// time controls snap to note-value notches; presses are reported to listeners. The
// look-and-feels draw it from the public state below. Message thread only.
class KVJuce_Slider : public juce::Slider,
                      public juce::DragAndDropTarget,
                      public juce::ValueTree::Listener,
                      public juce::Timer,
                      public KV_MidiMappable_GUI_Base
{
public:
    // The settings' order: "Cmd/Ctrl", "Right-click", "Alt".
    enum Modifiers
    {
        CommandKey = 0,
        RightButton = 1,
        AltKey = 2
    };
    using ModifierTest = std::function<bool(const juce::ModifierKeys&)>;

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void sliderClicked(KVJuce_Slider*) = 0;
        virtual void itemDropped(KVJuce_Slider*) {}
    };

    explicit KVJuce_Slider(juce::Image thumbImage = {});
    ~KVJuce_Slider() override;

    using juce::Slider::addListener;
    using juce::Slider::removeListener;
    void addListener(Listener* listener) { listeners.addIfNotAlreadyThere(listener); }
    void removeListener(Listener* listener) { listeners.removeFirstMatchingValue(listener); }

    virtual void setTreeState(juce::AudioProcessorValueTreeState& tree) { treeState = &tree; }
    // With followHostTempo, notches apply while "DontTrackHostTempo" is 0. Needs the tree state.
    void setIsTimebaseSlider(bool timebase, std::vector<float> notchValues, bool followHostTempo);
    // Makes test the check of the given modifier; other values leave it alone.
    static void setModifier(int modifier, ModifierTest& test);

    void showCoronasForMacro(const juce::String& macroID);
    void disconnectMacro(const juce::String& macroID);
    bool makeDiscreteEditsOnModifier(const juce::ModifierKeys& modifiers);

    void mouseDown(const juce::MouseEvent&) override;
    void mouseDrag(const juce::MouseEvent&) override;
    void mouseUp(const juce::MouseEvent&) override;
    void mouseDoubleClick(const juce::MouseEvent&) override;
    void modifierKeysChanged(const juce::ModifierKeys&) override;
    void focusGained(FocusChangeType cause) override;
    void focusLost(FocusChangeType cause) override;
    double snapValue(double attemptedValue, DragMode dragMode) override;

    bool isInterestedInDragSource(const SourceDetails&) override { return true; }
    void itemDragEnter(const SourceDetails&) override;
    void itemDragMove(const SourceDetails&) override {}
    void itemDragExit(const SourceDetails&) override;
    void itemDropped(const SourceDetails&) override;

    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;
    void timerCallback() override;

    // Written by the control wrapper and the editor, drawn by the look-and-feels.
    bool isModulatable = false;
    float lfoDepth = 0.0f;
    float envelopeAmount = 0.0f;
    std::array<bool, 4> isAssignedToMacro {};
    std::array<float, 4> macroAmounts {};
    const std::array<juce::String, 4> macroIDs;
    bool isDropHighlighted = false;
    bool acceptsMacros = true;
    juce::Image thumbImage;
    // Stored by the vertical slider look-and-feel each time it draws the thumb.
    juce::Rectangle<float> thumbBounds;
    juce::ValueTree* macroGUIState = nullptr;
    bool showCoronas = false;
    int blinkCount = 0;
    bool discreteEditsEnabled = false;
    bool isTimebase = false;
    bool snapsToNotches = false;
    std::vector<float> notches;
    bool isXModFocused = false;
    bool isXModPanelShown = false;
    ModifierTest isDiscreteAdjustModifierDown;
    ModifierTest isMacroAdjustModifierDown;

    // The XMod glow, 0..1, with the knob glow frame it shows, resolved here rather than at paint.
    void setGlowAmount(float amount);
    float getGlowAmount() const noexcept { return glowAmount; }
    const juce::Image& getGlowFrame() const noexcept { return glowFrame; }

    // What the looks draw, read at every paint.
    bool isXModFocusShown() const noexcept { return isModulatable && isXModPanelShown && isXModFocused; }
    // An assigned control while the coronas show (not during the drop blink), or a hovering macro.
    bool isMacroGradingShown() const;
    float getTotalMacroAmount() const noexcept
    {
        return 0.0f + macroAmounts[0] + macroAmounts[1] + macroAmounts[2] + macroAmounts[3];
    }
    bool isCoronaShown() const noexcept { return showCoronas && getTotalMacroAmount() != 0.0f; }
    // The one piece of slider state a look writes: where it drew the thumb.
    void storeThumbBounds(juce::Rectangle<float> bounds) noexcept { thumbBounds = bounds; }

private:
    const std::shared_ptr<XModOverlayImages> overlays = XModOverlayImages::shared();
    float glowAmount = 0.0f;
    juce::Image glowFrame;

    bool isAssignedToAnyMacro() const;
    KV_MacroProcessorParameter* findMacro(const juce::String& macroID) const;
    juce::RangedAudioParameter* findParameter() const;
    void setWholeUnitSteps(bool on);
    void setCoronas(int value);
    void hostTempoChanged(float dontTrackHostTempo);
    bool isPressedByAnyPointer() const;

    // Newest first; a listener may remove itself while it is told.
    void tellListeners(void (Listener::*call)(KVJuce_Slider*));

    juce::Array<Listener*> listeners;
    std::unique_ptr<juce::Slider::ScopedDragNotification> macroDragNotification;
    juce::AudioProcessorValueTreeState* treeState = nullptr;
    juce::Point<float> mouseDownPosition;
    double lastMacroDragPosition = 0.0;
    Kelvane::AsyncAudioParameterListener hostTempoListener;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KVJuce_Slider)
};
