/*
 * Builds the delay controls on the shared effect panel and couples the two time knobs through a
 * second, crossed attachment on each. A change of the link parameter arrives at timeLinkChanged,
 * which switches both crossed attachments on or off. The patch manager's two callbacks bracket a
 * load: in between, the link value is only remembered, and it takes effect when the load ends. The
 * crossed attachments have to exist before the link listener is attached, because its callback
 * uses them unchecked.
 */
#include "gui/panels/Morvex_Delay_Panel.h"

#include "engine/parameters/ModulatorParameters.h"
#include "engine/parameters/ParameterIDs.h"
#include "engine/parameters/StateNodes.h"
#include "gui/panels/PanelPlacement.h"
#include "processor/PluginProcessor.h"

namespace IDs = ParameterIDs;
namespace Place = PanelLayout::delay;

Morvex_Delay_Panel::Morvex_Delay_Panel(juce::AudioProcessorValueTreeState& state, juce::AudioProcessorEditor& owner,
                                       Morvex_XMod_Panel& xmod, juce::ValueTree& processorData)
    : Morvex_Effect_Panel(state, owner, xmod, processorData, Constants::StateNodes::DelayLock, IDs::getDelayParamIDs(),
                          { IDs::DelayState, Place::onOff, Place::lock, Place::overlay })
{
    crossoverLookAndFeel.updateImages();
    timeLinkLookAndFeel.updateImages();
    if (auto* manager = patchManager())
        manager->addListener(this);

    initialiseModulatableKnob(amount, IDs::DelayAmount);
    initialiseModulatableKnob(feedback, IDs::DelayFeedback);

    auto* undo = valueTreeState.undoManager;
    // The crossing is intended: each knob gets the other side's time here, and its own time from
    // initialiseModulatableKnob below.
    crossLinkL = std::make_unique<SliderAttachment>(parameterFor(IDs::DelayTimeL), rightTime.slider, undo, false, false);
    crossLinkR = std::make_unique<SliderAttachment>(parameterFor(IDs::DelayTimeR), leftTime.slider, undo, false, false);

    for (auto* time : { &leftTime, &rightTime })
    {
        initialiseModulatableKnob(*time, time == &leftTime ? IDs::DelayTimeL : IDs::DelayTimeR);
        time->slider.setIsTimebaseSlider(true, TimebaseProcessorParameterFloat::DelayTimeNotchList, true);
    }

    initialiseSwitch(pingPong, IDs::DelayPPMode, false);
    pingPong.button.setLookAndFeel(&crossoverLookAndFeel);

    initialiseSwitch(timeLink, IDs::DelayTimeLink, false);
    timeLinkListener.attachToValueTreeParameter(parameterFor(IDs::DelayTimeLink),
                                                [this](float linked) { timeLinkChanged(linked != 0.0f); }, true);
    timeLink.button.setLookAndFeel(&timeLinkLookAndFeel);

    addEffectSwitchesAndOverlay();
}

Morvex_Delay_Panel::~Morvex_Delay_Panel()
{
    // The look-and-feel members are declared after the switches and so are destroyed before them;
    // the buttons must let go of them first.
    pingPong.button.setLookAndFeel(nullptr);
    timeLink.button.setLookAndFeel(nullptr);
    // Otherwise the manager would keep a pointer to a destroyed panel and call it at the next
    // patch load.
    if (auto* manager = patchManager())
        manager->removeListener(this);
    crossLinkL = nullptr;
    crossLinkR = nullptr;
    timeLinkListener.attachToValueTreeParameter(nullptr, {}, false);
}

KVJuce_UniversalPatchManager* Morvex_Delay_Panel::patchManager() const
{
    // With a processor of another class the cast gives null, and the panel then works without
    // patch callbacks.
    auto* processor = dynamic_cast<Morvex3AudioProcessor*>(&valueTreeState.processor);
    return processor != nullptr ? processor->getPatchManager() : nullptr;
}

// Both flags change together, since isTimeLinked needs both to be set. The attachments stay alive
// while disabled, so linking again needs no new binding.
void Morvex_Delay_Panel::setTimesLinked(bool linked)
{
    crossLinkL->enabled = linked;
    crossLinkR->enabled = linked;
}

void Morvex_Delay_Panel::timeLinkChanged(bool linked)
{
    // A link value of 1 that arrives in mid-load sets only linkAfterLoad; the knobs stay
    // independent until patchChanged passes it to setTimesLinked.
    if (patchLoading)
        linkAfterLoad = linked;
    else
        setTimesLinked(linked);
}

// The stored times are restored one after the other; each must move only its own knob.
void Morvex_Delay_Panel::prePatchChange(KVJuce_UniversalPatchManager*)
{
    setTimesLinked(false);
    patchLoading = true;
    linkAfterLoad = false;
}

void Morvex_Delay_Panel::patchChanged(KVJuce_UniversalPatchManager*)
{
    // An end that no prePatchChange announced leaves the link as it is, rather than applying a
    // stale linkAfterLoad.
    if (! patchLoading)
        return;
    patchLoading = false;
    setTimesLinked(linkAfterLoad);
}

void Morvex_Delay_Panel::resized()
{
    placeOnCanvas(*this, editor, amount.slider, Place::amount);
    placeOnCanvas(*this, editor, feedback.slider, Place::feedback);
    placeOnCanvas(*this, editor, leftTime.slider, Place::left);
    placeOnCanvas(*this, editor, rightTime.slider, Place::right);
    placeOnCanvas(*this, editor, pingPong.button, Place::pingPong);
    placeOnCanvas(*this, editor, timeLink.button, Place::link);
    Morvex_Effect_Panel::resized();
}

void Morvex_Delay_Panel::skinChanged(StyleSheet2::Skin skin)
{
    for (auto* look : std::initializer_list<Morvex_RockerSwitchLookAndFeel*> { &timeLinkLookAndFeel, &crossoverLookAndFeel })
    {
        look->skin = skin;
        look->updateImages();
    }
    Morvex_Effect_Panel::skinChanged(skin);
}
