/*
 * Copies a group of sub-parameter values by ID suffix and writes them to the same suffixes under
 * another parameter. Storing the suffix beside each value lets a paste build the target IDs
 * without the source parameter.
 */
#include "processor/XModClipboard.h"

#include "engine/parameters/ParameterIDs.h"

XModClipboard::XModClipboard(juce::AudioProcessorValueTreeState& tree)
    : parameters(tree), pasteTarget(tree.getParameter(ParameterIDs::VCFFreq))
{
}

void XModClipboard::copyFrom(const juce::String& parameterID)
{
    XModEntries entries;
    bool found = false;
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const auto& suffix = *ParameterIDs::XModParamSuffixArray[i];
        auto* sub = parameters.getParameter(parameterID + suffix);
        // A missing sub-parameter is stored as 0; one existing sub-parameter is enough for the
        // copy to count.
        entries[i] = { suffix, sub != nullptr ? sub->getValue() : 0.0f };
        found = found || sub != nullptr;
    }
    if (found)
        store(std::move(entries));
}

void XModClipboard::setPasteTarget(const juce::String& parameterID)
{
    pasteTarget = parameters.getParameter(parameterID);
}

void XModClipboard::paste()
{
    if (pasteTarget == nullptr || ! hasContent())
        return;

    // A new transaction keeps the paste from being undone together with the edit before it.
    if (parameters.undoManager != nullptr)
        parameters.undoManager->beginNewTransaction();

    for (const auto& [suffix, value] : getContent())
    {
        // Suffixes the target lacks are skipped.
        if (auto* sub = parameters.getParameter(pasteTarget->getParameterID() + suffix))
        {
            sub->setValue(value);
            // A locked sub-parameter refuses the value; its listeners hear the one it kept.
            sub->sendValueChangedMessageToListeners(sub->getValue());
        }
    }
}
