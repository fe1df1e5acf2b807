/*
 * Runs the macro controls and, through the macroGUIState tree, the timed display of coronas.
 * Touching or moving a macro and loading a patch all go through showCoronas(), which writes a
 * property of that tree. The panel listens to its own tree, so the write starts the timer that
 * later sets the property back to 0. MIDI learn works in the same way: the button changes the
 * processor's CC tree, and the change message updates the buttons. The destructor undoes the
 * listener registrations made in the constructor.
 */
#include "gui/panels/Morvex_Macros_Panel.h"

#include "engine/parameters/KV_MacroProcessorParameter.h"
#include "engine/parameters/ParameterIDs.h"
#include "engine/parameters/StateNodes.h"
#include "gui/panels/Morvex_XMod_Panel.h"
#include "gui/panels/PanelPlacement.h"
#include "gui/toolkit/KVJuce_UPB_AlertManager.h"
#include "gui/toolkit/LargeImages.h"
#include "processor/PluginProcessor.h"
#include "resources/ImageFetch.h"

namespace
{
namespace IDs = ParameterIDs;
namespace Nodes = Constants::StateNodes;
namespace Layout = PanelLayout::macros;

// The position in this table is the macro's index everywhere in the panel. It holds addresses
// rather than copies, so the strings need not be constructed yet when the table is initialised.
const juce::String* const macroIDs[] = { &IDs::Macro1, &IDs::Macro2, &IDs::Macro3, &IDs::Macro4 };

struct MacroRects
{
    PanelLayout::Rect knob, handle, name;
};

// The layout table holds four knobs, then four handles, then four names. Macro index 2 therefore
// uses entries 2, 6 and 10.
MacroRects rectsOf(size_t i)
{
    const auto& c = Layout::controls;
    return { c[i].bounds, c[4 + i].bounds, c[8 + i].bounds };
}

// Gives null when the state belongs to another kind of processor.
Morvex3AudioProcessor* processorOf(juce::AudioProcessorValueTreeState& state)
{
    return dynamic_cast<Morvex3AudioProcessor*>(&state.processor);
}

// Needs a state that belongs to a Morvex3AudioProcessor. The reference points into its MIDI CC
// manager, which has to outlive the panel.
juce::ValueTree& midiCCTreeOf(juce::AudioProcessorValueTreeState& state)
{
    return processorOf(state)->getMidiCCManager().mappingTree;
}

// Gives null for an unknown ID or a parameter of another class; the listener code checks for that
// before it asks for the mapping tree.
KV_MacroProcessorParameter* macroParameter(juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    return dynamic_cast<KV_MacroProcessorParameter*>(state.getParameter(id));
}
} // namespace

// The index runs from 0 to 3. parameterID is declared first in the class because the name
// display's initialiser already reads it.
Morvex_Macros_Panel::Macro::Macro(juce::AudioProcessorValueTreeState& state, juce::ValueTree& macroGUIState, int index)
    : parameterID(*macroIDs[index]),
      knob(Paths::fetchImage(LargeImages::effectsKnob), 127, false),
      handle(macroGUIState),
      nameDisplay(macroParameter(state, parameterID), macroGUIState)
{
}

// macroGUIState is declared before macros, since each macro's handle and name display are
// constructed with that tree.
Morvex_Macros_Panel::Morvex_Macros_Panel(juce::AudioProcessorValueTreeState& state, juce::AudioProcessorEditor& owner,
                                         Morvex_XMod_Panel& xmod, KVJuce_UPB_AlertManager& alerts)
    : Morvex_Panel_With_Modded_Params(state, owner, xmod),
      macroGUIState("MacroGUIState"),
      macros { Macro(state, macroGUIState, 0), Macro(state, macroGUIState, 1), Macro(state, macroGUIState, 2),
               Macro(state, macroGUIState, 3) },
      learnSwitch(Paths::fetchImage("Undo-btn-on.png"), Paths::fetchImage("Undo-btn-off.png")),
      clearButton(Paths::fetchImage("Undo-btn-off.png"), Paths::fetchImage("Undo-btn-on.png")),
      midiCCTree(midiCCTreeOf(state)),
      alertManager(alerts)
{
    for (auto& macro : macros)
    {
        initialiseKnob(macro.knob, macro.parameterID);
        macro.handle.setParameterID(macro.parameterID);
    }
    for (auto& macro : macros)
    {
        addAndMakeVisible(macro.handle);
        addAndMakeVisible(macro.nameDisplay);
        // A press on a child component doesn't reach the panel's own mouseDown(), so the panel
        // also listens to the three parts of each macro.
        for (juce::Component* part : { static_cast<juce::Component*>(&macro.knob.knob),
                                       static_cast<juce::Component*>(&macro.nameDisplay),
                                       static_cast<juce::Component*>(&macro.handle) })
            part->addMouseListener(this, false);
    }

    Morvex_GUI_Base::initialiseSlider(panSpread, IDs::PanSpread);
    panSpread.slider.setLookAndFeel(&panSpreadLookAndFeel);
    panSpread.slider.setSliderStyle(juce::Slider::RotaryVerticalDrag);

    initialiseModulatableKnob(outputLevel, IDs::OutputAmp);
    outputLevel.slider.setLookAndFeel(&largeKnobLookAndFeel);
    outputLevel.setIsDecibelSlider(true);

    initialiseSwitch(panMode, IDs::PanMode, false);
    panMode.button.setLookAndFeel(&rockerLookAndFeel);

    macroGUIState.addListener(this);
    // Gives the property its resting value. The message reaches this panel too, but 0 starts no
    // timer.
    macroGUIState.setProperty(Nodes::MacroCoronas, 0, nullptr);
    initialiseValueTreeListeners();
    // Corona values count from 1 because 0 means none, so the macro at index 0 shows 1.
    for (size_t i = 0; i < macros.size(); ++i)
        macros[i].valueListener.attachToValueTreeParameter(
            valueTreeState.getParameter(macros[i].parameterID),
            [this, i](float) { showCoronas(static_cast<int>(i) + 1); }, false);

    initialiseMidiCCCallbacks();
    // Sends every stored property again, so that the listener added just before picks up a learn
    // mode that was already on when the panel opened.
    for (int i = 0; i < midiCCTree.getNumProperties(); ++i)
        midiCCTree.sendPropertyChangeMessage(midiCCTree.getPropertyName(i));

    if (auto* manager = patchManager())
        manager->addListener(this);
}

Morvex_Macros_Panel::~Morvex_Macros_Panel()
{
    for (auto& macro : macros)
        if (auto* parameter = macroParameter(valueTreeState, macro.parameterID))
            parameter->getMappingTree().removeListener(this);
    midiCCTree.removeListener(this);
    macroGUIState.removeListener(this);
    setLookAndFeel(nullptr);
    // panSpreadLookAndFeel is declared after panSpread and so is destroyed first; the slider must
    // let go of it before that.
    panSpread.slider.setLookAndFeel(nullptr);
    if (auto* manager = patchManager())
        manager->removeListener(this);
}

KVJuce_UniversalPatchManager* Morvex_Macros_Panel::patchManager() const
{
    auto* processor = processorOf(valueTreeState);
    return processor != nullptr ? processor->getPatchManager() : nullptr;
}

// The parameter's own tree object: a patch load replaces its content, the listener stays.
void Morvex_Macros_Panel::initialiseValueTreeListeners()
{
    for (auto& macro : macros)
        if (auto* parameter = macroParameter(valueTreeState, macro.parameterID))
            parameter->getMappingTree().addListener(this);
}

// The learn switch is visible from the start, while the clear button and its label are added
// hidden and appear only during learning.
void Morvex_Macros_Panel::initialiseMidiCCCallbacks()
{
    midiCCTree.addListener(this);
    addAndMakeVisible(learnSwitch);
    learnSwitch.setLookAndFeel(&rectangleToggleLookAndFeel);
    learnSwitch.onClick = [this] { toggleLearning(); };
    addChildComponent(clearButton);
    clearButton.onClick = [this] { askToClearMappings(); };
    clearLabel.setImage(Paths::fetchImage("CLEAR-white.png"), juce::RectanglePlacement::centred);
    addChildComponent(clearLabel);
}

// Storing the value that is already there sends no change message, so touching the same macro
// again while its coronas show doesn't restart the timer.
void Morvex_Macros_Panel::showCoronas(int value)
{
    macroGUIState.setProperty(Nodes::MacroCoronas, value, nullptr);
}

// The event may come from a child, so its position is converted to panel coordinates, the space in
// which resized() stores the areas.
void Morvex_Macros_Panel::mouseDown(const juce::MouseEvent& e)
{
    const auto point = e.getEventRelativeTo(this).getPosition();
    for (size_t i = 0; i < macros.size(); ++i)
        if (macros[i].area.contains(point))
        {
            showCoronas(static_cast<int>(i) + 1);
            return;
        }
}

// The timer keeps running after this, but further ticks store the same 0 and send nothing.
void Morvex_Macros_Panel::timerCallback()
{
    macroGUIState.setPropertyExcludingListener(this, Nodes::MacroCoronas, 0, nullptr);
}

// Serves three sources and tells them apart by property name: the panel's own tree, the macros'
// mapping trees and the MIDI CC tree.
void Morvex_Macros_Panel::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property)
{
    if (property == Nodes::MacroCoronas)
    {
        if (static_cast<int>(tree[property]) != 0)
            startTimer(coronaPeriod);
    }
    else if (property == Nodes::MacroAmount)
    {
        // Only extends the time. With the default period, coronas lit at 0 s and an amount changed
        // at 8 s go dark at 18 s.
        startTimer(coronaPeriod);
    }
    else if (property == Nodes::MidiLearn)
    {
        showLearning(static_cast<bool>(tree[property]));
    }
}

void Morvex_Macros_Panel::showLearning(bool learning)
{
    learnSwitch.setToggleState(learning, juce::dontSendNotification);
    clearButton.setVisible(learning);
    clearLabel.setVisible(learning);
}

void Morvex_Macros_Panel::patchChanged(KVJuce_UniversalPatchManager*)
{
    showCoronas(5);
}

// Flips the stored property, not the button. The buttons follow from the change message, so
// undoing the step also brings them back in line. The new transaction keeps it separate from
// earlier edits.
void Morvex_Macros_Panel::toggleLearning()
{
    auto* undo = valueTreeState.undoManager;
    if (undo != nullptr)
        undo->beginNewTransaction();
    midiCCTree.setProperty(Nodes::MidiLearn, ! static_cast<bool>(midiCCTree[Nodes::MidiLearn]), undo);
}

void Morvex_Macros_Panel::askToClearMappings()
{
    // The answer may arrive after the panel has been deleted; the safe pointer is then null and
    // nothing happens. Any result other than 0 leaves the mappings alone.
    juce::Component::SafePointer<Morvex_Macros_Panel> self(this);
    alertManager.createAndShowAlert(
        [self](int result) {
            if (self != nullptr && result == 0)
                self->clearMappings();
        },
        "Clear MIDI CC Mappings",
        "Pressing Yes will reset every current CC assignment for every parameter. Are you sure you want to do this? "
        "If you want to remove specific CC assignments, we suggest you press Cancel and then double click on the "
        "control to reset individual assignments.",
        &alertLookAndFeel, "Yes", "Cancel", {}, false, false);
}

// One undo step brings every mapping back.
void Morvex_Macros_Panel::clearMappings()
{
    auto* undo = valueTreeState.undoManager;
    if (undo != nullptr)
        undo->beginNewTransaction();
    // Removes from the end: with three mappings, indices 2, 1, 0. Undo runs backwards and
    // reinserts 0, 1, 2, which restores the order. The learn mode is a property, not a child, and
    // stays as it is.
    while (midiCCTree.getNumChildren() > 0)
        midiCCTree.removeChild(midiCCTree.getNumChildren() - 1, undo);
}

void Morvex_Macros_Panel::resized()
{
    for (size_t i = 0; i < macros.size(); ++i)
    {
        auto& macro = macros[i];
        const auto rects = rectsOf(i);
        placeOnCanvas(*this, editor, macro.knob.knob, rects.knob);
        placeOnCanvas(*this, editor, macro.handle, rects.handle);
        placeOnCanvas(*this, editor, macro.nameDisplay, rects.name);
        const auto& a = Layout::areas[i];
        // The layout gives the area in editor coordinates; mouseDown() compares in panel
        // coordinates.
        macro.area = getLocalArea(&editor, juce::Rectangle<int>(a.x, a.y, a.width, a.height));
    }
    placeOnCanvas(*this, editor, panSpread.slider, Layout::spread);
    placeOnCanvas(*this, editor, panMode.button, Layout::panMode);
    placeOnCanvas(*this, editor, outputLevel.slider, Layout::output);
    placeOnCanvas(*this, editor, learnSwitch, Layout::learn);
    placeOnCanvas(*this, editor, clearButton, Layout::clear);
    placeOnCanvas(*this, editor, clearLabel, Layout::clearLabel);
}

void Morvex_Macros_Panel::skinChanged(StyleSheet2::Skin skin)
{
    for (auto& macro : macros)
    {
        macro.handle.colour = styleSheet.getMacroDraggableColour();
        macro.handle.repaint();
    }
    clearLabel.setImage(Paths::fetchImage(skin == StyleSheet2::MKII ? "CLEAR-gold.png" : "CLEAR-white.png"),
                        juce::RectanglePlacement::centred);
    panSpreadLookAndFeel.skin = skin;
}

void Morvex_Macros_Panel::transformChanged(juce::AffineTransform transform)
{
    // A pure scale of 1.5 gives a menu item height of 75. A vertical shift in the transform would
    // be added too.
    const auto height = juce::Point<float>(50.0f, 50.0f).transformedBy(transform).y;
    for (auto& macro : macros)
        macro.nameDisplay.menuItemHeight = height;
}
