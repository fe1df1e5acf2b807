#pragma once

#include "engine/parameters/StateNodes.h"
#include "tests/gui/harness/DesktopWindow.h"
#include "tests/gui/harness/HeldKeys.h"
#include "tests/gui/harness/Mouse.h"
#include "tests/gui/harness/Pump.h"
#include "tools/snapshot/SnapshotStage.h"

#include <gtest/gtest.h>

// The real editor on the real processor, extended, in a window as large as the design canvas
// so that at scale 1 every canvas point is an editor point; presses, drags and releases go
// through the window at canvas points.
class SynthPanelRig
{
public:
    explicit SynthPanelRig(juce::File archive = juce::File(MORVEX_BUILT_ARCHIVE), int skin = 2)
        : stage({ archive, juce::File(MORVEX_FACTORY_PATCH_DIR), skin, true })
    {
        auto& e = stage.editor();
        window.addAndMakeVisible(e);
        e.setTopLeftPosition(0, 0);
        setScale(1.0f);
        processor().getUndoManager().clearUndoHistory();
    }

    ~SynthPanelRig() { window.removeAllChildren(); }

    Morvex3AudioProcessorEditor& editor() { return stage.editor(); }
    Morvex_Main_Section& main() { return editor().getRootComponent().getMainSection(); }
    Morvex3AudioProcessor& processor() { return stage.getProcessor(); }
    juce::AudioProcessorValueTreeState& tree() { return processor().getValueTreeState(); }
    juce::UndoManager& undo() { return processor().getUndoManager(); }
    juce::String focused() { return editor().getRootComponent().getFXSection().getXModPanel().getFocusedParamID(); }

    juce::RangedAudioParameter& parameter(const juce::String& id)
    {
        auto* p = tree().getParameter(id);
        EXPECT_NE(p, nullptr) << id;
        return *p;
    }
    float plain(const juce::String& id) { return parameter(id).convertFrom0to1(parameter(id).getValue()); }
    float normalised(const juce::String& id) { return parameter(id).getValue(); }
    void setPlain(const juce::String& id, float v) { parameter(id).setValueNotifyingHost(parameter(id).convertTo0to1(v)); }
    void setNormalised(const juce::String& id, float v) { parameter(id).setValueNotifyingHost(v); }

    // The editor's width for a canvas scale, extended view.
    void setScale(float scale)
    {
        editor().setSize(juce::roundToInt(2607.0f * scale), juce::roundToInt(2052.0f * scale));
        Pump::forMilliseconds(5);
    }
    float scale() { return static_cast<float>(editor().getWidth()) / 2607.0f; }

    // A canvas point in editor coordinates at the present scale.
    juce::Point<float> editorPoint(juce::Point<float> canvas) { return canvas * scale(); }
    // Where a component lies in editor coordinates.
    juce::Rectangle<float> inEditor(juce::Component& c)
    {
        return editor().getLocalArea(&c, c.getLocalBounds().toFloat());
    }

    // The canvas point at the middle of a vertical slider's thumb, where a drag takes it.
    juce::Point<float> thumbOf(KVJuce_Slider& slider)
    {
        slider.createComponentSnapshot(slider.getLocalBounds()); // paints, which places the thumb
        return editor().getLocalPoint(&slider, slider.thumbBounds.getCentre()) / scale();
    }

    void press(juce::Point<float> canvas) { mouse.press(editor(), editorPoint(canvas)); }
    void dragTo(juce::Point<float> canvas) { mouse.dragTo(editor(), editorPoint(canvas)); }
    void release(juce::Point<float> canvas) { mouse.release(editor(), editorPoint(canvas)); }
    void click(juce::Point<float> canvas)
    {
        mouse.click(editor(), editorPoint(canvas));
        Pump::forMilliseconds(5);
    }
    // A press at `from`, a drag in steps and the release at `to`, in canvas points.
    void drag(juce::Point<float> from, juce::Point<float> to)
    {
        mouse.drag(editor(), editorPoint(from), editorPoint(to));
        Pump::forMilliseconds(5);
    }

    SnapshotStage stage;
    DesktopWindow window { { 0, 0, 2607, 2052 } };
    HeldKeys keys;
    Mouse mouse { keys };
};
