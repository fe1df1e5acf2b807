#pragma once

#include "gui/toolkit/ParameterFollower.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

// The parameter side that every attachment shares, in place of the framework's
// ParameterAttachment: follows the parameter from any thread without posting (delivering
// plain values to a function on the message thread) and writes edits with gestures and
// undo transactions. Message thread only, apart from the following.
class ParameterLink
{
public:
    ParameterLink(juce::RangedAudioParameter& parameter, std::function<void(float)> onParameterChanged,
                  juce::UndoManager* undoManager);

    // A new undo transaction when there is an undo manager, then the host gesture.
    void beginGesture();
    void endGesture();

    // Whether a normalised value differs from the parameter's (an unordered comparison does).
    bool differsFromParameter(float normalised) const;
    // Sets the parameter and tells its listeners when the value differs.
    void writeIfChanged(float normalised);

    float currentPlainValue() const;
    bool isParameterLocked() const;

private:
    juce::RangedAudioParameter& parameter;
    juce::UndoManager* const undoManager;
    ParameterFollower follower;
};
