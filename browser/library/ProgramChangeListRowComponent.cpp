/*
 * Handles the mouse, menu, drag and drop of one list row and hands changes to a slot over to the
 * owning list, so the row itself keeps little more than its index and a highlight flag. A drag
 * leaving the row is tagged with a description string, and the row it is dropped on reads that
 * string to choose the list call. The row number has to be set before a press or drop, since the
 * handlers pass it on.
 */
#include "browser/library/ProgramChangeListRowComponent.h"

#include "browser/library/KVJuce_UPB_ProgramChangeList.h"
#include "gui/toolkit/KVJuce_UPB_LookAndFeel.h"
#include "gui/toolkit/UPB_StyleSheet.h"
#include "patches/KVJuce_UPB_StateTrees.h"

namespace states = KVJuce_UPB_StateTrees;

namespace
{
const juce::String singlePatch { "ProgramChange" }, markedPatches { "ProgramChangeMulti" }, slotMove { "Reorder" };

float menuItemHeight()
{
    // The cast drops the fraction, so a multiplier of 1.25 gives 62.5 and then 62.
    return (float) (int) (50.0f * UPB_StyleSheet::fontSizeMultiplier);
}
} // namespace

ProgramChangeListRowComponent::ProgramChangeListRowComponent (KVJuce_UPB_ProgramChangeList& owner) : list (owner)
{
    initPopup();
}

void ProgramChangeListRowComponent::initPopup()
{
    // The action reads rowNumber when the item is chosen, not when the menu is built, so one menu
    // stays right as the row is given other numbers. The ID is 1 because a popup result of 0 means
    // the menu was dismissed.
    rowMenu.addItem (juce::PopupMenu::Item ("Clear").setID (1).setAction ([this] { list.clearRow (rowNumber); }));
}

void ProgramChangeListRowComponent::setRowNumber (int row)
{
    rowNumber = row;
    rowMenu.standardItemHeight = menuItemHeight();
}

void ProgramChangeListRowComponent::setHighlight (bool shouldHighlight)
{
    highlight = shouldHighlight;
    // Goes through the message queue, so several changes in quick succession end in one repaint.
    triggerAsyncUpdate();
}

void ProgramChangeListRowComponent::mouseDown (const juce::MouseEvent& event)
{
    if (! event.mods.isRightButtonDown() && ! event.mods.isCommandDown())
        return;

    setHighlight (true);
    repaint();
    rowMenu.standardItemHeight = menuItemHeight();
    // The callback can run after the row has been deleted; the safe pointer is then null and
    // nothing is touched.
    rowMenu.showPopupMenu ([row = juce::Component::SafePointer<ProgramChangeListRowComponent> (this)] (int) {
        if (row != nullptr)
            row->setHighlight (false);
    }, this);
}

void ProgramChangeListRowComponent::mouseDrag (const juce::MouseEvent&)
{
    // An index outside the tree, such as the initial -1, gives an invalid child and so an empty
    // name, which ends the drag here.
    const auto patchName = list.slotTree.getChild (rowNumber)[states::AssignedPatch].toString();
    if (patchName.isEmpty() || patchName == states::EmptySlot)
        return;

    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);
    // Drag events keep coming while the button is held, so a drag already running must not be
    // started again.
    if (container == nullptr || container->isDragAndDropActive())
        return;

    // A row 400 wide gives an image of 360 pixels, and the scale of 2.0 below shows it 180 wide.
    const auto shown = createDragImage (patchName).rescaled (juce::jmax (1, (int) (0.9 * getWidth())),
                                                             juce::jmax (1, (int) (0.9 * getHeight())));
    container->startDragging (juce::var (dragDescription), this, juce::ScaledImage (shown, 2.0), false);
}

juce::Image ProgramChangeListRowComponent::createDragImage (const juce::String& patchName) const
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, getWidth()), juce::jmax (1, getHeight()), true);
    juce::Graphics g (image);
    g.setColour (juce::Colours::white);
    g.setFont ((float) image.getHeight() * 0.8f);
    g.drawText (patchName, image.getBounds(), juce::Justification::centredLeft, true);
    return image;
}

void ProgramChangeListRowComponent::paint (juce::Graphics& g)
{
    if (! highlight)
        return;
    const auto* look = dynamic_cast<KVJuce_UPB_LookAndFeel*> (&getLookAndFeel());
    const auto accent = look != nullptr ? look->styleSheet->getMainAccentColour() : juce::Colours::orange;
    // The cast picks the overload that takes 0 to 255, where 0x40 is about a quarter opaque.
    g.setColour (accent.withAlpha ((juce::uint8) 0x40));
    g.fillRect (-1, -1, getWidth() + 2, getHeight() + 2);
}

bool ProgramChangeListRowComponent::isInterestedInDragSource (const SourceDetails& details)
{
    const auto description = details.description.toString();
    return description == singlePatch || description == markedPatches || description == slotMove;
}

void ProgramChangeListRowComponent::itemDragEnter (const SourceDetails&)
{
    setHighlight (true);
}

void ProgramChangeListRowComponent::itemDragExit (const SourceDetails&)
{
    setHighlight (false);
}

void ProgramChangeListRowComponent::itemDropped (const SourceDetails& details)
{
    const auto description = details.description.toString();
    if (description == singlePatch)
        list.assignToSlot (details, rowNumber);
    else if (description == markedPatches)
        list.assignToMultipleSlots (details, rowNumber);
    else if (description == slotMove)
        list.reorderSlots (details, rowNumber);
    // A drop arrives instead of an exit call, so the highlight has to be cleared here too.
    setHighlight (false);
}
