#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

// Keeps the editor's window on a display. The editor's constrainer never lets a resize grow the
// window past the user area of its display, and after the view changes size (or at start, from a
// stored position and size) the window moves back onto the nearest display, and only when it is
// still too large there does the editor shrink, keeping its ratio.
namespace ScreenFit
{
// The user area of the display that overlaps the rectangle most, or the nearest one when none does.
juce::Rectangle<int> userAreaNearest(juce::Rectangle<int> bounds);

// The rectangle moved into the area; where it is larger than the area its top-left edges stay inside.
juce::Rectangle<int> placedWithin(juce::Rectangle<int> bounds, juce::Rectangle<int> area);

// Fits the editor to its constrainer, which shrinks it only when its window is larger than the user
// area, then moves the window onto the nearest display's user area. Without a window on the
// desktop only the constrainer acts.
void keepWindowOnScreen(juce::AudioProcessorEditor& editor);

// The editor's size limits and ratio, with the largest size cut to the room its window has on the
// user area: between the edges that a resize keeps in place and the user area's far edges, or the
// whole user area when no edge is dragged.
class Constrainer : public juce::ComponentBoundsConstrainer
{
public:
    explicit Constrainer(juce::Component& editorToFit) : editor(editorToFit) {}

    void checkBounds(juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previous,
                     const juce::Rectangle<int>& limits, bool stretchingTop, bool stretchingLeft,
                     bool stretchingBottom, bool stretchingRight) override;

private:
    juce::Component& editor;
};
} // namespace ScreenFit
