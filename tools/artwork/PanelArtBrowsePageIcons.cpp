/*
 * Draws the browse page's icons as vector shapes and pairs each with its file name. Each icon
 * function passes a lambda to drawn(), which supplies a clear square canvas with white already
 * selected, so the lambdas only add shapes. Coordinates are pixels on that 64 x 64 canvas, and a
 * new icon must keep its shapes, stroke width included, inside it.
 */
#include "tools/artwork/PanelArtBrowsePageIcons.h"

namespace
{
constexpr int size = 64;

const juce::PathStrokeType roundStroke (float thickness)
{
    return juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
}

// The image is cleared to transparent first, so whatever draw leaves untouched stays see-through.
juce::Image drawn (const std::function<void (juce::Graphics&)>& draw)
{
    juce::Image icon (juce::Image::ARGB, size, size, true);
    juce::Graphics g (icon);
    g.setColour (juce::Colours::white);
    draw (g);
    return icon;
}

// Three bars getting shorter, beside an arrow pointing down: an order to choose.
juce::Image drawSortIcon()
{
    return drawn ([] (juce::Graphics& g) {
        juce::Path bars;
        bars.startNewSubPath (8.0f, 16.0f);
        bars.lineTo (36.0f, 16.0f);
        bars.startNewSubPath (8.0f, 32.0f);
        bars.lineTo (28.0f, 32.0f);
        bars.startNewSubPath (8.0f, 48.0f);
        bars.lineTo (20.0f, 48.0f);
        bars.startNewSubPath (48.0f, 12.0f);
        bars.lineTo (48.0f, 50.0f);
        g.strokePath (bars, roundStroke (6.0f));
        juce::Path head;
        // The shaft ends at y 50 and its round cap reaches 53, which the head, running from 42 to
        // 56, covers completely.
        head.addTriangle (38.0f, 42.0f, 58.0f, 42.0f, 48.0f, 56.0f);
        g.fillPath (head);
    });
}

// A circle broken at the top right, its end an arrow head: read the folders again.
juce::Image drawRefreshIcon()
{
    return drawn ([] (juce::Graphics& g) {
        const float centre = size * 0.5f, radius = 21.0f;
        // Angles run clockwise from the top. The arc starts at 0.35 pi, 63 degrees, and ends about
        // 3 degrees short of a full turn, which leaves the gap at the top right.
        const float start = juce::MathConstants<float>::pi * 0.35f;
        const float end = juce::MathConstants<float>::twoPi - 0.05f;
        juce::Path arc;
        // The last argument starts a new sub-path at the arc's first point; otherwise a line would
        // be drawn to it from the path's origin.
        arc.addCentredArc (centre, centre, radius, radius, 0.0f, start, end, true);
        g.strokePath (arc, roundStroke (6.0f));
        // The head points along the arc's direction at its end, clockwise.
        const auto tip = juce::Point<float> (centre, centre).getPointOnCircumference (radius, end);
        juce::Path head;
        // The arc ends near (31, 11), so the head's base runs from about y 0 to y 22. A larger
        // radius or a taller head would be cut off by the icon's top edge.
        head.addTriangle (tip.x - 2.0f, tip.y - 11.0f, tip.x - 2.0f, tip.y + 11.0f, tip.x + 13.0f, tip.y);
        g.fillPath (head);
    });
}

// A filled folder with its tab.
juce::Image drawFolderIcon()
{
    return drawn ([] (juce::Graphics& g) {
        juce::Path folder;
        folder.startNewSubPath (6.0f, 14.0f);
        folder.lineTo (24.0f, 14.0f);
        folder.lineTo (30.0f, 20.0f);
        folder.lineTo (58.0f, 20.0f);
        folder.lineTo (58.0f, 52.0f);
        folder.lineTo (6.0f, 52.0f);
        folder.closeSubPath();
        g.fillPath (folder.createPathWithRoundedCorners (4.0f));
    });
}

// A bin with its lid and handle, three slots cut into its body.
juce::Image drawDeleteIcon()
{
    return drawn ([] (juce::Graphics& g) {
        g.fillRoundedRectangle (10.0f, 12.0f, 44.0f, 6.0f, 2.0f);
        // The handle overlaps the lid by two pixels, from y 12 to 14, so no gap shows between
        // them.
        g.fillRoundedRectangle (25.0f, 6.0f, 14.0f, 8.0f, 2.0f);
        juce::Path body;
        body.startNewSubPath (14.0f, 22.0f);
        body.lineTo (50.0f, 22.0f);
        body.lineTo (46.0f, 58.0f);
        body.lineTo (18.0f, 58.0f);
        body.closeSubPath();
        for (const float x : { 24.0f, 32.0f, 40.0f })
        {
            juce::Path slot;
            slot.addRoundedRectangle (x - 2.0f, 28.0f, 4.0f, 24.0f, 2.0f);
            body.addPath (slot);
        }
        // The slots lie wholly inside the body, so even-odd filling leaves them as holes. With
        // non-zero winding, slots that run the same way round as the body would be filled and
        // vanish.
        body.setUsingNonZeroWinding (false);
        g.fillPath (body);
    });
}
} // namespace

std::vector<BuiltinImage> drawBrowsePageIcons()
{
    return { { "sort_icon.png", drawSortIcon() },
             { "refresh_icon.PNG", drawRefreshIcon() },
             { "folder_icon.png", drawFolderIcon() },
             { "delete_icon.png", drawDeleteIcon() } };
}
