/*
 * Mirrors a macro's mapping tree as a popup menu and a glowing count. A full rebuild runs at
 * construction, on a press, and when a mapping is removed or the tree is redirected; an added
 * mapping is only appended. Choosing "Remove" calls the macro, and the display changes when the
 * tree reports the removal. The macro and the GUI state are held without ownership and must
 * outlive the display.
 */
#include "gui/editor/Morvex_Macro_Display.h"

#include "engine/parameters/KV_MacroProcessorParameter.h"
#include "engine/parameters/ParameterIDs.h"
#include "engine/parameters/StateNodes.h"

namespace Nodes = Constants::StateNodes;

Morvex_Macro_Display::Morvex_Macro_Display(KV_MacroProcessorParameter* macro, juce::ValueTree& state)
    : macroParameter(macro), guiState(state)
{
    initialiseValueTreeListener();
}

Morvex_Macro_Display::~Morvex_Macro_Display()
{
    macroParameter->getMappingTree().removeListener(this);
}

juce::String Morvex_Macro_Display::percentOf(const juce::ValueTree& mapping)
{
    // 0.357 becomes "35"; a missing amount reads as 0.
    const auto amount = static_cast<float>(mapping[Nodes::MacroAmount]);
    return juce::String(static_cast<int>(amount * 100.0f));
}

void Morvex_Macro_Display::initialiseValueTreeListener()
{
    menu.clear();
    mappingCount = 0;
    auto& tree = macroParameter->getMappingTree();
    for (const auto& mapping : tree)
        appendPopupMenu(mapping[Nodes::ParameterID].toString(), percentOf(mapping));
    // Runs on each rebuild, yet the tree holds the same listener only once.
    tree.addListener(this);
}

void Morvex_Macro_Display::appendPopupMenu(const juce::String& parameterID, const juce::String& percent)
{
    ++mappingCount;
    juce::PopupMenu remove;
    auto* macro = macroParameter;
    // Captures the macro and the ID by value instead of the display, so the action needs nothing
    // from this object.
    remove.addItem("Remove", [macro, parameterID] { macro->removeMapping(parameterID); });
    menu.addSubMenu(parameterID + " (" + percent + "%)", remove, true);
}

int Morvex_Macro_Display::macroNumber() const
{
    const juce::String* ids[] = { &ParameterIDs::Macro1, &ParameterIDs::Macro2, &ParameterIDs::Macro3,
                                  &ParameterIDs::Macro4 };
    for (int i = 0; i < 4; ++i)
        if (macroParameter->getParameterID() == *ids[i])
            return i + 1;
    return 0;
}

// Writes this macro's own number: a boolean true would read as macro 1 everywhere.
void Morvex_Macro_Display::mouseDown(const juce::MouseEvent&)
{
    guiState.setProperty(Nodes::MacroCoronas, macroNumber(), nullptr);
    // A changed amount does not update the menu, as valueTreePropertyChanged is empty, so the
    // percentages are refreshed before it opens.
    initialiseValueTreeListener();
    // The callback is empty because the entries carry their own actions.
    showPopupMenu([](int) {});
}

void Morvex_Macro_Display::paint(juce::Graphics& g)
{
    text = mappingCount > 0 ? juce::String(mappingCount) : juce::String();
    auto onImage = startGlowImage();
    onImage.setFont(font.withHeight(0.8f * static_cast<float>(getHeight())));
    onImage.setColour(labelTextColour());
    onImage.drawText(text, getLocalBounds(), juce::Justification::centred, true);

    juce::GlowEffect glow;
    glow.setGlowProperties(glowRadius, glowColour, {});
    // The glow is made from the image holding the digits, which is then drawn once more on top.
    glow.applyEffect(glowImage, g, 0.8f, 0.3f);
    g.drawImageAt(glowImage, 0, 0);
}

void Morvex_Macro_Display::valueTreeChildAdded(juce::ValueTree&, juce::ValueTree& child)
{
    appendPopupMenu(child[Nodes::ParameterID].toString(), percentOf(child));
    repaint();
}

void Morvex_Macro_Display::valueTreeChildRemoved(juce::ValueTree&, juce::ValueTree&, int)
{
    // Starting over also resets the count, which appendPopupMenu only raises.
    initialiseValueTreeListener();
    repaint();
}

void Morvex_Macro_Display::valueTreeRedirected(juce::ValueTree&)
{
    initialiseValueTreeListener();
    repaint();
}
