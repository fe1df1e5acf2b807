/*
 * Keeps a control's controller number and highlight in step with the mapping tree. Tree events
 * arrive in mappingPropertyChanged, mappingAdded and mappingRemoved, which compare the parameter
 * ID in the tree with the control's name, update the cached state and repaint. The overlay works
 * the other way round: its clicks only call the manager, and the cached state changes when the
 * tree reports back. The control needs its name before setMidiCCManager runs, because the first
 * number is looked up by that name.
 */
#include "gui/toolkit/KV_MidiMappable_GUI_Base.h"

#include "engine/parameters/StateNodes.h"
#include "processor/MidiCCManager.h"

#include <cmath>

namespace Nodes = Constants::StateNodes;

namespace
{
constexpr float smallestBadgeFont = 0.1f;
}

KV_MidiMappable_GUI_Base::KV_MidiMappable_GUI_Base(juce::Component& control) : owner(control)
{
    // A click picks the learn target through focusGained, which a component that does not want
    // keyboard focus would not receive.
    overlay.setWantsKeyboardFocus(true);
    owner.addChildComponent(overlay);
    owner.addComponentListener(this);
}

KV_MidiMappable_GUI_Base::~KV_MidiMappable_GUI_Base()
{
    owner.removeComponentListener(this);
}

void KV_MidiMappable_GUI_Base::setMidiCCManager(MidiCCManager& manager)
{
    if (treeListener.tree != nullptr)
        treeListener.tree->removeListener(&treeListener);

    midiCCManager = &manager;
    // A ValueTree listener is registered with one ValueTree object, not with the data it shares,
    // so this points at the manager's own tree and not at a copy.
    treeListener.tree = &manager.mappingTree;
    manager.mappingTree.addListener(&treeListener);

    ccNumber = manager.getCCNumberForParam(parameterID());
    owner.repaint();

    treeListener.propertyChanged = [this](juce::ValueTree& tree, const juce::Identifier& property) {
        mappingPropertyChanged(tree, property);
    };
    treeListener.childAdded = [this](juce::ValueTree&, juce::ValueTree& child) { mappingAdded(child); };
    treeListener.childRemoved = [this](juce::ValueTree&, juce::ValueTree& child, int) { mappingRemoved(child); };
}

bool KV_MidiMappable_GUI_Base::isMidiLearning() const
{
    return midiCCManager != nullptr && static_cast<bool>(midiCCManager->mappingTree[Nodes::MidiLearn]);
}

void KV_MidiMappable_GUI_Base::componentMovedOrResized(juce::Component& component, bool, bool)
{
    overlay.setBounds(0, 0, component.getWidth(), component.getHeight());
}

void KV_MidiMappable_GUI_Base::mappingPropertyChanged(juce::ValueTree& tree, const juce::Identifier& property)
{
    // The learn switch and the target are read from the tree that changed, as they concern every
    // control; a number belongs to one mapping node, so its ID is checked first.
    if (property == Nodes::MidiLearn)
        learnSwitched(tree);
    else if (property == Nodes::FocussedCCParam)
        focussedParamChanged(tree);
    else if (property == Nodes::MidiCCNumber && tree[Nodes::ParameterID].toString() == parameterID())
    {
        ccNumber = tree[Nodes::MidiCCNumber];
        owner.repaint();
    }
}

void KV_MidiMappable_GUI_Base::learnSwitched(const juce::ValueTree& root)
{
    const bool learning = root[Nodes::MidiLearn];
    overlay.setVisible(learning);
    // This only sets the highlight; focussedParamChanged clears it when another parameter becomes
    // the target.
    if (learning && root[Nodes::FocussedCCParam].toString() == parameterID())
        highlighted = true;
    owner.repaint();
}

void KV_MidiMappable_GUI_Base::focussedParamChanged(const juce::ValueTree& root)
{
    const bool isTarget = root[Nodes::FocussedCCParam].toString() == parameterID();
    if (isTarget != highlighted)
    {
        highlighted = isTarget;
        owner.repaint();
    }
}

void KV_MidiMappable_GUI_Base::mappingAdded(juce::ValueTree& child)
{
    // The node must carry its parameter ID when it is added, or it is ignored here; a number set
    // on it later still arrives through mappingPropertyChanged.
    if (child[Nodes::ParameterID].toString() != parameterID())
        return;
    ccNumber = child[Nodes::MidiCCNumber];
    owner.repaint();
}

void KV_MidiMappable_GUI_Base::mappingRemoved(juce::ValueTree& child)
{
    if (child[Nodes::ParameterID].toString() != parameterID())
        return;
    // -1 marks the control as unmapped: the badge then shows "--" and a double-click has nothing
    // to remove.
    ccNumber = -1;
    owner.repaint();
}

void KV_MidiMappable_GUI_Base::drawMidiCCNumber(juce::Graphics& g, juce::Rectangle<float> area, float fontHeight)
{
    const juce::String text = ccNumber == -1 ? juce::String("--") : juce::String(ccNumber);

    float height = fontHeight;
    const auto widthAt = [&text](float h) { return std::ceil(juce::Font(h).getStringWidthFloat(text)); };
    // Widths are rounded up before the test, so a text 17.2 wide counts as 18 and is shrunk for an
    // area of 17.5. The lower limit ends the loop even when the area has no width.
    while (widthAt(height) > area.getWidth() && height - 0.1f >= smallestBadgeFont)
        height -= 0.1f;

    g.setColour(juce::Colour(0x80808080));
    g.fillRect(area);
    g.setColour(highlighted ? juce::Colour(0xff0000ff) : juce::Colours::white);
    g.setFont(juce::Font(height));
    g.drawText(text, area, juce::Justification::centred, true);
}

KV_MidiMappable_GUI_Base::Overlay::Overlay(KV_MidiMappable_GUI_Base& mixin) : base(mixin) {}

void KV_MidiMappable_GUI_Base::Overlay::mouseDoubleClick(const juce::MouseEvent&)
{
    // isMidiLearning also guarantees a manager here. ccNumber is left alone, since mappingRemoved
    // resets it when the node leaves the tree.
    if (base.isMidiLearning() && base.ccNumber != -1)
        base.midiCCManager->removeMapping(base.parameterID());
}

void KV_MidiMappable_GUI_Base::Overlay::focusGained(FocusChangeType cause)
{
    // Focus gained by the keyboard or by a call does not change the learn target.
    if (cause == focusChangedByMouseClick && base.midiCCManager != nullptr)
        base.midiCCManager->setFocussedParam(base.parameterID());
}

void KV_MidiMappable_GUI_Base::Overlay::focusLost(FocusChangeType cause)
{
    if (cause == focusChangedByMouseClick)
        base.owner.repaint();
}
