#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class KVJuce_UPB_PatchList;

// What a patch row carries over the list's own painting: the favourite heart,
// the alpha badge, and in program-change mode the patch name, the drag mark and
// the mouse handling that marks rows and drags them to the program-change slots.
class PatchListboxRowComponent : public juce::Component
{
public:
    PatchListboxRowComponent (KVJuce_UPB_PatchList& list, int row);

    // Shows row index `row` of the list and picks up the list's mode.
    void update (int row);

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;

    // What a drag from this row is called: the name, plus how many more marked rows go along.
    juce::String getDragLabel() const;

    int rowIndex = -1;
    juce::ValueTree rowNode;
    KVJuce_UPB_PatchList& patchList;
    juce::String dragDescription { "ProgramChange" };
    juce::ImageButton heartButton;
    juce::ImageButton alphaBadge;
    bool wearsSelectedLook = false;

private:
    void applyLook (bool selected);
    void markRange (int from, int to);
    juce::Image createDragImage (const juce::String& label) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PatchListboxRowComponent)
};
