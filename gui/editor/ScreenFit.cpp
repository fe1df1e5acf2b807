/*
 * Measures the editor's window in screen coordinates, native frame included, and keeps it within
 * one display's user area. A resize passes through the constrainer, which lowers its largest size
 * for that one check; a placement resizes the editor first and then shifts the window. Both paths
 * take the frame and the nearest user area from the same helpers, and both skip the window step
 * when the editor has no separate window on the desktop.
 */
#include "gui/editor/ScreenFit.h"

#include <limits>
#include <optional>

namespace
{
// The window around the editor as the screen shows it, the native frame included.
struct WindowFrame
{
    juce::Component* window = nullptr;
    juce::Rectangle<int> outer;  // screen bounds of the window with its frame
    juce::BorderSize<int> frame; // what lies between the outer bounds and the editor
};

std::optional<WindowFrame> findWindowFrame(juce::Component& editor)
{
    auto* window = editor.getTopLevelComponent();
    if (window == nullptr || window == &editor || ! window->isOnDesktop())
        return std::nullopt;

    auto outer = window->getScreenBounds();
    // The component's own bounds leave out a native title bar and borders, so the peer's frame is
    // added when it is known.
    if (auto* peer = window->getPeer())
        if (const auto native = peer->getFrameSizeIfPresent())
            outer = native->addedTo(outer);

    const auto inner = editor.getScreenBounds();
    return WindowFrame { window, outer,
                         { inner.getY() - outer.getY(), inner.getX() - outer.getX(),
                           outer.getBottom() - inner.getBottom(), outer.getRight() - inner.getRight() } };
}

// The horizontal gap plus the vertical gap, 0 where the rectangles touch or overlap: spans 0 to
// 1920 and 2000 to 2500 in the same rows are 80 apart.
int distanceBetween(juce::Rectangle<int> a, juce::Rectangle<int> b)
{
    const auto dx = juce::jmax(0, a.getX() - b.getRight(), b.getX() - a.getRight());
    const auto dy = juce::jmax(0, a.getY() - b.getBottom(), b.getY() - a.getBottom());
    return dx + dy;
}
} // namespace

namespace ScreenFit
{
juce::Rectangle<int> userAreaNearest(juce::Rectangle<int> bounds)
{
    const juce::Displays::Display* best = nullptr;
    int bestOverlap = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (const auto& display : juce::Desktop::getInstance().getDisplays().displays)
    {
        const auto common = display.userArea.getIntersection(bounds);
        const auto overlap = common.getWidth() * common.getHeight();
        const auto distance = distanceBetween(display.userArea, bounds);
        // Distance counts only until some display overlaps; after that only a larger overlap wins.
        // Equal candidates leave the earlier display chosen.
        if (overlap > bestOverlap || (bestOverlap == 0 && overlap == 0 && distance < bestDistance))
        {
            best = &display;
            bestOverlap = overlap;
            bestDistance = distance;
        }
    }
    // With no displays the rectangle itself comes back, so placing it there moves nothing.
    return best != nullptr ? best->userArea : bounds;
}

juce::Rectangle<int> placedWithin(juce::Rectangle<int> bounds, juce::Rectangle<int> area)
{
    // In an area from 0 to 1920, a window 800 wide at 1500 moves to 1120. One 2000 wide would get
    // the upper limit -80; the inner maximum raises it to 0, so the limits never cross.
    return bounds.withPosition(
        juce::jlimit(area.getX(), juce::jmax(area.getX(), area.getRight() - bounds.getWidth()), bounds.getX()),
        juce::jlimit(area.getY(), juce::jmax(area.getY(), area.getBottom() - bounds.getHeight()), bounds.getY()));
}

void keepWindowOnScreen(juce::AudioProcessorEditor& editor)
{
    // The constrainer fits the editor's window into the whole user area; then the window moves there.
    editor.setBoundsConstrained(editor.getBounds());
    // Measured after the resize, since the placement depends on the new size.
    if (const auto found = findWindowFrame(editor))
    {
        const auto placed = placedWithin(found->outer, userAreaNearest(found->outer));
        // The window's position may exclude the native frame, so it is shifted by the outer
        // rectangle's offset instead of being set to the placed corner.
        found->window->setTopLeftPosition(found->window->getPosition() + placed.getPosition()
                                          - found->outer.getPosition());
    }
}

void Constrainer::checkBounds(juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previous,
                              const juce::Rectangle<int>& limits, bool stretchingTop, bool stretchingLeft,
                              bool stretchingBottom, bool stretchingRight)
{
    const auto largest = juce::Point<int>(getMaximumWidth(), getMaximumHeight());
    const auto smallest = juce::Point<int>(getMinimumWidth(), getMinimumHeight());

    if (const auto found = findWindowFrame(editor))
    {
        const auto area = userAreaNearest(found->outer);
        const auto inner = found->frame.subtractedFrom(found->outer);
        auto room = found->frame.subtractedFrom(area);
        // The edge that stays put bounds the room. With a user area from 0 to 1000, a bottom
        // border of 10 and the editor's top at 300, dragging the bottom edge leaves 990 - 300 =
        // 690.
        if (stretchingBottom && ! stretchingTop)
            room.setTop(inner.getY());
        if (stretchingTop && ! stretchingBottom)
            room.setBottom(inner.getBottom());
        if (stretchingRight && ! stretchingLeft)
            room.setLeft(inner.getX());
        if (stretchingLeft && ! stretchingRight)
            room.setRight(inner.getRight());
        setMaximumSize(juce::jlimit(smallest.x, largest.x, room.getWidth()),
                       juce::jlimit(smallest.y, largest.y, room.getHeight()));
    }

    ComponentBoundsConstrainer::checkBounds(bounds, previous, limits, stretchingTop, stretchingLeft,
                                            stretchingBottom, stretchingRight);
    // Restores the full limits. The next call reads its largest size from them, so a cut left in
    // place could only shrink further.
    setSizeLimits(smallest.x, smallest.y, largest.x, largest.y);
}
} // namespace ScreenFit
