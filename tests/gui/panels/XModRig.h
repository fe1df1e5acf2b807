#pragma once

#include "engine/parameters/ModulatorParameters.h"
#include "engine/parameters/ParameterIDs.h"
#include "gui/panels/Morvex_XMod_Panel.h"
#include "tests/gui/editor/EditorRig.h"

#include <map>

// The real editor over the real processor in its extended view, with the XMod editor's parts
// and the parameter values at hand.
class XModRig : public EditorRig
{
public:
    explicit XModRig(Start start = { .extended = true }) : EditorRig(start)
    {
        editor();
        processor().getUndoManager().clearUndoHistory();
        Pump::forMilliseconds(30);
    }

    Morvex_XMod_Panel& xmod() { return root().getFXSection().getXModPanel(); }
    Morvex_XLFO_Panel& lfo() { return xmod().getLFOPanel(); }
    Morvex_XADSR_Panel& adsr() { return xmod().getADSRPanel(); }
    juce::AudioProcessorValueTreeState& tree() { return processor().getValueTreeState(); }
    juce::UndoManager& undo() { return processor().getUndoManager(); }

    juce::RangedAudioParameter& parameter(const juce::String& id)
    {
        auto* p = tree().getParameter(id);
        EXPECT_NE(p, nullptr) << id;
        return *p;
    }
    float normalised(const juce::String& id) { return parameter(id).getValue(); }
    float plain(const juce::String& id) { return parameter(id).convertFrom0to1(parameter(id).getValue()); }
    void setNormalised(const juce::String& id, float value) { parameter(id).setValueNotifyingHost(value); }
    void setProcessorData(const juce::Identifier& property, const juce::var& value)
    {
        processor().getProcessorData().setProperty(property, value, nullptr);
    }

    // The 13 sliders and knobs, LFO sub-panel first, each with its suffix.
    std::vector<KV_XModComponentWrapper*> controls()
    {
        auto all = lfo().getControls();
        for (auto* c : adsr().getControls())
            all.push_back(c);
        return all;
    }

    // The 14 normalised values of a parent's sub-parameters, in suffix order.
    std::vector<float> subValues(const juce::String& parentID)
    {
        std::vector<float> values;
        for (const auto* suffix : ParameterIDs::XModParamSuffixArray)
            values.push_back(normalised(parentID + *suffix));
        return values;
    }

    // Every parameter's normalised value by ID.
    std::map<juce::String, float> allValues()
    {
        std::map<juce::String, float> values;
        for (auto* p : processor().getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(p))
                values[ranged->getParameterID()] = ranged->getValue();
        return values;
    }

    // The IDs whose values differ between two readings.
    static juce::StringArray changed(const std::map<juce::String, float>& before, const std::map<juce::String, float>& after)
    {
        juce::StringArray ids;
        for (const auto& [id, value] : before)
            if (after.at(id) != value)
                ids.add(id);
        return ids;
    }

    juce::String nameOf(const juce::String& id) { return parameter(id).getName(100); }

    // A drag of a slider's thumb (a knob's middle) upwards by the given distance.
    void dragUp(KVJuce_Slider& slider, float distance = 40.0f)
    {
        Pump::until([&] { return slider.isRotary() || ! slider.thumbBounds.isEmpty(); });
        const auto from = slider.isRotary() ? slider.getLocalBounds().toFloat().getCentre() : slider.thumbBounds.getCentre();
        mouse.drag(slider, from, from.translated(0.0f, -distance));
        Pump::forMilliseconds(5);
    }
};
