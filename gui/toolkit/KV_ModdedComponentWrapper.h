#pragma once

#include "gui/toolkit/AsyncAudioParameterListener.h"
#include "gui/toolkit/KVJuce_Slider.h"
#include "gui/toolkit/MacroListener.h"
#include "gui/toolkit/SliderAttachment.h"

#include <array>
#include <memory>

// One modulatable knob or slider as a panel holds it: the control, the attachment to its
// parameter, the two XMod listeners whose sum is the control's glow, and the four macro
// listeners that show its macro assignments. Bound by the GUI base's initialisers.
class KV_ModdedComponentWrapper
{
public:
    KV_ModdedComponentWrapper();
    // The slider's thumb image.
    explicit KV_ModdedComponentWrapper(juce::Image sliderTop);
    virtual ~KV_ModdedComponentWrapper() = default;

    // Binds the slider to another parameter; the XMod and macro listeners stay as they were.
    virtual void swapAttachment(juce::AudioProcessorValueTreeState& state, const juce::String& id);
    // Macro listener macroIndex (0 to 3) follows the slider's parameter in mappingTree.
    virtual void initialiseListener(int macroIndex, juce::ValueTree& mappingTree);

    void setMacroListeners(juce::AudioProcessorValueTreeState& state);
    // Follows the parameter's "LfoDepth" and "EnvAmp" and marks the slider modulatable.
    void setXModParamListeners(juce::AudioProcessorValueTreeState& state);
    // Decibel texts for a gain; false gives the framework's own texts back.
    void setIsDecibelSlider(bool isDecibel);

    juce::String id;
    KVJuce_Slider slider;
    std::unique_ptr<SliderAttachment> attachment;
    Kelvane::AsyncAudioParameterListener lfoDepthListener;
    Kelvane::AsyncAudioParameterListener envAmpListener;
    std::array<Kelvane::MacroListener, 4> macroListeners;

private:
    void updateGlow();

    JUCE_DECLARE_NON_COPYABLE(KV_ModdedComponentWrapper)
};
