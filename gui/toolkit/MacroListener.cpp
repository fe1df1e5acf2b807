/*
 * Follows the node of one parameter in a mapping tree and reports its amount and whether it
 * exists. Tree events that match paramID go through store, which keeps both values and calls
 * deliverState; the callback then runs at once on the message thread, or later through
 * handleAsyncUpdate.
 */
#include "gui/toolkit/MacroListener.h"

#include "engine/parameters/StateNodes.h"

namespace Nodes = Constants::StateNodes;

namespace Kelvane
{
MacroListener::~MacroListener()
{
    if (tree != nullptr)
        tree->removeListener(this);
}

void MacroListener::attachToValueTree(juce::ValueTree& newTree)
{
    if (tree != nullptr)
        tree->removeListener(this);
    // Only the address is kept, so the tree must outlive this listener or be replaced by another
    // attach first.
    tree = &newTree;
    tree->addListener(this);
    readFromTree();
}

bool MacroListener::matches(const juce::ValueTree& child) const
{
    return child[Nodes::ParameterID].toString() == paramID;
}

void MacroListener::readFromTree()
{
    const auto child = tree->getChildWithProperty(Nodes::ParameterID, paramID);
    // No node means unassigned with amount 0, while a node with amount 0 still counts as assigned.
    store(child.isValid() ? static_cast<float>(child[Nodes::MacroAmount]) : 0.0f, child.isValid());
}

void MacroListener::store(float newAmount, bool isAssigned)
{
    amount.store(newAmount);
    assigned.store(isAssigned);
    deliverState();
}

void MacroListener::deliverState()
{
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        // This call already carries the latest values, so an update still waiting would only
        // repeat it.
        cancelPending();
        handleAsyncUpdate();
    }
    else
        markPending();
}

void MacroListener::valueTreePropertyChanged(juce::ValueTree& child, const juce::Identifier& property)
{
    // Changes deeper in the tree are reported here too; only direct children of the root count as
    // mappings.
    if (property == Nodes::MacroAmount && child.getParent() == *tree && matches(child))
        store(child[Nodes::MacroAmount], assigned.load());
}

void MacroListener::valueTreeChildAdded(juce::ValueTree&, juce::ValueTree& child)
{
    if (matches(child))
        store(child[Nodes::MacroAmount], true);
}

void MacroListener::valueTreeChildRemoved(juce::ValueTree&, juce::ValueTree& child, int)
{
    if (matches(child))
        store(0.0f, false);
}

void MacroListener::valueTreeRedirected(juce::ValueTree&)
{
    // The tree object now refers to other data, so the stored values are read afresh.
    readFromTree();
}

void MacroListener::handleAsyncUpdate()
{
    if (callback)
        callback(amount.load(), assigned.load());
}
} // namespace Kelvane
