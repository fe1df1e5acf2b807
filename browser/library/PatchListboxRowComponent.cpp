/*
 * Shows one patch of the list with its badge and heart and, in program change mode, its name and
 * drag frame. update ties the component to a row; painting and the mouse handlers then work on
 * that row's tree child, so favourites and drag marks live in the tree. A press settles which rows
 * are marked, and the drag that follows reads those marks to choose between a single and a
 * multiple drop. update has to run again when the row or its selection changes, since the icons
 * only copy what it read.
 */
#include "browser/library/PatchListboxRowComponent.h"

#include "browser/library/BrowserIcons.h"
#include "browser/library/KVJuce_UPB_PatchList.h"
#include "gui/toolkit/UPB_StyleSheet.h"
#include "patches/PatchIdentifiers.h"

namespace ids = Constants::PatchIdentifiers;

PatchListboxRowComponent::PatchListboxRowComponent (KVJuce_UPB_PatchList& list, int row) : patchList (list)
{
    // Outside program change mode clicks pass through to what lies behind, while the heart still
    // takes its own.
    setInterceptsMouseClicks (patchList.programChangeMode, true);

    const auto alpha = BrowserIcons::getAlpha();
    alphaBadge.setImages (false, true, true, alpha, 1.0f, juce::Colours::white, alpha, 1.0f, juce::Colours::white,
                          alpha, 1.0f, juce::Colours::white);
    alphaBadge.setEnabled (false);
    alphaBadge.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (alphaBadge);

    const auto outline = BrowserIcons::getHeartOutline(), heart = BrowserIcons::getHeart();
    // An image button shows its third image while toggled on as well as while pressed, so a
    // favourite keeps the filled heart.
    heartButton.setImages (false, true, true, outline, 1.0f, juce::Colours::grey, outline, 1.0f, juce::Colours::white,
                           heart, 1.0f, juce::Colours::white);
    heartButton.setClickingTogglesState (true);
    addAndMakeVisible (heartButton);
    heartButton.onClick = [this] {
        // The button has already toggled when this runs, so its state is the new one. A row
        // without a tree child has nothing to store.
        if (rowNode.isValid())
            rowNode.setProperty (ids::Favourite, heartButton.getToggleState(), nullptr);
    };

    update (row);
}

void PatchListboxRowComponent::applyLook (bool selected)
{
    const auto onRow = selected ? juce::Colours::black : juce::Colours::white;
    const auto alpha = BrowserIcons::getAlpha();
    alphaBadge.setImages (false, true, true, alpha, 1.0f, onRow, alpha, 1.0f, onRow, alpha, 1.0f, onRow);
    const auto outline = BrowserIcons::getHeartOutline(), heart = BrowserIcons::getHeart();
    heartButton.setImages (false, true, true, outline, 1.0f, juce::Colours::grey, outline, 1.0f, onRow, heart, 1.0f, onRow);
}

void PatchListboxRowComponent::update (int row)
{
    rowIndex = row;
    // A row beyond the tree gives an invalid node, which hides the badge and clears the heart.
    rowNode = patchList.listTree.getChild (row);
    setInterceptsMouseClicks (patchList.programChangeMode, true);
    alphaBadge.setVisible (rowNode.hasProperty (ids::Alpha));

    const bool selected = patchList.getNumSelectedRows() > 0 && patchList.getSelectedRow (0) == rowIndex;
    // The images are set again only when the look changes, not on each update.
    if (selected != wearsSelectedLook)
        applyLook (selected);
    // No notification, as this only shows what the tree holds.
    heartButton.setToggleState (static_cast<bool> (rowNode[ids::Favourite]), juce::dontSendNotification);
    wearsSelectedLook = selected;
    repaint();
}

void PatchListboxRowComponent::resized()
{
    const auto area = getLocalBounds().toFloat();
    // In a row 400 wide the badge spans 300 to 340 and the heart 340 to 380.
    alphaBadge.setBounds (area.getProportion (juce::Rectangle<float> (0.75f, 0.08f, 0.1f, 0.8f)).toNearestInt());
    heartButton.setBounds (area.getProportion (juce::Rectangle<float> (0.85f, 0.1f, 0.1f, 0.8f)).toNearestInt());
}

void PatchListboxRowComponent::paint (juce::Graphics& g)
{
    const bool selected = patchList.isRowSelected (rowIndex);
    g.setColour (selected ? juce::Colours::black : patchList.findColour (juce::ListBox::textColourId));
    if (patchList.programChangeMode)
    {
        g.setFont (UPB_StyleSheet::getRegularFont());
        g.drawText (rowNode.getType().toString(), static_cast<int> (0.015 * getWidth()), 0,
                    static_cast<int> (0.985 * getWidth()), getHeight(), juce::Justification::centredLeft, true);
        if (static_cast<bool> (rowNode[ids::MultiDrag]))
        {
            g.setColour (juce::Colours::white);
            // The frame is inset by 3 pixels on each side; jmax keeps its size from going negative
            // in a tiny row.
            g.drawRoundedRectangle (3.0f, 3.0f, (float) juce::jmax (0, getWidth() - 6), (float) juce::jmax (0, getHeight() - 6),
                                    8.0f, 2.0f);
        }
    }
}

void PatchListboxRowComponent::markRange (int from, int to)
{
    // The ends may come in either order: 5 and 2 mark rows 2 to 5. Marks outside the range stay.
    for (int i = juce::jmin (from, to); i <= juce::jmax (from, to); ++i)
        patchList.listTree.getChild (i).setProperty (ids::MultiDrag, true, nullptr);
}

void PatchListboxRowComponent::mouseDown (const juce::MouseEvent& event)
{
    const bool marked = rowNode[ids::MultiDrag];
    // Tested before shift, so with both keys held the click toggles this row alone.
    if (event.mods.isCommandDown())
    {
        rowNode.setProperty (ids::MultiDrag, ! marked, nullptr);
    }
    else if (event.mods.isShiftDown())
    {
        if (patchList.countMarkedRows() > 0)
        {
            // Extends from the last pressed row and keeps existing marks; a negative anchor counts
            // as row 0.
            markRange (juce::jmax (0, patchList.multidragAnchor), rowIndex);
        }
        else
        {
            patchList.setAllMultiDragFalse();
            markRange (0, rowIndex);
        }
    }
    else if (! marked)
    {
        // Only an unmarked row starts a new selection. A plain press on a marked one changes no
        // marks, so that the whole group can be dragged.
        patchList.setAllMultiDragFalse();
        rowNode.setProperty (ids::MultiDrag, true, nullptr);
    }
    patchList.multidragAnchor = rowIndex;
    patchList.triggerAsyncUpdate();
}

juce::String PatchListboxRowComponent::getDragLabel() const
{
    const auto marked = patchList.countMarkedRows();
    const auto name = rowNode.getType().toString();
    // This row is one of the marked, hence the minus one: three marked rows give its name and " +
    // 2 more".
    return marked >= 2 ? name + " + " + juce::String (marked - 1) + " more" : name;
}

juce::Image PatchListboxRowComponent::createDragImage (const juce::String& label) const
{
    // At least one pixel each way, because an image needs a size above zero. It starts out
    // transparent.
    juce::Image image (juce::Image::ARGB, juce::jmax (1, getWidth()), juce::jmax (1, getHeight()), true);
    juce::Graphics g (image);
    g.setColour (juce::Colours::white);
    g.setFont (0.8f * (float) image.getHeight());
    g.drawText (label, 0, 0, image.getWidth(), image.getHeight(), juce::Justification::centredLeft, true);
    return image;
}

void PatchListboxRowComponent::mouseDrag (const juce::MouseEvent&)
{
    // A command-click may just have unmarked this row while others stay marked; dragging it would
    // then carry patches other than the one under the mouse.
    if (patchList.countMarkedRows() > 0 && ! static_cast<bool> (rowNode[ids::MultiDrag]))
        return;

    dragDescription = patchList.countMarkedRows() >= 2 ? "ProgramChangeMulti" : "ProgramChange";
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);
    // Drag events keep arriving during a drag, so a running one must not be started again.
    if (container == nullptr || container->isDragAndDropActive())
        return;

    const auto image = createDragImage (getDragLabel());
    const auto shown = image.rescaled (juce::jmax (1, static_cast<int> (0.9 * getWidth())),
                                       juce::jmax (1, static_cast<int> (0.9 * getHeight())));
    // The scale of 2 draws the image at half its pixel size: a row 300 wide gives 270 pixels,
    // shown 135 wide.
    container->startDragging (juce::var (dragDescription), this, juce::ScaledImage (shown, 2.0), false);
}
