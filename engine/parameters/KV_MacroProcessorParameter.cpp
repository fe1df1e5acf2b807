/*
 * Keeps a macro's links to other parameters as children of one value tree, each child holding a
 * parameter id and a signed amount in normalised units. Edits find the child by id, fit the amount
 * to the mapped parameter's range and write it through the undo manager. The object listens to its
 * own tree, so a changed amount, by edit or undo, makes it resend its unchanged value to its
 * parameter listeners.
 */
#include "engine/parameters/KV_MacroProcessorParameter.h"

#include "engine/parameters/KV_ProcessorParameterFloat.h"
#include "engine/parameters/NumberText.h"
#include "engine/parameters/StateNodes.h"

namespace
{
const juce::Identifier nameProperty{ "name" };
} // namespace

KV_MacroProcessorParameter::KV_MacroProcessorParameter (const juce::String& id, const juce::String& name,
                                                        juce::NormalisableRange<float> range, float defaultValue,
                                                        juce::UndoManager* undo)
    : juce::AudioParameterFloat (juce::ParameterID{ id, 1 }, name, std::move (range), defaultValue,
                                 juce::AudioParameterFloatAttributes().withValueFromStringFunction (
                                     [] (const juce::String& text) { return (float) NumberText::toDouble (text); }))
    , undoManager (undo)
    , mappingTree (juce::Identifier{ id })
{
    // Set before the listener is attached, so naming the tree announces nothing; the null undo
    // manager keeps it out of the undo history.
    mappingTree.setProperty (nameProperty, name, nullptr);
    mappingTree.addListener (this);
}

KV_MacroProcessorParameter::~KV_MacroProcessorParameter()
{
    mappingTree.removeListener (this);
}

juce::ValueTree KV_MacroProcessorParameter::getMapping (const juce::String& id) const
{
    // An unknown id gives an invalid tree. A valid one shares its data with mappingTree, so
    // writing to it edits the stored mapping.
    return mappingTree.getChildWithProperty (Constants::StateNodes::ParameterID, id);
}

float KV_MacroProcessorParameter::getMappingAmount (const juce::String& id) const
{
    const auto mapping = getMapping (id);
    return mapping.isValid() ? (float)mapping.getProperty (Constants::StateNodes::MacroAmount) : 0.0f;
}

juce::RangedAudioParameter* KV_MacroProcessorParameter::findMappableParameter (const juce::String& id) const
{
    if (parameterTree == nullptr)
        return nullptr;
    auto* parameter = parameterTree->getParameter (id);
    return dynamic_cast<KV_ProcessorParameterFloat*> (parameter) != nullptr ? parameter : nullptr;
}

void KV_MacroProcessorParameter::setMappingAmount (const juce::String& id, float amount)
{
    auto* mapped = findMappableParameter (id);
    if (mapped == nullptr)
        return;

    // Snapping comes before the clamp, which therefore has the last word on the amount.
    if (mapped->getNormalisableRange().interval == 1.0f)
        amount = snapToDiscreteAmount (id, amount);

    // At full macro the mapped parameter ends at most at 0 or at 1 of its range.
    const float v = mapped->getValue();
    // With v = 0.75, an amount of 0.5 becomes 0.25 and -0.9 becomes -0.75.
    amount = amount < -v ? -v : juce::jmin (amount, 1.0f - v);
    amount = juce::jlimit (-1.0f, 1.0f, amount);

    auto mapping = getMapping (id);
    if (mapping.isValid())
        mapping.setProperty (Constants::StateNodes::MacroAmount, (double)amount, undoManager);
}

void KV_MacroProcessorParameter::incrementMappingAmount (const juce::String& id, float delta)
{
    setMappingAmount (id, getMappingAmount (id) + delta);
}

float KV_MacroProcessorParameter::snapToDiscreteAmount (const juce::String& id, float amount) const
{
    auto* mapped = findMappableParameter (id);
    if (mapped == nullptr)
        return amount;

    const auto& range = mapped->getNormalisableRange();
    // The magnitude is snapped as a position in the range and the sign put back after. On a linear
    // range 0 to 4 in steps of 1, -0.3 gives 1.2, snaps to 1 and returns -0.25.
    const float x = range.snapToLegalValue (mapped->convertFrom0to1 (std::abs (amount)));
    const float snapped = mapped->convertTo0to1 (x);
    return amount < 0.0f ? -snapped : snapped;
}

void KV_MacroProcessorParameter::removeMapping (const juce::String& id)
{
    // Zeroing and removal share this transaction, so one undo restores both the mapping and its
    // amount.
    if (undoManager != nullptr)
        undoManager->beginNewTransaction();

    // Zeroing first makes every macro follower drop its offset before the mapping goes.
    setMappingAmount (id, 0.0f);

    auto mapping = getMapping (id);
    if (mapping.isValid())
        mappingTree.removeChild (mapping, undoManager);
}

void KV_MacroProcessorParameter::announceValueAgain()
{
    // The value unchanged, in its normalised form.
    sendValueChangedMessageToListeners (static_cast<juce::AudioProcessorParameter&> (*this).getValue());
}

void KV_MacroProcessorParameter::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&)
{
    announceValueAgain();
}

void KV_MacroProcessorParameter::valueTreeChildAdded (juce::ValueTree&, juce::ValueTree& child)
{
    if ((float)child.getProperty (Constants::StateNodes::MacroAmount) > 0.0f)
        announceValueAgain();
}
