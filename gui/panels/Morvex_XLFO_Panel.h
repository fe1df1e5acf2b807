#pragma once

#include "gui/panels/Morvex_XMod_Panel_Base.h"
#include "gui/toolkit/AsyncAudioParameterListener.h"
#include "gui/toolkit/KV_GroupSwitchWrapper.h"
#include "gui/toolkit/SwitchLookAndFeels.h"

#include <array>
#include <memory>

// The XMod editor's LFO half: six sliders (depth, rate, fade-in, sample and hold, smoothing,
// resync) and ten wave switches of which the one of the focused parameter's shape is lit,
// whoever changed the shape.
class Morvex_XLFO_Panel : public Morvex_XMod_Panel_Base
{
public:
    static constexpr int numShapes = 10;

    Morvex_XLFO_Panel(juce::AudioProcessorValueTreeState& state, juce::AudioProcessorEditor& editor,
                      const juce::String& focusedParamID);
    ~Morvex_XLFO_Panel() override;

    void resized() override;
    void skinChanged(StyleSheet2::Skin skin) override;
    int writeStateToClipboard(XModEntries& entries, int first) override;
    void updateAttachments() override;

    KV_XModComponentWrapper& getRateSlider() noexcept { return rate; }
    KV_GroupSwitchWrapper& getWaveSwitch(int shape) { return waveSwitches[static_cast<size_t>(shape)]; }

private:
    void initialiseLfoWaveSwitches();
    void waveSwitchClicked(int shape);
    void lightWaveSwitch(float shape);
    juce::RangedAudioParameter* shapeParameter() const;
    // 1.0 at the middle of the rate slider's travel, whatever the focused parameter.
    void centreRateTravel();

    KV_XModComponentWrapper depth, rate, fadeIn, sampleHold, smoothing, resync;
    Kelvane::AsyncAudioParameterListener shapeListener;
    std::array<std::unique_ptr<WaveformToggleButtonLookAndFeel>, numShapes> waveLooks;
    std::array<KV_GroupSwitchWrapper, numShapes> waveSwitches;
};
