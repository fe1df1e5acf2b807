/*
 * A press publishes the macro's number in the shared state tree, and a drag hands the parameter ID
 * to the enclosing drag container. Both come from setParameterID, so that call has to precede use;
 * until then the number is 0 and the ID is empty.
 */
#include "gui/panels/MacroDraggable.h"

#include "engine/parameters/StateNodes.h"

MacroDraggable::MacroDraggable(juce::ValueTree& state) : macroGUIState(state) {}

void MacroDraggable::setParameterID(const juce::String& id)
{
    parameterID = id;
    // Only one digit is read: an ID ending in 3 gives 3, one ending in 12 gives 2.
    macroNumber = id.getLastCharacters(1).getIntValue();
}

void MacroDraggable::mouseDown(const juce::MouseEvent&)
{
    macroGUIState.setProperty(Constants::StateNodes::MacroCoronas, macroNumber, nullptr);
}

void MacroDraggable::mouseDrag(const juce::MouseEvent&)
{
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor(this);
    // Drag events keep arriving while the mouse moves, so a running drag must not be started
    // again.
    if (container == nullptr || container->isDragAndDropActive())
        return;
    container->startDragging(juce::var(parameterID), this, juce::ScaledImage(), false);
}

void MacroDraggable::paint(juce::Graphics& g)
{
    const auto w = static_cast<float>(getWidth()), h = static_cast<float>(getHeight());
    const juce::Point<float> centre { 0.2f * w + 0.4f * h, 0.5f * h };
    const juce::Point<float> tips[] = { { centre.x, 0.1f * h }, { 0.2f * w + 0.8f * h, centre.y },
                                        { centre.x, 0.9f * h }, { 0.2f * w, centre.y } };
    // Two-pixel lines with 6 x 6 heads on the 43-pixel handle, scaled with it.
    const auto scale = h / 43.0f;
    g.setColour(colour);
    for (const auto& tip : tips)
        g.drawArrow({ centre, tip }, 2.0f * scale, 6.0f * scale, 6.0f * scale);
}
