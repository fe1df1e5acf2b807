/*
 * Extends a parameter slider with macro mappings, notch snapping, whole-unit steps and MIDI learn
 * focus. The component's name doubles as the parameter ID: it finds the parameter, keys the macro
 * mappings and is handed to the MIDI manager, so it must be set to that ID. Macros are addressed
 * by their index in macroIDs, which isAssignedToMacro shares. Dropping a macro's ID here creates a
 * mapping, and dragging with the macro modifier held changes its amount instead of the value.
 * Which sliders show their coronas travels through one property, written by setCoronas and read in
 * valueTreePropertyChanged.
 */
#include "gui/toolkit/KVJuce_Slider.h"

#include "engine/parameters/KV_MacroProcessorParameter.h"
#include "engine/parameters/KV_ProcessorParameterFloat.h"
#include "engine/parameters/ParameterIDs.h"
#include "engine/parameters/StateNodes.h"
#include "gui/toolkit/RealtimeModifiers.h"
#include "processor/MidiCCManager.h"

namespace Nodes = Constants::StateNodes;

namespace
{
const juce::Identifier mappingType { "Mapping" };
constexpr int blinkMilliseconds = 100;
// With itemDropped lighting the highlight first, ticks 1 to 5 turn it off, on, off, on, off, and
// tick 6 stops the timer: about 600 ms in all.
constexpr int lastBlinkStep = 4;

// The default for both modifier tests, so they can be called before setModifier has replaced them.
bool neverDown(const juce::ModifierKeys&)
{
    return false;
}

// The nearer of the two notches around x, a tie going to the lower; the ends beyond.
float nearestNotch(float x, const std::vector<float>& n)
{
    // Needs at least one notch, in ascending order: the ends are read unchecked and the search
    // halves the range. With notches 1, 2 and 4, 3 is a tie and gives 2, while 3.5 gives 4.
    const int k = static_cast<int>(n.size());
    if (x <= n.front())
        return n.front();
    if (x >= n.back())
        return n.back();

    const auto nearer = [x](float lower, float upper) { return upper - x < x - lower ? upper : lower; };
    int low = 0, high = k;
    while (low < high)
    {
        const int middle = (low + high) / 2;
        const float m = n[static_cast<size_t>(middle)];
        if (m == x)
            return m;
        if (m > x)
        {
            if (middle > 0 && n[static_cast<size_t>(middle - 1)] < x)
                return nearer(n[static_cast<size_t>(middle - 1)], m);
            high = middle;
        }
        else
        {
            if (middle + 1 < k && n[static_cast<size_t>(middle + 1)] > x)
                return nearer(m, n[static_cast<size_t>(middle + 1)]);
            low = middle + 1;
        }
    }
    // A number between the ends returns from inside the loop; a NaN fails each comparison and
    // comes back unchanged here.
    return x;
}
} // namespace

KVJuce_Slider::KVJuce_Slider(juce::Image thumb)
    : KV_MidiMappable_GUI_Base(static_cast<juce::Component&>(*this)),
      macroIDs { ParameterIDs::Macro1, ParameterIDs::Macro2, ParameterIDs::Macro3, ParameterIDs::Macro4 },
      thumbImage(std::move(thumb)),
      isDiscreteAdjustModifierDown(neverDown),
      isMacroAdjustModifierDown(neverDown)
{
    setSliderStyle(juce::Slider::LinearVertical);
    setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
    setWantsKeyboardFocus(true);
    setMouseClickGrabsKeyboardFocus(false);
    // Holding Shift swaps a drag into velocity mode; snapValue also stops snapping while Shift is
    // down.
    setVelocityModeParameters(1.0, 0, 0.0, true, juce::ModifierKeys::shiftModifier);
    setSliderSnapsToMousePosition(false);
}

KVJuce_Slider::~KVJuce_Slider()
{
    // Both the timer and the state would otherwise go on calling a slider that is gone.
    stopTimer();
    if (macroGUIState != nullptr)
        macroGUIState->removeListener(this);
}

void KVJuce_Slider::setIsTimebaseSlider(bool timebase, std::vector<float> notchValues, bool followHostTempo)
{
    // The notches must be ascending for nearestNotch. Following the host tempo needs treeState set
    // beforehand, since the parameter is looked up through it here.
    isTimebase = timebase;
    notches = std::move(notchValues);
    if (followHostTempo)
    {
        jassert(treeState != nullptr);
        hostTempoListener.attachToValueTreeParameter(treeState->getParameter(ParameterIDs::DontTrackHostTempo),
                                                     [this](float v) { hostTempoChanged(v); }, true);
    }
    setScrollWheelEnabled(false);
}

void KVJuce_Slider::setModifier(int modifier, ModifierTest& test)
{
    switch (modifier)
    {
        case CommandKey: test = [](const juce::ModifierKeys& m) { return m.isCommandDown(); }; break;
        case RightButton: test = [](const juce::ModifierKeys& m) { return m.isRightButtonDown(); }; break;
        case AltKey: test = [](const juce::ModifierKeys& m) { return m.isAltDown(); }; break;
        // An unknown modifier leaves the test as it was.
        default: break;
    }
}

void KVJuce_Slider::setGlowAmount(float amount)
{
    glowAmount = amount;
    // overlays is touched for a positive amount alone, so it must be set before the first one;
    // zero or less drops the image.
    glowFrame = amount > 0.0f ? overlays->knobGlow(amount) : juce::Image();
}

void KVJuce_Slider::showCoronasForMacro(const juce::String& macroID)
{
    for (size_t i = 0; i < macroIDs.size(); ++i)
        if (macroIDs[i] == macroID)
            setCoronas(static_cast<int>(i) + 1);
}

void KVJuce_Slider::disconnectMacro(const juce::String& macroID)
{
    auto* macro = findMacro(macroID);
    if (macro == nullptr)
        return;

    // Announcing the macro's value again moves whatever it drove back without this mapping.
    juce::AudioProcessorParameter& hostParameter = *macro;
    const float value = hostParameter.getValue();
    hostParameter.setValue(value);
    hostParameter.sendValueChangedMessageToListeners(value);
    macro->setMappingAmount(getName(), 0.0f);
    macro->removeMapping(getName());
    repaint();
}

bool KVJuce_Slider::makeDiscreteEditsOnModifier(const juce::ModifierKeys& modifiers)
{
    if (! discreteEditsEnabled)
        return false;
    // A parameter whose own interval is 1 gets whole-unit edits without the modifier, as long as
    // discrete edits are enabled.
    if (auto* parameter = dynamic_cast<KV_ProcessorParameterFloat*>(findParameter()))
        if (parameter->getNormalisableRange().interval == 1.0f)
            return true;
    return isDiscreteAdjustModifierDown(modifiers);
}

void KVJuce_Slider::mouseDown(const juce::MouseEvent& e)
{
    const auto modifiers = RealtimeModifiers::get();
    const bool macroModifier = isMacroAdjustModifierDown(modifiers);

    // A vertical slider moves only from its thumb; elsewhere a press is just a click.
    if (getSliderStyle() == LinearVertical && ! macroModifier && ! thumbBounds.contains(e.position))
    {
        // The framework's mouseDown, which would announce the drag start, is skipped here, so the
        // callback is called by hand.
        if (onDragStart)
            onDragStart();
        tellListeners(&Listener::sliderClicked);
        return;
    }

    if (makeDiscreteEditsOnModifier(modifiers))
        setWholeUnitSteps(true);

    if (macroModifier && isAssignedToAnyMacro())
    {
        // Emptied first so that a leftover notification sends its drag end before the new one
        // sends its drag start; assigning directly would reverse the two.
        macroDragNotification.reset();
        macroDragNotification = std::make_unique<juce::Slider::ScopedDragNotification>(*this);
        mouseDownPosition = e.position;
        // Must match the position formula in mouseDrag, or the first drag event would make the
        // amount jump.
        lastMacroDragPosition = isRotary() ? 0.0 : -e.position.y / static_cast<double>(getHeight());
        return;
    }

    juce::Slider::mouseDown(e);
    tellListeners(&Listener::sliderClicked);
}

void KVJuce_Slider::mouseDrag(const juce::MouseEvent& e)
{
    if (! (acceptsMacros && isMacroAdjustModifierDown(RealtimeModifiers::get()) && isAssignedToAnyMacro()))
    {
        if (isEnabled())
            juce::Slider::mouseDrag(e);
        return;
    }

    for (size_t i = 0; i < macroIDs.size(); ++i)
        if (isAssignedToMacro[i])
            showCoronasForMacro(macroIDs[i]);

    // Upward movement counts as positive. On a 200 px tall vertical slider, going from y 150 to
    // 140 moves the position from -0.75 to -0.70, a step of 0.05; a rotary one with a sensitivity
    // of 250 px gets 0.1 from 25 px.
    double position = 0.0;
    if (getSliderStyle() == LinearVertical)
        position = -e.position.y / static_cast<double>(getHeight());
    else if (getSliderStyle() == RotaryVerticalDrag)
        position = (mouseDownPosition.y - e.position.y) / static_cast<double>(getMouseDragSensitivity());

    // The amount is changed by increments, so each event passes on just the movement since the
    // last one.
    const auto step = static_cast<float>(position - lastMacroDragPosition);
    lastMacroDragPosition = position;

    for (size_t i = 0; i < macroIDs.size(); ++i)
        if (isAssignedToMacro[i])
            if (auto* macro = findMacro(macroIDs[i]))
                macro->incrementMappingAmount(getName(), step);
    repaint();
}

void KVJuce_Slider::mouseUp(const juce::MouseEvent& e)
{
    if (makeDiscreteEditsOnModifier(RealtimeModifiers::get()))
        setWholeUnitSteps(false);

    // A macro drag did not go through the framework's mouseDown, so its mouseUp is left out too;
    // dropping the notification sends the drag end.
    if (macroDragNotification != nullptr)
        macroDragNotification.reset();
    else
        juce::Slider::mouseUp(e);
}

void KVJuce_Slider::mouseDoubleClick(const juce::MouseEvent& e)
{
    if (acceptsMacros && isMacroAdjustModifierDown(RealtimeModifiers::get()))
    {
        // With the macro modifier a double-click removes the mappings instead of resetting the
        // value.
        for (size_t i = 0; i < macroIDs.size(); ++i)
            if (isAssignedToMacro[i])
                disconnectMacro(macroIDs[i]);
        return;
    }
    if (isEnabled())
        juce::Slider::mouseDoubleClick(e);
}

void KVJuce_Slider::modifierKeysChanged(const juce::ModifierKeys& modifiers)
{
    juce::Slider::modifierKeysChanged(modifiers);
    // The pointer's component, as the mouse events last left it (not counting children).
    if (macroGUIState == nullptr || ! isMouseOverOrDragging(false))
        return;

    // An assigned slider under the pointer shows the coronas of its first macro whatever keys are
    // down. An unassigned one clears them, unless the macro modifier is held.
    for (size_t i = 0; i < isAssignedToMacro.size(); ++i)
        if (isAssignedToMacro[i])
            return setCoronas(static_cast<int>(i) + 1);

    if (! isMacroAdjustModifierDown(modifiers))
        setCoronas(0);
}

void KVJuce_Slider::focusGained(FocusChangeType cause)
{
    if (cause == focusChangedByMouseClick)
        if (auto* manager = getMidiCCManager())
            manager->setFocussedParam(getName());
}

void KVJuce_Slider::focusLost(FocusChangeType cause)
{
    if (cause == focusChangedByMouseClick)
        repaint();
}

double KVJuce_Slider::snapValue(double attemptedValue, DragMode)
{
    // Snapping needs a timebase slider with notches, Shift up and snapsToNotches on; the empty
    // check also protects nearestNotch, which reads the first and last notch.
    if (! (isTimebase && ! RealtimeModifiers::get().isShiftDown() && snapsToNotches) || notches.empty())
        return attemptedValue;
    return nearestNotch(static_cast<float>(attemptedValue), notches);
}

void KVJuce_Slider::itemDragEnter(const SourceDetails& details)
{
    if (! acceptsMacros)
        return;
    showCoronasForMacro(details.description.toString());
    isDropHighlighted = true;
    repaint();
}

void KVJuce_Slider::itemDragExit(const SourceDetails&)
{
    if (! acceptsMacros)
        return;
    // Just the highlight goes; the coronas requested on entry stay as they are.
    isDropHighlighted = false;
    repaint();
}

void KVJuce_Slider::itemDropped(const SourceDetails& details)
{
    if (! acceptsMacros)
        return;

    // The blink acknowledges each accepted drop, even one that brings no new mapping.
    isDropHighlighted = true;
    startTimer(blinkMilliseconds);

    const auto macroID = details.description.toString();
    const auto found = std::find(macroIDs.begin(), macroIDs.end(), macroID);
    const auto index = static_cast<size_t>(found - macroIDs.begin());
    // For an unknown ID the index is one past the end, so the found test has to come before the
    // array access.
    if (found != macroIDs.end() && ! isAssignedToMacro[index])
    {
        if (auto* macro = findMacro(macroID))
        {
            // A parameter follows one macro at a time.
            for (size_t i = 0; i < macroIDs.size(); ++i)
                if (isAssignedToMacro[i])
                    disconnectMacro(macroIDs[i]);

            // treeState needs no check, because findMacro returns null without it. The new mapping
            // opens its own undo transaction and starts at amount 0, to be raised or lowered by a
            // macro drag.
            auto* undo = treeState->undoManager;
            if (undo != nullptr)
                undo->beginNewTransaction();
            macro->getMappingTree().appendChild(
                juce::ValueTree(mappingType, { { Nodes::ParameterID, getName() }, { Nodes::MacroAmount, 0 } }), undo);
            tellListeners(&Listener::itemDropped);
        }
    }

    if (! showCoronas)
    {
        showCoronas = true;
        repaint();
    }
}

void KVJuce_Slider::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property)
{
    if (property != Nodes::MacroCoronas)
        return;

    // 5 shows the coronas everywhere, 1 to 4 on sliders assigned to that macro, anything else
    // nowhere: 2 concerns isAssignedToMacro[1].
    const int v = tree[property];
    bool shown = false;
    if (v == 5)
        shown = true;
    else if (v >= 1 && v <= 4)
        shown = isAssignedToMacro[static_cast<size_t>(v - 1)];

    if (shown != showCoronas)
    {
        showCoronas = shown;
        repaint();
    }
}

void KVJuce_Slider::timerCallback()
{
    // A press on the slider ends the blink early. The count returns to 0 so that the next drop
    // blinks in full.
    if (blinkCount > lastBlinkStep || isPressedByAnyPointer())
    {
        stopTimer();
        isDropHighlighted = false;
        blinkCount = 0;
    }
    else
    {
        isDropHighlighted = ! isDropHighlighted;
        ++blinkCount;
    }
    repaint();
}

bool KVJuce_Slider::isMacroGradingShown() const
{
    // While the timer runs, the highlight alone decides; otherwise coronas already showing would
    // hide the dark half of each blink.
    return (isAssignedToAnyMacro() && showCoronas && ! isTimerRunning()) || isDropHighlighted;
}

bool KVJuce_Slider::isAssignedToAnyMacro() const
{
    return std::find(isAssignedToMacro.begin(), isAssignedToMacro.end(), true) != isAssignedToMacro.end();
}

KV_MacroProcessorParameter* KVJuce_Slider::findMacro(const juce::String& macroID) const
{
    // The cast also turns a parameter that is not a macro into null, so callers have a single case
    // to check.
    return treeState != nullptr ? dynamic_cast<KV_MacroProcessorParameter*>(treeState->getParameter(macroID))
                                : nullptr;
}

juce::RangedAudioParameter* KVJuce_Slider::findParameter() const
{
    return treeState != nullptr ? treeState->getParameter(getName()) : nullptr;
}

void KVJuce_Slider::setWholeUnitSteps(bool on)
{
    if (auto* parameter = dynamic_cast<KV_ProcessorParameterFloat*>(findParameter()))
        parameter->setWholeUnitSteps(on);
}

void KVJuce_Slider::setCoronas(int value)
{
    // The null undo manager keeps this display state out of the undo history.
    if (macroGUIState != nullptr)
        macroGUIState->setProperty(Nodes::MacroCoronas, value, nullptr);
}

void KVJuce_Slider::hostTempoChanged(float dontTrackHostTempo)
{
    // 0 means the host tempo is tracked. Turning tracking on moves the value to its nearest notch
    // at once, with listeners told before this returns; turning it off leaves the value where it
    // is.
    snapsToNotches = dontTrackHostTempo == 0.0f;
    if (snapsToNotches)
        setValue(snapValue(getValue(), absoluteDrag), juce::sendNotificationSync);
}

bool KVJuce_Slider::isPressedByAnyPointer() const
{
    // Goes through all pointers, since with touch input one other than the main mouse may be
    // holding the slider.
    for (const auto& source : juce::Desktop::getInstance().getMouseSources())
        if (source.isDragging() && source.getComponentUnderMouse() == this)
            return true;
    return false;
}

void KVJuce_Slider::tellListeners(void (Listener::*call)(KVJuce_Slider*))
{
    // Runs backwards and checks the size again because a listener may remove itself or others: if
    // the call at index 2 leaves one listener, index 1 is skipped and 0 still gets its call.
    for (int i = listeners.size(); --i >= 0;)
        if (i < listeners.size())
            (listeners.getUnchecked(i)->*call)(this);
}
