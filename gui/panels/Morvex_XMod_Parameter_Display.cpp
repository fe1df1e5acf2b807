/*
 * Follows one current parameter, held in currentParameter and currentValue, and shows it in two
 * labels. handleAsyncUpdate() writes its name and value and starts the timer; timerCallback() then
 * goes back to the parent's name. restOn() changes the current parameter without rewriting the
 * labels, so its caller has to follow it with displayParamName() or timerCallback().
 * commitTypedValue() goes the other way, from the typed text to the parameter.
 */
#include "gui/panels/Morvex_XMod_Parameter_Display.h"

#include "engine/parameters/ModulatorParameters.h"
#include "engine/parameters/ParameterIDs.h"
#include "engine/parameters/XModProcessorParameterGenerator.h"

#include <cmath>

namespace
{
using Parent = XModProcessorParameterGenerator::ParameterBase;

// The kind is captured once, so listenedIDs() need not know which one it serves. A null parameter,
// or one that is no parent, fails the cast and gives an empty list, so every child of the tree can
// be asked.
std::function<juce::StringArray(juce::RangedAudioParameter*)> listerFor(Morvex_XMod_Parameter_Display::XModType type)
{
    return [type](juce::RangedAudioParameter* parameter) {
        auto* parent = dynamic_cast<Parent*>(parameter);
        if (parent == nullptr)
            return juce::StringArray();
        return type == Morvex_XMod_Parameter_Display::lfo ? parent->lfoParameterIDs : parent->adsrParameterIDs;
    };
}
} // namespace

Morvex_XMod_Parameter_Display::Morvex_XMod_Parameter_Display(juce::AudioProcessorValueTreeState& state, XModType type)
    : KV_Parameter_Display(state),
      idleParamID(ParameterIDs::VCFFreq + ParameterIDs::LfoDepth),
      subParameterLister(listerFor(type))
{
    font = juce::Font("Digital-7 Italic", 14.0f, juce::Font::plain);
    valueLabel.onEdit = [this] { commitTypedValue(); };
    // Called from this constructor because a virtual call in the base's would not reach the
    // override, and because listenedIDs() needs subParameterLister to be set.
    addListeners();
    initLabelText();
}

Morvex_XMod_Parameter_Display::~Morvex_XMod_Parameter_Display()
{
    removeListeners();
}

juce::StringArray Morvex_XMod_Parameter_Display::listenedIDs() const
{
    juce::StringArray ids;
    for (const auto& child : parameters.state)
        ids.addArray(subParameterLister(parameters.getParameter(child.getProperty("id").toString())));
    return ids;
}

// The listeners stay for the read-out's life: a focus change moves none of them.
void Morvex_XMod_Parameter_Display::addListeners()
{
    for (const auto& id : listenedIDs())
        parameters.addParameterListener(id, this);
}

void Morvex_XMod_Parameter_Display::removeListeners()
{
    // The list is built afresh, so it matches what addListeners() registered only while the tree
    // keeps the same children and IDs.
    for (const auto& id : listenedIDs())
        parameters.removeParameterListener(id, this);
}

void Morvex_XMod_Parameter_Display::initLabelText()
{
    nameLabel.setEditable(false);
    setLabelAlpha(restingAlpha);
    restOn(idleParamID);
    timerCallback();
}

void Morvex_XMod_Parameter_Display::restOn(const juce::String& idleID)
{
    idleParamID = idleID;
    auto* idle = parameters.getParameter(idleID);
    // An unknown ID stores null: currentValue keeps its old number, and the label updates return
    // early.
    currentParameter.store(idle);
    if (idle != nullptr)
        currentValue.store(static_cast<double>(idle->convertFrom0to1(idle->getValue())));
}

void Morvex_XMod_Parameter_Display::setLabelAlpha(juce::uint8 alpha)
{
    const auto colour = getLookAndFeel().findColour(colourID).withAlpha(alpha);
    nameLabel.setColour(colourID, colour);
    valueLabel.setColour(colourID, colour);
}

void Morvex_XMod_Parameter_Display::handleAsyncUpdate()
{
    const ScopedIgnore ignore(ignoreChanges);
    auto* parameter = currentParameter.load();
    if (parameter == nullptr)
        return;
    auto* sub = dynamic_cast<ModulatorParameterBase*>(parameter);
    nameLabel.setText((sub != nullptr ? sub->subParameterName : parameter->getName(50)) + ": ",
                      juce::dontSendNotification);
    // currentValue is in the parameter's own units, while getText() takes the 0 to 1 form.
    const auto normalised = parameter->convertTo0to1(static_cast<float>(currentValue.load()));
    valueLabel.setText(parameter->getText(normalised, 6), juce::dontSendNotification);
    valueLabel.setVisible(true);
    setLabelAlpha(0xff);
    // Starting a running timer begins its count again, so a steady stream of changes keeps the
    // value on show.
    startTimer(activeMilliseconds);
}

void Morvex_XMod_Parameter_Display::timerCallback()
{
    displayParamName();
    setLabelAlpha(restingAlpha);
    stopTimer();
}

void Morvex_XMod_Parameter_Display::displayParamName()
{
    auto* sub = dynamic_cast<ModulatorParameterBase*>(currentParameter.load());
    if (sub == nullptr)
        return;
    nameLabel.setText(sub->parentName, juce::dontSendNotification);
    valueLabel.setVisible(false);
}

void Morvex_XMod_Parameter_Display::sliderClicked(KVJuce_Slider* slider)
{
    parameterChanged(slider->getName(), static_cast<float>(slider->getValue()));
}

void Morvex_XMod_Parameter_Display::commitTypedValue()
{
    const auto typed = valueLabel.getText();
    auto* parameter = currentParameter.load();
    if (! readsAsOneNumber(typed) || parameter == nullptr)
    {
        // Text that is no number is dropped, and the label is rewritten from currentValue.
        handleAsyncUpdate();
        return;
    }
    const auto normalised = parameter->getValueForText(typed);
    // setValue() by itself informs no listener, hence the message after it.
    parameter->setValue(normalised);
    // A locked parameter kept its value; its listeners hear the one it holds.
    parameter->sendValueChangedMessageToListeners(parameter->getValue());
}

void Morvex_XMod_Parameter_Display::resized()
{
    const auto h = getHeight();
    const auto scaled = font.withHeight(0.4f * static_cast<float>(h));
    // Under two lines' height, so a long name is squeezed onto its one line, not wrapped.
    const auto inset = juce::roundToInt(0.15f * static_cast<float>(h));
    for (auto* label : { &nameLabel, static_cast<juce::Label*>(&valueLabel) })
    {
        label->setFont(scaled);
        label->setBorderSize({ inset, 5, inset, 5 });
        label->setMinimumHorizontalScale(0.5f);
    }

    // At 475 x 60 the font is 24 high, the inset 9 and rest 425. If ten letters measure 130, the
    // name gets 295 from x 25 and the value 130 from x 320, which leaves 25 free at either end. In
    // a narrow window the value takes its width first and the name may shrink to nothing.
    auto rest = juce::jmax(0, getWidth() - 50);
    const auto tenLetters = static_cast<int>(std::ceil(scaled.getStringWidthFloat("XXXXXXXXXX")));
    const auto valueWidth = juce::jmin(rest, tenLetters);
    rest -= valueWidth;
    valueLabel.setBounds(25 + rest, 0, valueWidth, h);
    nameLabel.setBounds(25, 0, rest, h);
}
