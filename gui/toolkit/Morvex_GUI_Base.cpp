/*
 * Ties the controls of a section or panel to the parameters their IDs name, and spreads a skin
 * change over the looks those controls share. The initialise methods look the parameter up, show
 * and name the control, and only then, if the parameter exists, build the attachment that links
 * the two. Sliders and knobs refer to looks held here without owning them.
 */
#include "gui/toolkit/Morvex_GUI_Base.h"

#include "processor/PluginProcessor.h"

namespace
{
MidiCCManager* midiCCManagerOf(juce::AudioProcessorValueTreeState& state)
{
    // The cast gives null when the state belongs to another kind of processor; bindMidiLearn then
    // leaves the control without a manager.
    auto* processor = dynamic_cast<Morvex3AudioProcessor*>(&state.processor);
    return processor != nullptr ? &processor->getMidiCCManager() : nullptr;
}

void bindMidiLearn(KV_MidiMappable_GUI_Base& control, MidiCCManager* manager)
{
    if (manager != nullptr)
        control.setMidiCCManager(*manager);
}
} // namespace

Morvex_GUI_Base::Morvex_GUI_Base(juce::AudioProcessorValueTreeState& state, juce::AudioProcessorEditor& owner)
    : valueTreeState(state), midiCCManager(midiCCManagerOf(state)), editor(owner)
{
    const auto& images = *smallKnobLookAndFeel.baseImages;
    // The inherited constructor has already given the large knob look the small knob's strip, so
    // its own strip has to replace that here, with the default of 127 frames.
    largeKnobLookAndFeel.setKnobImage(images.vintageKnob);
    squareToggleLookAndFeel.onImage = images.squareToggleOn;
    squareToggleLookAndFeel.offImage = images.squareToggleOff;
    rectangleToggleLookAndFeel.onImage = images.rectangleToggleOn;
    rectangleToggleLookAndFeel.offImage = images.rectangleToggleOff;
    invertedRockerLookAndFeel.invert();
    invertedOnOffRockerLookAndFeel.invert();
}

// Derived panels hold the controls; they are gone by now, so no control points at these looks.
Morvex_GUI_Base::~Morvex_GUI_Base() = default;

juce::RangedAudioParameter* Morvex_GUI_Base::parameterFor(const juce::String& id) const
{
    auto* parameter = valueTreeState.getParameter(id);
    jassert(parameter != nullptr); // every ID a panel passes names a parameter
    return parameter;
}

// An ID that names no parameter leaves the control shown but unbound: no attachment, no listeners.
void Morvex_GUI_Base::initialiseSlider(KV_ModdedComponentWrapper& wrapper, const juce::String& id)
{
    auto* parameter = parameterFor(id);
    auto& slider = wrapper.slider;
    addAndMakeVisible(slider);
    wrapper.id = id;
    slider.setName(id);
    slider.setLookAndFeel(&sliderLookAndFeel);
    slider.setTreeState(valueTreeState);
    // By now the control is visible and styled but has no new attachment; bindToXModPanel
    // recognises an unbound control by its null attachment.
    if (parameter == nullptr)
        return;

    bindMidiLearn(slider, midiCCManager);
    wrapper.setMacroListeners(valueTreeState);
    wrapper.attachment = std::make_unique<SliderAttachment>(parameter, slider, valueTreeState.undoManager, false, true);
    initialisedSliders.push_back(&slider);
}

void Morvex_GUI_Base::initialiseKnob(KV_FilmStripComponentWrapper& wrapper, juce::String id)
{
    auto* parameter = parameterFor(id);
    auto& knob = wrapper.knob;
    addAndMakeVisible(knob);
    knob.setName(id);
    knob.setLookAndFeel(&smallKnobLookAndFeel);
    // Dropping the old attachment first means that two never drive the knob at once, and that a
    // knob given an unknown ID does not stay tied to its former parameter.
    wrapper.attachment.reset();
    if (parameter == nullptr)
        return;

    bindMidiLearn(knob, midiCCManager);
    wrapper.attachment = std::make_unique<SliderAttachment>(parameter, knob, valueTreeState.undoManager, false, true);
}

void Morvex_GUI_Base::initialiseSwitch(KV_SwitchWrapper& wrapper, const juce::String& id, bool swapImages)
{
    auto* parameter = parameterFor(id);
    auto& button = wrapper.button;
    addAndMakeVisible(button);
    button.setName(id);
    wrapper.attachment.reset();
    if (parameter != nullptr)
    {
        bindMidiLearn(button, midiCCManager);
        wrapper.attachment = std::make_unique<ButtonAttachment>(parameter, button, valueTreeState.undoManager);
    }
    // This exchanges what the button holds now, with or without a parameter, so a second call with
    // swapImages set would undo the first.
    if (swapImages)
        std::swap(button.onImage, button.offImage);
}

void Morvex_GUI_Base::initialiseDisplay(KVJuce_Display* display, std::unique_ptr<SliderAttachment>& attachment,
                                        juce::String id)
{
    auto* parameter = parameterFor(id);
    addAndMakeVisible(display);
    display->setName(id);
    attachment.reset();
    if (parameter != nullptr)
        attachment = std::make_unique<SliderAttachment>(parameter, *display, valueTreeState.undoManager, false, true);
}

void Morvex_GUI_Base::skinChanged(StyleSheet2::Skin) {}

void Morvex_GUI_Base::transformChanged(juce::AffineTransform) {}

void Morvex_GUI_Base::applySkin(StyleSheet2::Skin skin)
{
    styleSheet.skin = skin;
    StyleSheet2* plain[] = { &sliderLookAndFeel, &xmodSliderLookAndFeel, &smallKnobLookAndFeel, &largeKnobLookAndFeel,
                             &squareToggleLookAndFeel, &rectangleToggleLookAndFeel };
    for (auto* look : plain)
        look->skin = skin;
    Morvex_RockerSwitchLookAndFeel* rockers[] = { &rockerLookAndFeel, &invertedRockerLookAndFeel, &onOffRockerLookAndFeel,
                                                  &invertedOnOffRockerLookAndFeel };
    for (auto* rocker : rockers)
    {
        // updateImages takes no skin argument, so the new skin has to be in place before it runs.
        rocker->skin = skin;
        rocker->updateImages();
    }
    // The hook comes after the loops, so an override already finds the new skin in styleSheet and
    // in the shared looks.
    skinChanged(skin);
    repaint();
}
