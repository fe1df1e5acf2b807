#pragma once

#include "processor/KelvaneClipboard.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <utility>

// Copies the 14 XMod values (LFO, then envelope) of one parameter and pastes them
// onto the 14 sub-parameters of another. Owned by the processor, so the copy survives
// closing the editor; the XMod panel copies, sets the target and pastes.
using XModEntries = std::array<std::pair<juce::String, float>, 14>;

class XModClipboard : public Kelvane::Clipboard<XModEntries>
{
public:
    // The paste target starts as "VCFFreq", or none when the tree has no such parameter.
    explicit XModClipboard(juce::AudioProcessorValueTreeState& parameters);

    // Message thread: takes the present normalised values of the parameter's 14
    // sub-parameters; a parameter without them leaves the clipboard as it was.
    void copyFrom(const juce::String& parameterID);
    // Message thread: takes the 14 entries as the editor read them, in the editor's order.
    void storeEntries(const XModEntries& entries) { store(entries); }
    // Message thread: the parameter whose sub-parameters a paste writes; an unknown ID leaves none.
    void setPasteTarget(const juce::String& parameterID);
    juce::RangedAudioParameter* getPasteTarget() const noexcept { return pasteTarget; }

    // Message thread: one undo transaction writing the 14 values; nothing before a copy.
    void paste() override;

private:
    juce::AudioProcessorValueTreeState& parameters;
    juce::RangedAudioParameter* pasteTarget = nullptr;
};
