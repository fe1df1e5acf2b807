/*
 * Builds the strip's controls, ties them to parameters or to the processor's data tree, and places
 * them on the canvas. The tempo is held as a property of that tree: the follower passes stored
 * values to the display, and the display's changes go back through write(). The four keyboard mode
 * buttons share one parameter. A click only sets that parameter, and the lit button changes when
 * the parameter's listener answers, so host automation and clicks take the same path to the
 * screen.
 */
#include "gui/panels/Morvex_Global_Effect_Panel.h"

#include "engine/parameters/ParameterIDs.h"
#include "engine/parameters/StateNodes.h"
#include "gui/panels/Morvex_XMod_Panel.h"
#include "gui/panels/PanelPlacement.h"
#include "resources/ImageFetch.h"

namespace
{
namespace IDs = ParameterIDs;
namespace Nodes = Constants::StateNodes;
namespace Layout = PanelLayout::globalStrip;
} // namespace

// The follower's callback uses the display, which is declared before the follower in the class and
// therefore already exists when the follower is built. Keep that member order.
Morvex_Global_Effect_Panel::TempoDisplayWrapper::TempoDisplayWrapper(juce::ValueTree& data)
    : processorData(data),
      follower(data, { Nodes::GlobalTempo },
               [this](const juce::Identifier&, double bpm) { display.setValue(bpm, juce::sendNotificationAsync); })
{
    display.setRange(30.0, 500.0, 0.0);
    display.setName(Nodes::GlobalTempo.toString());
    display.onValueChange = [this] { write(); };
    // Comes last, so that the range and the write-back are in place before the follower hands over
    // a stored tempo.
    follower.tellAll();
}

// Sends a change message only when the stored value changes; an integer tempo becomes a double.
void Morvex_Global_Effect_Panel::TempoDisplayWrapper::write()
{
    // The null undo manager keeps tempo changes out of the undo history.
    processorData.setProperty(Nodes::GlobalTempo, display.getValue(), nullptr);
}

Morvex_Global_Effect_Panel::Morvex_Global_Effect_Panel(juce::AudioProcessorValueTreeState& state,
                                                       juce::AudioProcessorEditor& owner, Morvex_XMod_Panel& xmod,
                                                       juce::ValueTree& data)
    : Morvex_Panel_With_Modded_Params(state, owner, xmod),
      processorData(data),
      tempo(data),
      undoButton(Paths::fetchImage("Undo-btn-on.png"), Paths::fetchImage("Undo-btn-off.png")),
      redoButton(Paths::fetchImage("Undo-btn-on.png"), Paths::fetchImage("Undo-btn-off.png"))
{
    initialiseSwitch(hold, IDs::Hold, false);
    hold.button.setLookAndFeel(&onOffRockerLookAndFeel);

    for (auto* button : { &undoButton, &redoButton })
    {
        // These two buttons trigger an action and hold no state, so a click must not leave them
        // toggled on.
        button->setClickingTogglesState(false);
        addAndMakeVisible(*button);
    }
    undoButton.onClick = [this] { valueTreeState.undoManager->undo(); };
    redoButton.onClick = [this] { valueTreeState.undoManager->redo(); };

    initialiseKeyboardModeSwitches();

    addAndMakeVisible(tempo.display);

    initialiseDisplay(&polyphony.display, polyphony.attachment, IDs::Polyphony);

    // The qualified name calls the base class's version directly, past any version declared nearer
    // to this class.
    Morvex_GUI_Base::initialiseSlider(vintage, IDs::Vintage);
    vintage.slider.setSliderStyle(juce::Slider::RotaryVerticalDrag);
    vintage.slider.setLookAndFeel(&largeKnobLookAndFeel);

    initialiseSwitch(hostTempo, IDs::DontTrackHostTempo, true);
    hostTempo.button.setLookAndFeel(&invertedOnOffRockerLookAndFeel);
    // The callback ignores the value: a change of the switch is just the signal for the tempo
    // display to redraw itself.
    hostTempoListener.attachToValueTreeParameter(parameterFor(IDs::DontTrackHostTempo),
                                                 [this](float) { tempo.display.repaint(); }, true);

    initialiseDisplay(&a440.display, a440.attachment, IDs::GlobalA440);
}

// Both listeners hold callbacks that capture this panel, so they are given a null parameter and an
// empty callback before the members are destroyed.
Morvex_Global_Effect_Panel::~Morvex_Global_Effect_Panel()
{
    hostTempo.button.setLookAndFeel(nullptr);
    hostTempoListener.attachToValueTreeParameter(nullptr, {}, false);
    keyboardModeListener.attachToValueTreeParameter(nullptr, {}, false);
}

// Wires the four buttons by hand because they share one parameter. Each button's array index is
// also the parameter value it stands for, so a click on button 2 selects Duo.
void Morvex_Global_Effect_Panel::initialiseKeyboardModeSwitches()
{
    for (size_t i = 0; i < keyboardModes.size(); ++i)
    {
        auto& mode = keyboardModes[i];
        addAndMakeVisible(mode.button);
        mode.button.setName(IDs::KeyboardMode);
        if (midiCCManager != nullptr)
            mode.button.setMidiCCManager(*midiCCManager);
        mode.button.setLookAndFeel(&onOffRockerLookAndFeel);
        mode.setIndex(static_cast<int>(i));
        mode.setClickCallback([this](int index) { selectKeyboardMode(index); });
    }
    keyboardModeListener.attachToValueTreeParameter(parameterFor(IDs::KeyboardMode),
                                                    [this](float mode) { showKeyboardMode(mode); }, true);
}

// Writes the parameter and leaves the buttons alone; they follow through keyboardModeListener. The
// gesture calls let the host record the click as one complete edit. The host expects a value from
// 0 to 1, hence the conversion: in a range of 0 to 3, mode 3 would be sent as 1.0.
void Morvex_Global_Effect_Panel::selectKeyboardMode(int mode)
{
    auto* parameter = parameterFor(IDs::KeyboardMode);
    if (parameter == nullptr)
        return;
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost(parameter->convertTo0to1(static_cast<float>(mode)));
    parameter->endChangeGesture();
}

void Morvex_Global_Effect_Panel::showKeyboardMode(float mode)
{
    for (auto& each : keyboardModes)
        each.button.setToggleState(false, juce::dontSendNotification);
    const auto lit = static_cast<size_t>(mode);
    if (lit < keyboardModes.size())
        keyboardModes[lit].button.setToggleState(true, juce::dontSendNotification);
}

void Morvex_Global_Effect_Panel::resized()
{
    // Left to right: Poly, Mono, Duo, Legato.
    const PanelLayout::Rect modeRects[] = { Layout::mono, Layout::legato, Layout::duo, Layout::poly };
    // The rectangles are listed in index order, not in screen order: index 3, Poly, gets the
    // leftmost place. Reordering one array without the other would put buttons in the wrong spots.
    for (size_t i = 0; i < keyboardModes.size(); ++i)
        placeOnCanvas(*this, editor, keyboardModes[i].button, modeRects[i]);
    placeOnCanvas(*this, editor, tempo.display, Layout::tempo);
    placeOnCanvas(*this, editor, a440.display, Layout::a440);
    placeOnCanvas(*this, editor, polyphony.display, Layout::voices);
    placeOnCanvas(*this, editor, hostTempo.button, Layout::hostTempo);
    placeOnCanvas(*this, editor, hold.button, Layout::hold);
    placeOnCanvas(*this, editor, vintage.slider, Layout::vintage);
    placeOnCanvas(*this, editor, undoButton, Layout::undo);
    placeOnCanvas(*this, editor, redoButton, Layout::redo);
}
