#pragma once

#include "engine/parameters/MacroParameter.h"
#include "engine/parameters/StaticParameter.h"
#include "engine/parameters/XModdedProcessor.h"
#include "engine/stages/ControlStage.h"

#include <array>
#include <functional>

// The control section of one voice: binds the AR and ADSR envelopes, the trigger logic
// and the voice LFO of its ControlStage to their host parameters, and holds the voice's
// four macro followers. The voice drives it around every sub-block: gate requests,
// prepareSubBlock before the sub-block, renderSubBlock inside it.
class KV_ControlStage : public XModdedProcessor
{
public:
    KV_ControlStage (juce::AudioProcessorValueTreeState& tree, int voiceIndex, float sampleRate,
                     vaxo::TimeUnit& timeUnit, MacroManager& macroManager);
    ~KV_ControlStage() override;

    void setSampleRate (float fs) override;
    void setBuffers (WorkBufferBank& bank) override;
    void tempoChanged (float tempo) override;

    void gateOn() { core.gateOn(); }
    void gateOff() { core.gateOff(); }
    void requestLfoRestart() { core.requestLfoRestart(); }
    long prepareSubBlock (int heldKeys) { return core.prepareSubBlock (heldKeys); }
    void renderSubBlock (long n) { core.renderSubBlock (n); }
    const ControlStage& getCore() const { return core; }
    // Both envelopes to rest at level 0.
    void resetEnvelopes()
    {
        core.getAdsr().reset();
        core.getAr().reset();
    }

    // Called after a trigger source or the auto-repeat changes; installed by the voice.
    std::function<void()> settingsChanged;

    // The voice's aftertouch routing to the LFO rate: adds pressure x min(0.2 x 100^amount, 20) Hz.
    void setLfoAftertouch (float amount, float pressure);

    MacroParameter& getMacro (int index) { return macros[(size_t)index]; }

private:
    // An envelope's attack and release followers and its trigger source.
    struct Ar
    {
        explicit Ar (vaxo::TimeUnit& timeUnit);
        XModParameter attack;
        XModParameter release;
        StaticParameter triggerSource;
    };

    void bindParameters();
    void notifySettingsChanged();

    ControlStage core;
    vaxo::TimeUnit& timeUnit;
    Ar adsrGroup;
    Ar arGroup;
    XModParameter adsrDecay;
    XModParameter adsrSustain;
    StaticParameter adsrAutoRepeat;
    std::array<MacroParameter, 4> macros;
    XModParameter lfoFrequency;
    float aftertouchRateOffset = 0.0f;
    StaticParameter lfoRetrigger;
    StaticParameter lfoSync;
};
