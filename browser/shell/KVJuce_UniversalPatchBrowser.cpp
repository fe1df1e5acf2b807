#include "browser/shell/KVJuce_UniversalPatchBrowser.h"

namespace
{
juce::var rowIndices (int row)
{
    return juce::Array<juce::var> { row };
}

// The save page's entries before anything was typed, in the order it reads them.
juce::ValueTree makeDefaultSavePageState()
{
    juce::ValueTree state ("IVT_State");
    state.setProperty ("name", "Untitled", nullptr);
    state.setProperty ("author", juce::String(), nullptr);
    state.setProperty ("collection", "Init", nullptr);
    state.setProperty ("category", juce::String(), nullptr);
    for (int i = 0; i < 10; ++i)
    {
        state.setProperty ("types" + juce::String (i), juce::String(), nullptr);
        state.setProperty ("timbres" + juce::String (i), juce::String(), nullptr);
    }
    for (int i = 1; i <= 4; ++i)
        state.setProperty ("macro_label" + juce::String (i), "Macro " + juce::String (i), nullptr);
    return state;
}
} // namespace

std::shared_ptr<juce::ValueTree> KVJuce_UniversalPatchBrowser::generateDefaultGUIProperties (const juce::Array<juce::File>& browserDirectories)
{
    auto state = std::make_shared<juce::ValueTree> ("GUIProperties");
    state->setProperty ("addCollectionVisible", false, nullptr);
    state->setProperty ("saveMenuVisible", false, nullptr);
    state->setProperty ("searchBarText", juce::String(), nullptr);
    state->setProperty ("showProgChange", false, nullptr);
    state->setProperty ("lastDirectorySaved",
                        browserDirectories.size() >= 2 ? browserDirectories[1].getFullPathName() : juce::String(),
                        nullptr);
    for (auto* key : { "colLBState", "catLBState", "typLBState", "timLBState" })
        state->setProperty (key, rowIndices (0), nullptr);
    state->setProperty ("patchLBState", rowIndices (-1), nullptr);
    state->appendChild (makeDefaultSavePageState(), nullptr);
    return state;
}
