#pragma once

#include "engine/parameters/KV_MacroProcessorParameter.h"
#include "engine/parameters/StateNodes.h"
#include "tests/gui/harness/DesktopWindow.h"
#include "tests/gui/harness/HeldKeys.h"
#include "tests/gui/harness/Mouse.h"
#include "tests/gui/harness/Pump.h"
#include "tools/snapshot/SnapshotStage.h"

#include <gtest/gtest.h>

// The full editor from the real processor in a desktop window: scratch data folders with the
// factory patches, the built archive (or none), real clicks and key presses.
class EditorRig
{
public:
    struct Start
    {
        int skin = 2;
        bool extended = false;
        bool archive = true;
        bool factoryPatches = true;
        juce::File archiveFile {}; // when given, this archive instead of the built one
    };

    EditorRig() : EditorRig(Start {}) {}
    explicit EditorRig(Start start)
        : stage({ ! start.archive                  ? juce::File("/nonexistent/data.cpt4")
                  : start.archiveFile != juce::File() ? start.archiveFile
                                                      : juce::File(MORVEX_BUILT_ARCHIVE),
                  start.factoryPatches ? juce::File(MORVEX_FACTORY_PATCH_DIR) : juce::File(),
                  start.skin, start.extended })
    {
    }

    ~EditorRig() { window.removeAllChildren(); }

    // The editor, built on first use and shown in the window.
    Morvex3AudioProcessorEditor& editor()
    {
        auto& e = stage.editor();
        if (e.getParentComponent() == nullptr)
        {
            window.addAndMakeVisible(e);
            e.setTopLeftPosition(0, 0);
        }
        return e;
    }
    Morvex_GUI& root() { return editor().getRootComponent(); }
    Morvex_Main_Section& main() { return root().getMainSection(); }
    KVJuce_UniversalPatchBrowser& browser() { return main().getPatchBrowser(); }
    Morvex_Parameter_Display& readOut() { return main().getParameterDisplay(); }
    juce::ValueTree& settings() { return stage.settings(); }
    Morvex3AudioProcessor& processor() { return stage.getProcessor(); }
    juce::String currentPatchName()
    {
        return processor().getPatchManager()->currentPatch.getChildWithName("metadata")["name"].toString();
    }

    // A click in the middle of a component.
    void click(juce::Component& c, juce::ModifierKeys button = juce::ModifierKeys::leftButtonModifier)
    {
        mouse.click(c, c.getLocalBounds().toFloat().getCentre(), button);
        Pump::forMilliseconds(5);
    }

    // The keyboard focus on the root, as a click on the section background gives it.
    void focusRoot()
    {
        mouse.click(root(), { 200.0f, root().getMainSection().getY() + 1150.0f });
        Pump::forMilliseconds(5);
    }

    // A key press through the window's peer, as the keyboard sends it.
    void press(int keyCode, juce::ModifierKeys modifiers = juce::ModifierKeys::commandModifier, juce::juce_wchar text = 0)
    {
        keys.change(modifiers);
        window.getPeer()->handleKeyPress(juce::KeyPress(keyCode, modifiers, text));
        keys.change({});
        Pump::forMilliseconds(5);
    }

    // Types text into the focused component and confirms it with Return.
    void type(const juce::String& text)
    {
        for (auto c : text)
            window.getPeer()->handleKeyPress(juce::KeyPress(static_cast<int>(c), {}, c));
        window.getPeer()->handleKeyPress(juce::KeyPress(juce::KeyPress::returnKey));
        Pump::forMilliseconds(5);
    }

    SnapshotStage stage;
    DesktopWindow window { { 0, 0, 1900, 1060 } };
    HeldKeys keys;
    Mouse mouse { keys };
};
