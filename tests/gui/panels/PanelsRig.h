#pragma once

#include "engine/parameters/KV_MacroProcessorParameter.h"
#include "engine/parameters/StateNodes.h"
#include "processor/XModClipboard.h"
#include "tests/gui/editor/EditorRig.h"

#include <initializer_list>
#include <utility>

// The real editor over the real processor, extended, with the panels of the global strip, the
// keyboard, the macros and the effects at hand, and the edits a musician makes around them.
class PanelsRig : public EditorRig
{
public:
    PanelsRig() : EditorRig(Start { 2, true, true, true }) { editor(); Pump::forMilliseconds(20); }
    explicit PanelsRig(Start start) : EditorRig(start) { editor(); Pump::forMilliseconds(20); }

    Morvex_Macros_Panel& macros() { return main().getMacroPanel(); }
    Morvex_Global_Effect_Panel& strip() { return main().getGlobalStrip(); }
    Morvex_Keyboard_Panel& keyboard() { return main().getKeyboardPanel(); }
    Morvex_Delay_Panel& delay() { return root().getFXSection().getDelayPanel(); }
    Morvex_Reverb_Panel& reverb() { return root().getFXSection().getReverbPanel(); }
    Morvex_Distortion_Panel& distortion() { return root().getFXSection().getDistortionPanel(); }
    juce::ValueTree& processorData() { return processor().getProcessorData(); }
    juce::UndoManager& undo() { return processor().getUndoManager(); }

    int coronas() { return macros().getMacroGUIState()[Constants::StateNodes::MacroCoronas]; }

    juce::RangedAudioParameter& parameter(const juce::String& id)
    {
        return *processor().getValueTreeState().getParameter(id);
    }
    float plain(const juce::String& id) { return parameter(id).convertFrom0to1(parameter(id).getValue()); }
    void setPlain(const juce::String& id, float value)
    {
        parameter(id).setValueNotifyingHost(parameter(id).convertTo0to1(value));
    }

    KV_MacroProcessorParameter& macro(int number)
    {
        return *dynamic_cast<KV_MacroProcessorParameter*>(&parameter("macro" + juce::String(number)));
    }
    void mapToMacro(int number, const juce::String& id, double amount)
    {
        macro(number).getMappingTree().appendChild(
            juce::ValueTree("Mapping", { { Constants::StateNodes::ParameterID, id },
                                         { Constants::StateNodes::MacroAmount, amount } }),
            nullptr);
    }

    // The parameter the XMod editor is focused on.
    juce::String xmodFocus()
    {
        auto* target = processor().getXModClipboard().getPasteTarget();
        return target != nullptr ? target->getParameterID() : juce::String();
    }

    // The current patch with some plain values changed, loaded as the browser loads a patch,
    // up to its "patchChanged".
    void loadPatchWith(std::initializer_list<std::pair<const char*, float>> values)
    {
        auto patch = processor().getPatchManager()->currentPatch.createCopy();
        auto data = patch.getChildWithName(Constants::StateNodes::ParameterStateNode);
        for (const auto& [id, value] : values)
            data.getChildWithProperty(Constants::StateNodes::ParameterID, juce::String(id))
                .setProperty(Constants::StateNodes::ParameterValue, parameter(id).convertTo0to1(value), nullptr);
        processor().getPatchManager()->restoreState(patch);
        Pump::forMilliseconds(30);
    }

    // A canvas point in a panel's own coordinates, through a canvas rectangle the panel placed.
    static juce::Point<float> canvasPointIn(juce::Rectangle<int> placedRect, juce::Point<int> rectOnCanvas,
                                            juce::Point<int> canvasPoint)
    {
        return (placedRect.getPosition() + (canvasPoint - rectOnCanvas)).toFloat();
    }

    // The centre of a child in another component's coordinates.
    static juce::Point<float> centreOf(juce::Component& child, juce::Component& in)
    {
        return in.getLocalPoint(&child, child.getLocalBounds().getCentre()).toFloat();
    }
};
