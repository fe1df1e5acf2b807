/*
 * Pairs a follower for incoming changes with the write path for edits. An edit runs as
 * beginGesture, then calls to writeIfChanged, then endGesture.
 */
#include "gui/toolkit/ParameterLink.h"

#include "engine/parameters/KV_ProcessorParameterBase.h"

ParameterLink::ParameterLink(juce::RangedAudioParameter& linked, std::function<void(float)> onParameterChanged,
                             juce::UndoManager* undo)
    : parameter(linked),
      undoManager(undo),
      follower(linked, std::move(onParameterChanged), ParameterFollower::WhileLocked::deliver)
{
}

void ParameterLink::beginGesture()
{
    // The transaction starts first, so that undoable actions recorded from the gesture onwards do
    // not join the previous undo step.
    if (undoManager != nullptr)
        undoManager->beginNewTransaction();
    parameter.beginChangeGesture();
}

void ParameterLink::endGesture()
{
    parameter.endChangeGesture();
}

bool ParameterLink::differsFromParameter(float normalised) const
{
    return ! (normalised == parameter.getValue());
}

void ParameterLink::writeIfChanged(float normalised)
{
    // Skipping equal values keeps a control that was just set from the parameter from echoing the
    // same value back to the host.
    if (differsFromParameter(normalised))
        parameter.setValueNotifyingHost(normalised);
}

float ParameterLink::currentPlainValue() const
{
    return parameter.convertFrom0to1(parameter.getValue());
}

bool ParameterLink::isParameterLocked() const
{
    return KV_ProcessorParameterBase::isLocked(&parameter);
}
