#pragma once

#include "gui/panels/ProcessorDataFollower.h"
#include "gui/toolkit/KVJuce_ImageButton.h"
#include "gui/toolkit/KV_DisplayWrapper.h"
#include "gui/toolkit/KV_GroupSwitchWrapper.h"
#include "gui/toolkit/Morvex_Panel_With_Modded_Params.h"

#include <array>

class Morvex_XMod_Panel;

// The global strip: keyboard mode as four radio switches, the tempo display with its host-tempo
// switch, the polyphony and A440 displays, Hold, the Vintage knob, and undo and redo of the
// parameter edits.
class Morvex_Global_Effect_Panel : public Morvex_Panel_With_Modded_Params
{
public:
    // The tempo display tied to "GlobalTempo" of "processor_data": shows the stored tempo
    // (changes from other threads on the message thread) and writes the user's as a double.
    class TempoDisplayWrapper
    {
    public:
        explicit TempoDisplayWrapper(juce::ValueTree& processorData);

        KVJuce_TempoDisplay display;

    private:
        void write();

        juce::ValueTree& processorData;
        ProcessorDataFollower follower;
    };

    Morvex_Global_Effect_Panel(juce::AudioProcessorValueTreeState& state, juce::AudioProcessorEditor& editor,
                               Morvex_XMod_Panel& xmodPanel, juce::ValueTree& processorData);
    ~Morvex_Global_Effect_Panel() override;

    void resized() override;

    juce::ValueTree& processorData;
    KV_DisplayWrapper polyphony;
    TempoDisplayWrapper tempo;
    KV_SwitchWrapper hostTempo;
    Kelvane::AsyncAudioParameterListener hostTempoListener;
    KV_SwitchWrapper hold;
    KVJuce_ImageButton undoButton;
    KVJuce_ImageButton redoButton;
    KV_ModdedComponentWrapper vintage;
    Kelvane::AsyncAudioParameterListener keyboardModeListener;
    // Indices 0 Mono, 1 Legato, 2 Duo, 3 Poly.
    std::array<KV_GroupSwitchWrapper, 4> keyboardModes;
    KV_DisplayWrapper a440;

private:
    void initialiseKeyboardModeSwitches();
    void selectKeyboardMode(int mode);
    void showKeyboardMode(float mode);
};
