#pragma once

#include "engine/dsp/AdsrRC.h"
#include "engine/parameters/WorkBufferBank.h"

#include <atomic>
#include <cstdint>

// The DSP state of a voice's control section: the AR and ADSR envelopes, the voice LFO
// with its sine and square outputs, and the logic that gates each envelope from the
// keyboard or from the LFO's half cycles. Sub-blocks are cut at the LFO's half cycles,
// so the LFO outputs are held per sub-block and LFO-gated events fall on sub-block starts.
class ControlStage
{
public:
    static constexpr int adsrSlot = 11;
    static constexpr int arSlot = 12;

    ControlStage();
    virtual ~ControlStage() = default;

    void setSampleRate (float fs);
    void setBuffers (WorkBufferBank& bank);

    dsp::AdsrRC& getAdsr() { return adsr; }
    dsp::AdsrRC& getAr() { return ar; }

    // Settings; the switches may be written on another thread than the one rendering.
    void setLfoRate (float hertz);
    void setLfoSync (bool shouldSync);
    void setLfoRetrigger (bool shouldRetrigger) { lfoRetrigger.store (shouldRetrigger); }
    void setAdsrTriggerSource (bool fromLfo);
    void setAdsrAutoRepeat (bool shouldRepeat);
    void setArTriggerSource (bool fromLfo);
    void setTempo (float beatsPerMinute);

    // Gate requests of the owning voice, handled at the next sub-block preparation.
    void gateOn();
    void gateOff();
    void requestLfoRestart() { lfoRestartRequested = true; }

    // Before each sub-block: returns the longest sub-block that may follow.
    long prepareSubBlock (int heldKeys);
    // Inside the sub-block: renders both envelopes into their slots and advances the LFO.
    void renderSubBlock (long n);

    float getLfoSine() const { return lfoSine; }
    float getLfoSquare() const { return lfoSquare; }
    bool isCycleStart() const { return cycleStart; }
    bool isArActive() const { return arActive; }
    bool isAdsrActive() const { return adsrActive; }
    const float* getAdsrOutput() const { return adsrOutput; }
    const float* getArOutput() const { return arOutput; }
    double getLfoPhase() const { return lfoPhase; }

private:
    void updateLfoIncrement();
    void handleTrigger();
    void handleRelease();
    void gateLfoGatedEnvelopes (bool atCycleStart);

    float sampleRate = 0.0f;
    dsp::AdsrRC adsr;
    dsp::AdsrRC ar;
    float* adsrOutput = nullptr;
    float* arOutput = nullptr;
    float tempo = 120.0f;
    float lfoRate = 1.0f;
    std::atomic<bool> lfoSync{ false };
    std::atomic<bool> lfoRetrigger{ true };
    std::atomic<bool> adsrTriggerSource{ false };
    std::atomic<bool> adsrAutoRepeat{ false };
    std::atomic<bool> arTriggerSource{ false };
    double lfoPhase = 0.0;
    float lfoIncrement = 0.0f;
    float samplesPerRadian = 0.0f;
    float lfoSine = 0.0f;
    float lfoSquare = 0.0f;
    int64_t samplesToHalfCycle = 0;
    bool cycleStart = false;
    bool lfoInFirstHalf = true; // the half cycle whose start was last handled
    bool adsrLfoGated = false;
    bool arLfoGated = false;
    std::atomic<bool> adsrSettingsChanged{ true };
    std::atomic<bool> arSettingsChanged{ false };
    std::atomic<bool> lfoRateChanged{ false };
    bool triggerPending = false;
    bool releasePending = false;
    bool releaseFirst = false;
    bool lfoRestartRequested = false;
    bool arActive = true;
    bool adsrActive = true;
};
