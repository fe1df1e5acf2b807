#pragma once

#include "gui/editor/KV_Parameter_Display.h"
#include "gui/toolkit/KVJuce_Slider.h"

#include <functional>

// The one-line read-out above an XMod sub-panel. At rest it shows the name of the parameter the
// editor is focused on; a change of any parent's sub-parameter of its kind (LFO or envelope), or a
// press on one of its sub-panel's controls, shows that sub-parameter's short name and value,
// brighter, for four seconds. The value can be typed in.
class Morvex_XMod_Parameter_Display : public KV_Parameter_Display, public KVJuce_Slider::Listener
{
public:
    enum XModType
    {
        lfo = 0,
        envelope = 1
    };

    Morvex_XMod_Parameter_Display(juce::AudioProcessorValueTreeState& state, XModType type);
    ~Morvex_XMod_Parameter_Display() override;

    void resized() override;
    void addListeners() override;
    void removeListeners() override;
    void initLabelText() override;
    void handleAsyncUpdate() override;
    void timerCallback() override;
    void sliderClicked(KVJuce_Slider* slider) override;

    // The parent name of the current parameter, the value hidden; only for a sub-parameter.
    void displayParamName();

    // Message thread: makes the idle parameter (a parent's "LfoDepth") the current one.
    void restOn(const juce::String& idleID);
    // Both labels in the look's label text colour at this alpha.
    void setLabelAlpha(juce::uint8 alpha);

    static constexpr juce::uint8 restingAlpha = 0xb2;
    static constexpr int activeMilliseconds = 4000;

    const int colourID = juce::Label::textColourId;
    juce::String idleParamID;

private:
    void commitTypedValue();
    // The sub-parameter IDs of this read-out's kind of every parent, in tree order.
    juce::StringArray listenedIDs() const;

    const std::function<juce::StringArray(juce::RangedAudioParameter*)> subParameterLister;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Morvex_XMod_Parameter_Display)
};
