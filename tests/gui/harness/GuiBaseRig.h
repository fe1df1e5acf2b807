#pragma once

#include "gui/panels/Morvex_XMod_Panel.h"
#include "gui/toolkit/KVJuce_UPB_AlertManager.h"
#include "gui/toolkit/Morvex_Effect_Panel_Base.h"
#include "gui/toolkit/Morvex_Panel_With_Modded_Params.h"
#include "tests/gui/harness/DesktopWindow.h"
#include "tests/gui/harness/HeldKeys.h"
#include "tests/gui/harness/Mouse.h"
#include "tests/gui/harness/ProcessorFixture.h"

// An editor that only exists for the GUI bases to refer to.
struct BareEditor : juce::AudioProcessorEditor
{
    explicit BareEditor(juce::AudioProcessor& p) : juce::AudioProcessorEditor(p) {}
    void paint(juce::Graphics&) override {}
};

// A modulated panel of two wrappers, bound by the test through the panel's initialisers.
struct ModdedPanel : Morvex_Panel_With_Modded_Params
{
    using Morvex_Panel_With_Modded_Params::Morvex_Panel_With_Modded_Params;

    KV_ModdedComponentWrapper knob;
    KV_ModdedComponentWrapper slider;
    KV_FilmStripComponentWrapper filmStrip { juce::Image(), 127, false };
};

// The delay panel's lock and on/off switch over the processor's "processor_data".
struct LockingPanel : Morvex_Panel_With_Modded_Params, Morvex_Effect_Panel_Base
{
    LockingPanel(juce::AudioProcessorValueTreeState& state, juce::AudioProcessorEditor& editor,
                 Morvex_XMod_Panel& xmod, juce::ValueTree& processorData)
        : Morvex_Panel_With_Modded_Params(state, editor, xmod),
          Morvex_Effect_Panel_Base(this, processorData, Constants::StateNodes::DelayLock,
                                   ParameterIDs::getDelayParamIDs())
    {
        initialiseSwitch(onOffSwitch, ParameterIDs::DelayState, false);
        addAndMakeVisible(lockSwitch.button);
        addChildComponent(lockOverlay);
        lockSwitch.button.setBounds(0, 0, 39, 39);
        onOffSwitch.button.setBounds(50, 0, 31, 31);
        lockOverlay.setBounds(0, 40, 200, 200);
    }
};

// The real processor with a bare editor, its alert manager and the XMod panel, and a window
// with a mouse for the panel under test.
class GuiBaseRig
{
public:
    ProcessorFixture fixture;
    BareEditor editor { fixture.processor };
    KVJuce_UPB_AlertManager alerts { &editor };
    Morvex_XMod_Panel xmodPanel { fixture.tree(), editor, fixture.processor, fixture.processor.getXModClipboard(),
                                  alerts };
    DesktopWindow window;
    HeldKeys keys;
    Mouse mouse { keys };
};
