/*
 * Shows the patch name, a short message, or the value of a parameter or macro assignment, and
 * turns text typed into the value box back into a change. The parameter last shown is kept in
 * currentParameter and currentValue, the latter in the parameter's own units, and
 * macroAmountShowing decides whether a typed number sets the parameter or the macro amount. Texts
 * are fitted to their labels after being set, and a timer brings the patch name back. New patch
 * metadata raises ignoreChanges, which settle() clears once undo or redo has finished.
 */
#include "gui/editor/Morvex_Parameter_Display.h"

#include "engine/parameters/KV_MacroProcessorParameter.h"
#include "engine/parameters/ModulatorParameters.h"
#include "engine/parameters/NumberText.h"
#include "engine/parameters/StateNodes.h"
#include "patches/PatchIdentifiers.h"
#include "processor/PluginProcessor.h"

#include <cmath>

namespace
{
namespace Nodes = Constants::StateNodes;
namespace Patch = Constants::PatchIdentifiers;

// A null pointer gives false. addListeners() and removeListeners() both filter with this, so they
// cover the same parameters.
bool isXModSubParameter(juce::AudioProcessorParameter* parameter)
{
    return dynamic_cast<ModulatorParameterFloat*>(parameter) != nullptr
           || dynamic_cast<ModulatorParameterInt*>(parameter) != nullptr;
}
} // namespace

Morvex_Parameter_Display::Morvex_Parameter_Display(juce::AudioProcessorValueTreeState& tree,
                                                   Morvex3AudioProcessor& owner)
    : KV_Parameter_Display(tree),
      processor(owner),
      patchManager(owner.getPatchManager()),
      macroRegistry(owner.getMacroManager()),
      undoManager(tree.undoManager)
{
    addListeners();
    initLabelText();
    font = juce::Font("Digital-7 Italic", 14.0f, juce::Font::plain);
    valueLabel.onEdit = [this] { commitTypedValue(); };
    settleTimer.function = [this] { return settle(); };
}

Morvex_Parameter_Display::~Morvex_Parameter_Display()
{
    removeListeners();
}

juce::Array<KV_MacroProcessorParameter*> Morvex_Parameter_Display::macros() const
{
    juce::Array<KV_MacroProcessorParameter*> found;
    for (const auto& id : macroRegistry.getMacroIDs())
        if (auto* macro = dynamic_cast<KV_MacroProcessorParameter*>(parameters.getParameter(id)))
            found.add(macro);
    return found;
}

void Morvex_Parameter_Display::addListeners()
{
    if (! patchManager->containsListener(this))
        patchManager->addListener(this);
    patchManager->currentPatch.addListener(this);
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(parameter); ranged != nullptr && ! isXModSubParameter(ranged))
            parameters.addParameterListener(ranged->getParameterID(), this);
    // ValueTree keeps its listeners per tree object, not per shared node, so removeListeners()
    // must go through the same objects.
    for (auto* macro : macros())
        macro->getMappingTree().addListener(this);
}

void Morvex_Parameter_Display::removeListeners()
{
    patchManager->removeListener(this);
    patchManager->currentPatch.removeListener(this);
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(parameter); ranged != nullptr && ! isXModSubParameter(ranged))
            parameters.removeParameterListener(ranged->getParameterID(), this);
    for (auto* macro : macros())
        macro->getMappingTree().removeListener(this);
}

void Morvex_Parameter_Display::initLabelText()
{
    // Missing metadata gives an invalid tree whose name reads as empty, and the welcome text then
    // stands in.
    const auto name = patchManager->currentPatch.getChildWithName(Patch::Metadata)[Patch::Name].toString();
    nameLabel.setText(name.isEmpty() ? juce::String("Welcome to Morvex 3") : name, juce::dontSendNotification);
    nameLabel.setJustificationType(juce::Justification::left);
    fitLabels();
}

void Morvex_Parameter_Display::handleAsyncUpdate()
{
    const ScopedIgnore ignore(ignoreChanges);
    auto* parameter = currentParameter.load();
    if (parameter == nullptr)
        return;

    // A parameter's value replaces any macro amount, so a value typed next goes to the parameter.
    macroAmountShowing = false;

    juce::String name;
    if (auto* macro = dynamic_cast<KV_MacroProcessorParameter*>(parameter))
        name = macro->getMappingTree()["name"].toString();
    else
        name = parameter->getName(50);
    nameLabel.setText(name + ": ", juce::dontSendNotification);

    const auto normalised = parameter->convertTo0to1(static_cast<float>(currentValue.load()));
    // Shown before fitLabels() runs, which gives nameLabel the full width whenever the value label
    // is hidden.
    valueLabel.setVisible(true);
    valueLabel.setText(withUnit(parameter->getText(normalised, 5), parameter->getLabel()), juce::dontSendNotification);
    fitLabels();
    startTimer(hideDelay);
}

void Morvex_Parameter_Display::resized()
{
    fitLabels();
}

void Morvex_Parameter_Display::showMessage(const juce::String& text)
{
    setText(text);
    fitLabels();
}

void Morvex_Parameter_Display::fitLabels()
{
    KV_Parameter_Display::resized();
    if (! valueLabel.isVisible())
        nameLabel.setBounds(getLocalBounds());
    // Measured without the label's border. With 200 of room, a text 250 wide at height 14 is
    // redrawn at 14 * 200 / 250 * 0.97, about 10.9. A label with no room keeps its font, as the
    // result would be zero high.
    const auto room = static_cast<float>(nameLabel.getBorderSize().subtractedFrom(nameLabel.getLocalBounds()).getWidth());
    const auto font = nameLabel.getFont();
    const auto width = font.getStringWidthFloat(nameLabel.getText());
    // A little under the exact ratio: glyph widths do not scale quite linearly with the height.
    if (width > room && room > 0.0f)
        nameLabel.setFont(font.withHeight(font.getHeight() * room / width * 0.97f));
}

juce::String Morvex_Parameter_Display::withUnit(const juce::String& valueText, const juce::String& unit)
{
    // The cut counts the added space: the unit "semitones" gives " semit", so "12" reads "12
    // semit".
    return unit.isEmpty() ? valueText : valueText + (" " + unit).substring(0, 6);
}

void Morvex_Parameter_Display::timerCallback()
{
    patchChanged(patchManager);
    macroAmountShowing = false;
    // JUCE timers repeat, so this one is stopped after the fallback to the patch name.
    stopTimer();
}

void Morvex_Parameter_Display::patchChanged(KVJuce_UniversalPatchManager* manager)
{
    showMessage(manager->currentPatch.getChildWithName(Patch::Metadata)[Patch::Name].toString());
}

void Morvex_Parameter_Display::patchOverwritten(KVJuce_UniversalPatchManager*)
{
    showMessage("Patch Quick Saved");
    startTimer(4000);
}

void Morvex_Parameter_Display::sliderClicked(KVJuce_Slider* slider)
{
    // The slider's name serves as the parameter ID. Calling the listener method directly passes on
    // the value even when the click changed nothing.
    parameterChanged(slider->getName(), static_cast<float>(slider->getValue()));
    if (slider->isModulatable)
    {
        // The old mark goes before the new one is set, so clicking the same slider again leaves it
        // lit. focusedControl does not own the slider, which must still exist at the next click.
        if (focusedControl != nullptr)
        {
            focusedControl->isXModFocused = false;
            focusedControl->repaint();
        }
        slider->isXModFocused = true;
        slider->repaint();
        focusedControl = slider;
    }
    macroAmountShowing = false;
}

void Morvex_Parameter_Display::itemDropped(KVJuce_Slider*)
{
    showMessage(macroHint.text());
    startTimer(5000);
}

void Morvex_Parameter_Display::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property)
{
    if (property == Nodes::MacroAmount)
    {
        auto* parameter = parameters.getParameter(tree[Nodes::ParameterID].toString());
        if (parameter == nullptr)
            return;
        const auto normalised = parameter->getValue();
        const auto amount = static_cast<float>(static_cast<double>(tree[Nodes::MacroAmount]));
        // Kept so that a typed number finds its target and rejected text can fall back to the
        // parameter's value.
        currentParameter.store(parameter);
        currentValue.store(parameter->convertFrom0to1(normalised));
        macroAmountShowing = true;
        // The amount is in 0 to 1 terms, and the difference turns it into the parameter's units at
        // its present position. On a linear 0 to 100 range at 0.5, an amount of 0.25 shows 75 - 50
        // = 25; at 0.9 the sum is held at 1 and shows 10.
        const auto offset = parameter->convertFrom0to1(normalised + amount) - parameter->convertFrom0to1(normalised);
        nameLabel.setText(parameter->getName(50) + " Macro Amount: ", juce::dontSendNotification);
        valueLabel.setVisible(true);
        valueLabel.setText(juce::String(static_cast<double>(offset)) + " " + parameter->getLabel(),
                           juce::dontSendNotification);
        fitLabels();
        startTimer(hideDelay);
    }
    else if (property == Nodes::ParameterDisplayTimerLength)
    {
        // A stored 3 gives 5000 ms, and 0 still leaves the text up for two seconds.
        hideDelay = static_cast<int>(tree[property]) * 1000 + 2000;
    }
    else if (property == Nodes::MacroAmountModifier)
    {
        static const char* const names[] { "Cmd/Ctrl", "Right", "Alt" };
        if (const auto index = static_cast<int>(tree[property]); index >= 0 && index < 3)
            macroHint.first = names[index];
    }
}

void Morvex_Parameter_Display::valueTreeChildAdded(juce::ValueTree&, juce::ValueTree& child)
{
    if (! child.hasType(Patch::Metadata))
        return;
    showMessage(child[Patch::Name].toString());
    ignoreChanges.store(true);
    settleTimer.startTimer(10);
}

// False means undo or redo is still under way and the flag stays up; without an undo manager the
// first call finishes.
bool Morvex_Parameter_Display::settle()
{
    if (undoManager != nullptr && undoManager->isPerformingUndoRedo())
        return false;
    showMessage(messageText);
    ignoreChanges.store(false);
    return true;
}

void Morvex_Parameter_Display::commitTypedValue()
{
    const auto typed = valueLabel.getText();
    // Covers both modes: text that is no number, typed while a macro amount shows, brings back the
    // parameter's value and ends the macro mode.
    if (! readsAsOneNumber(typed))
    {
        handleAsyncUpdate();
        return;
    }
    if (macroAmountShowing)
    {
        commitMacroAmount(typed);
        return;
    }
    auto* parameter = currentParameter.load();
    if (parameter == nullptr)
        return;
    parameter->setValueNotifyingHost(parameter->getValueForText(typed));
    // A number the parameter refuses ("1e400") changes nothing, so no listener hears of it:
    // the box shows the present value again, as it does for a text that is no number.
    currentValue.store(static_cast<double>(parameter->convertFrom0to1(parameter->getValue())));
    handleAsyncUpdate();
}

void Morvex_Parameter_Display::commitMacroAmount(const juce::String& typed)
{
    auto* parameter = currentParameter.load();
    if (parameter == nullptr)
        return;
    const auto id = parameter->getParameterID();
    const auto v = NumberText::toDouble(typed);
    const auto range = parameter->getNormalisableRange();
    // A range that starts below zero divides by its whole span: 25 on -50 to 50 gives 0.25. Other
    // ranges convert the magnitude and put the sign back, since a negative number would be clamped
    // to the start: -25 on a linear 0 to 100 gives -0.25.
    const auto amount = range.start < 0.0f
                            ? static_cast<float>(v / static_cast<double>(range.end - range.start))
                            : (v > 0.0 ? 1.0f : -1.0f) * parameter->convertTo0to1(static_cast<float>(std::abs(v)));
    for (auto* macro : macros())
    {
        if (macro->getMapping(id).isValid())
        {
            macro->setMappingAmount(id, amount);
            return;
        }
    }
}
