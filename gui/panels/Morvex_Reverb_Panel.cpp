/*
 * Sets up the reverb's knobs and keeps the preset display in step with the stored preset number,
 * leaving the on/off, lock and overlay handling to Morvex_Effect_Panel. A choice in the display
 * goes through presetChosen into stateTree; a reported change of that property comes back through
 * processorDataChanged into the display. The two directions must keep opposite offsets, since the
 * display counts from 1 and the tree from 0.
 */
#include "gui/panels/Morvex_Reverb_Panel.h"

#include "engine/parameters/ParameterIDs.h"
#include "engine/parameters/StateNodes.h"
#include "gui/panels/PanelPlacement.h"

namespace
{
namespace IDs = ParameterIDs;
namespace Nodes = Constants::StateNodes;
namespace Place = PanelLayout::reverb;
} // namespace

Morvex_Reverb_Panel::Morvex_Reverb_Panel(juce::AudioProcessorValueTreeState& state, juce::AudioProcessorEditor& owner,
                                         Morvex_XMod_Panel& xmod, juce::ValueTree& processorData)
    : Morvex_Effect_Panel(state, owner, xmod, processorData, Nodes::ReverbLock, IDs::getReverbParamIDs(),
                          { IDs::ReverbState, Place::onOff, Place::lock, Place::overlay },
                          { Nodes::CurrentReverbPreset })
{
    presetDisplay.setName(Nodes::CurrentReverbPreset.toString());

    initialisePlainKnob(size, IDs::ReverbSize);
    initialisePlainKnob(predelay, IDs::ReverbPredelay);
    initialiseModulatableKnob(damping, IDs::ReverbDamping);
    initialiseModulatableKnob(decay, IDs::ReverbDecay);
    initialiseModulatableKnob(modDepth, IDs::ReverbModDepth);
    initialiseModulatableKnob(modFrequency, IDs::ReverbModFreq);
    initialiseModulatableKnob(mix, IDs::ReverbMix);

    addAndMakeVisible(presetDisplay);
    presetDisplay.onPresetChange = [this] { presetChosen(); };
    // Comes after the knobs and the display, because JUCE puts later children in front of earlier
    // ones.
    addEffectSwitchesAndOverlay();
}

void Morvex_Reverb_Panel::initialisePlainKnob(KV_ModdedComponentWrapper& knob, const juce::String& id)
{
    Morvex_GUI_Base::initialiseSlider(knob, id);
    knob.slider.setSliderStyle(juce::Slider::RotaryVerticalDrag);
    knob.slider.setLookAndFeel(&smallKnobLookAndFeel);
}

void Morvex_Reverb_Panel::presetChosen()
{
    auto* undo = valueTreeState.undoManager;
    if (undo != nullptr)
        undo->beginNewTransaction();
    // Display 3 is stored as 2.0, in an undo transaction of its own when there is an undo manager.
    stateTree.setProperty(Nodes::CurrentReverbPreset, presetDisplay.getValue() - 1.0, undo);
}

void Morvex_Reverb_Panel::processorDataChanged(const juce::Identifier& property, double value)
{
    // A stored 2.0 shows as 3. No notification is sent, so the display does not write the value
    // back as a new user edit.
    if (property == Nodes::CurrentReverbPreset)
        presetDisplay.setValue(static_cast<int>(value) + 1, juce::dontSendNotification);
    else
        Morvex_Effect_Panel::processorDataChanged(property, value);
}

void Morvex_Reverb_Panel::resized()
{
    placeOnCanvas(*this, editor, predelay.slider, Place::predelay);
    placeOnCanvas(*this, editor, size.slider, Place::size);
    placeOnCanvas(*this, editor, decay.slider, Place::decay);
    placeOnCanvas(*this, editor, modFrequency.slider, Place::modRate);
    placeOnCanvas(*this, editor, modDepth.slider, Place::modDepth);
    placeOnCanvas(*this, editor, damping.slider, Place::damping);
    placeOnCanvas(*this, editor, mix.slider, Place::mix);
    placeOnCanvas(*this, editor, presetDisplay, Place::preset);
    // The base class places the switches and overlay whose rectangles it was given in the
    // constructor.
    Morvex_Effect_Panel::resized();
}

void Morvex_Reverb_Panel::transformChanged(juce::AffineTransform transform)
{
    presetDisplay.menuItemHeight = juce::Point<float>(50.0f, 50.0f).transformedBy(transform).y;
}
