#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The patch browser: the component that holds the browser's pages and shares
// one in-memory GUI state tree with them. The patch manager keeps that tree for
// the application run, so a reopened browser comes back as it was left.
class KVJuce_UniversalPatchBrowser : public juce::Component
{
public:
    // A new "GUIProperties" tree with the browser's starting state and its
    // "IVT_State" child. The save folder starts in browser directory 1 (the
    // user folder) when the list holds one, else empty.
    static std::shared_ptr<juce::ValueTree> generateDefaultGUIProperties (const juce::Array<juce::File>& browserDirectories);
};
